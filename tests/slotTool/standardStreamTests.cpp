// velmorra-slot started with unusual standard streams: closed descriptors, a
// producer that stalls, an input that cannot be read, another language.
#include "programRun.h"
#include "slotFiles/saveLock.h"
#include "tempFolder.h"
#include "translatedSystemTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
const std::filesystem::path Sample =
    std::filesystem::path(SLOT_SAMPLES_DIR) / "gameInProgress.save";

// Starts velmorra-slot with `arguments` in `folder`; `prepare` runs in the
// child just before the program, to set up its descriptors.
pid_t startSlotTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                    const std::function<void()>& prepare)
{
    const std::string dataHome = scratchDataHome().string();
    std::vector<std::string> words = slotToolWords(arguments);
    const std::vector<char*> argv = argumentPointers(words);
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::chdir(folder.c_str()) != 0 || ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1) != 0)
        {
            ::_exit(126);
        }
        prepare();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (child < 0)
    {
        throw std::runtime_error("cannot fork");
    }
    return child;
}

// The exit code of `child`, -1 when it did not exit normally.
int exitCodeOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
    {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void moveTo(int descriptor, int standard)
{
    if (descriptor < 0 || ::dup2(descriptor, standard) != standard)
    {
        ::_exit(125);
    }
}

std::vector<std::string> entriesOf(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whether `process` is blocked reading its standard input, as the kernel
// shows its system call: number, then the first argument, the descriptor.
bool readingStandardInput(pid_t process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/syscall");
    std::string number;
    std::string descriptor;
    in >> number >> descriptor;
    return number == std::to_string(SYS_read) && descriptor == "0x0";
}

struct HooksReset
{
    ~HooksReset() { saveLockHooks() = SaveLockHooks(); }
};
} // namespace

// With a standard descriptor closed, the lock file of the slot would take
// its number and receive the program's messages; it then stayed beside the
// slot. Whatever is closed, the slot is changed and nothing else is left.
TEST(SlotToolStreams, ClosedStandardDescriptorsLeaveNothingBesideTheSlot)
{
    const std::vector<std::vector<int>> closings = {{STDERR_FILENO},
                                                    {STDOUT_FILENO, STDERR_FILENO},
                                                    {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}};
    for (const std::vector<int>& closed : closings)
    {
        SCOPED_TRACE("closed: " + std::to_string(closed.size()) + " from the last");
        TempFolder place;
        const std::filesystem::path slot = place / "slot.save";
        writeFile(slot, fileBytes(Sample));
        // A save over a file names its backup on the standard error while it
        // still holds the lock.
        const pid_t child = startSlotTool({"set", "slot.save", "skillLevel=1"}, place.path(),
                                          [&closed]
                                          {
                                              for (const int descriptor : closed)
                                              {
                                                  ::close(descriptor);
                                              }
                                          });
        EXPECT_EQ(exitCodeOf(child), 0);
        EXPECT_NE(fileBytes(slot), fileBytes(Sample));
        EXPECT_EQ(entriesOf(place.path()), std::vector<std::string>{"slot.save"});
    }
}

// A slot piped into "set - ... -o FILE" from a producer that takes its time:
// FILE is not locked while the program waits for its input, so that other
// saves of FILE (the editor's) go on; the change lands once the slot came.
TEST(SlotToolStreams, ASlotFromTheStandardInputIsReadBeforeTheTargetIsLocked)
{
    const HooksReset reset;
    TempFolder place;
    const std::filesystem::path target = place / "slot.save";
    writeFile(target, fileBytes(Sample));
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const pid_t child = startSlotTool({"-q", "set", "-", "skillLevel=1", "-o", "slot.save"},
                                      place.path(), [&ends] { moveTo(ends[0], STDIN_FILENO); });
    ::close(ends[0]);
    // Waits for the program to block on its input (its state shows it); a
    // program that ends instead fails the test below.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!readingStandardInput(child) && std::chrono::steady_clock::now() < giveUp)
    {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
        {
            ::close(ends[1]);
            FAIL() << "the program ended before reading its input";
        }
        std::this_thread::yield();
    }
    ASSERT_TRUE(readingStandardInput(child));

    EXPECT_EQ(entriesOf(place.path()), std::vector<std::string>{"slot.save"});
    bool waited = false;
    saveLockHooks().waiting = [&waited] { waited = true; };
    {
        const SaveLock lock(target);
        EXPECT_TRUE(lock.held());
    }
    EXPECT_FALSE(waited) << "another save of the target had to wait for the stalled input";
    saveLockHooks() = SaveLockHooks();

    const std::string bytes = fileBytes(Sample);
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    EXPECT_EQ(exitCodeOf(child), 0);
    EXPECT_NE(fileBytes(target), bytes);
    EXPECT_EQ(entriesOf(place.path()), std::vector<std::string>{"slot.save"});
}

// A standard input that cannot be read (here a folder) is reported with the
// system's reason, not as an input that ended early; nothing is written.
TEST(SlotToolStreams, AnUnreadableStandardInputGivesTheReadError)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{"import", "-", "-o", "out.save"},
         "velmorra-slot: import: cannot read the standard input: Is a directory\n"},
        {{"set", "-", "skillLevel=1", "-o", "out.save"},
         "velmorra-slot: set: standard input: cannot read: Is a directory\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.front());
        TempFolder place;
        const std::filesystem::path errors = place / "errors";
        const pid_t child = startSlotTool(
            c.arguments, place.path(),
            [&]
            {
                moveTo(::open(".", O_RDONLY | O_DIRECTORY), STDIN_FILENO);
                moveTo(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            });
        EXPECT_EQ(exitCodeOf(child), 3);
        EXPECT_EQ(fileBytes(errors), c.expected);
        EXPECT_FALSE(std::filesystem::exists(place / "out.save"));
    }
}

// The system's error texts stay English under another language, in the
// messages and in the reasons of --json.
TEST(SlotToolStreams, SystemErrorTextsStayEnglishInAnotherLanguage)
{
    {
        const TranslatedSystemTexts german;
        if (!TranslatedSystemTexts::available())
        {
            GTEST_SKIP() << "this system has no German texts of the C library";
        }
    }
    const std::vector<std::string> german = {"LANGUAGE=de", "LC_ALL=C.UTF-8", "LANG=C.UTF-8"};
    TempFolder place;
    const ProgramRun shown = runSlotTool({"show", "missing.save"}, "", place.path(), german);
    EXPECT_EQ(shown.status, 3);
    EXPECT_EQ(shown.err, "velmorra-slot: show: 'missing.save': cannot open: No such file or "
                         "directory\n");
    const ProgramRun checked =
        runSlotTool({"check", "--json", "missing.save"}, "", place.path(), german);
    EXPECT_EQ(checked.status, 3);
    EXPECT_NE(checked.out.find("\"reason\": \"cannot open: No such file or directory\""),
              std::string::npos)
        << checked.out;
    writeFile(place / "slot.save", fileBytes(Sample));
    const ProgramRun set = runSlotTool({"set", "slot.save", "skillLevel=1", "-o", "none/slot.save"},
                                       "", place.path(), german);
    EXPECT_EQ(set.status, 3);
    EXPECT_NE(set.err.find(": No such file or directory"), std::string::npos) << set.err;
}
