// What velmorra-slot does with files that are not regular files: every command
// that reads a slot or JSON refuses them at once, export writes into a FIFO or
// a character device without replacing it, and '-' is refused where a slot is
// written.
#include "boundSocket.h"
#include "programRun.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{
const std::string NewGame = std::string(SLOT_SAMPLES_DIR) + "/newGame.save";
const std::string InProgress = std::string(SLOT_SAMPLES_DIR) + "/gameInProgress.save";
// Long enough for a loaded machine, short enough that a wait fails quickly.
constexpr unsigned TimeLimitSeconds = 20;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

void makeFifo(const std::filesystem::path& path)
{
    if (::mkfifo(path.c_str(), 0600) != 0)
    {
        throw std::runtime_error("mkfifo " + path.string() + ": " + std::strerror(errno));
    }
}

mode_t typeOf(const std::filesystem::path& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
    {
        return 0;
    }
    return status.st_mode & S_IFMT;
}

// A FIFO, a socket, a folder and /dev/null as the file a command reads: each
// command ends at once with exit code 3 and a reason naming the file and what
// it is; a slot it would have written stays as it was.
TEST(SlotToolSpecialFiles, EveryReadingCommandRefusesWhatIsNotARegularFileAtOnce)
{
    const TempFolder folder;
    makeFifo(folder / "fifo");
    const BoundSocket socket(folder / "socket");
    std::filesystem::create_directory(folder / "folder");
    const std::filesystem::path target = folder / "target.save";
    std::filesystem::copy_file(NewGame, target);

    struct Kind
    {
        std::string path;
        std::string reason;
    };
    const Kind kinds[] = {
        {folder.file("fifo"), "is a FIFO, not a regular file"},
        {folder.file("socket"), "is a socket, not a regular file"},
        {folder.file("folder"), "is a directory"},
        {"/dev/null", "is a character device, not a regular file"},
    };
    for (const Kind& kind : kinds)
    {
        const std::string& file = kind.path;
        const std::string named = "'" + file + "': " + kind.reason;
        const std::vector<std::vector<std::string>> commands = {
            {"show", file},
            {"export", file},
            {"export", file, "-o", folder.file("out.json")},
            {"diff", file, NewGame},
            {"diff", NewGame, file},
            {"set", file, "skillLevel=1"},
            {"set", file, "skillLevel=1", "-o", target.string()},
            {"restore", target.string(), file},
            {"import", file, "-o", target.string()},
        };
        for (const auto& arguments : commands)
        {
            SCOPED_TRACE(::testing::PrintToString(arguments));
            const ProgramRun run = runSlotToolWithin(TimeLimitSeconds, arguments, "", {},
                                                     {"XDG_DATA_HOME=" + folder.file("data")});
            EXPECT_FALSE(run.timedOut);
            EXPECT_EQ(run.status, 3);
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(contains(run.err, named)) << run.err;
        }
        SCOPED_TRACE(file);
        const ProgramRun check =
            runSlotToolWithin(TimeLimitSeconds, {"check", NewGame, file, InProgress});
        EXPECT_FALSE(check.timedOut);
        EXPECT_EQ(check.status, 3);
        std::string expected = NewGame;
        expected.append(": ok\n").append(file).append(": ").append(kind.reason);
        expected.append("\n").append(InProgress).append(": ok\n");
        EXPECT_EQ(check.out, expected);
    }
    EXPECT_EQ(fileBytes(target), fileBytes(NewGame));
    EXPECT_FALSE(std::filesystem::exists(folder / "out.json"));
    EXPECT_EQ(typeOf(folder / "fifo"), S_IFIFO);
    EXPECT_EQ(typeOf(folder / "socket"), S_IFSOCK);
}

// A JSON text in a FIFO cannot be imported by name; the standard input takes
// a stream.
TEST(SlotToolSpecialFiles, AStreamOfJsonIsImportedFromTheStandardInput)
{
    const TempFolder folder;
    const std::string json = runSlotTool({"export", InProgress}).out;
    const ProgramRun run =
        runSlotToolWithin(TimeLimitSeconds, {"import", "-", "-o", folder.file("slot.save")}, json,
                          {}, {"XDG_DATA_HOME=" + folder.file("data")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fileBytes(folder / "slot.save"), fileBytes(InProgress));
}

// export into a FIFO: the JSON goes through it to its reader, and the FIFO
// stays a FIFO.
TEST(SlotToolSpecialFiles, ExportWritesIntoAFifoWithoutReplacingIt)
{
    const TempFolder folder;
    const std::filesystem::path fifo = folder / "fifo";
    makeFifo(fifo);
    // The read end, open before the program runs: its open for writing finds
    // a reader, and the JSON, far smaller than a pipe's buffer, waits there.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ProgramRun run = runSlotToolWithin(TimeLimitSeconds, {"export", NewGame, "-o", fifo});
    std::string received;
    char chunk[4096];
    ssize_t count = 0;
    while ((count = ::read(reader, chunk, sizeof chunk)) > 0)
    {
        received.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(reader);

    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(received, runSlotTool({"export", NewGame}).out);
    EXPECT_EQ(typeOf(fifo), S_IFIFO);
}

// A character device (a twin of /dev/null, made where the test may: mknod
// needs privileges) takes the JSON as a stream; a block device, a socket and a
// folder are refused and stay what they were.
TEST(SlotToolSpecialFiles, ExportIntoADeviceWritesIntoItOrRefusesButNeverReplacesIt)
{
    const TempFolder folder;
    struct stat null = {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    const std::filesystem::path characterDevice = folder / "null";
    // Major 240 is kept for local use: no driver answers, so even a wrong open
    // could not reach a real disk.
    const std::filesystem::path blockDevice = folder / "block";
    if (::mknod(characterDevice.c_str(), S_IFCHR | 0666, null.st_rdev) != 0 ||
        ::mknod(blockDevice.c_str(), S_IFBLK | 0600, makedev(240, 0)) != 0)
    {
        GTEST_SKIP() << "device files cannot be made here: " << std::strerror(errno);
    }
    const BoundSocket socket(folder / "socket");
    std::filesystem::create_directory(folder / "folder");

    const ProgramRun written =
        runSlotToolWithin(TimeLimitSeconds, {"export", NewGame, "-o", characterDevice});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");
    EXPECT_EQ(typeOf(characterDevice), S_IFCHR);

    struct Refused
    {
        std::filesystem::path target;
        mode_t type;
        std::string reason;
    };
    const Refused refused[] = {
        {blockDevice, S_IFBLK, "is a block device, not a regular file"},
        {folder / "socket", S_IFSOCK, "is a socket, not a regular file"},
        {folder / "folder", S_IFDIR, "is a directory"},
    };
    for (const Refused& test : refused)
    {
        SCOPED_TRACE(test.target);
        const ProgramRun run =
            runSlotToolWithin(TimeLimitSeconds, {"export", NewGame, "-o", test.target});
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 3);
        EXPECT_TRUE(contains(run.err, "'" + test.target.string() + "' " + test.reason)) << run.err;
        EXPECT_EQ(typeOf(test.target), test.type);
    }
}
} // namespace
