#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/temporaryFile.h"
#include "tempFolder.h"
#include "translatedSystemTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pthread.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
void ignoreSignal(int) {}

// Large enough to fill a pipe many times over, so that the writer blocks and
// the signals below interrupt it mid-way.
std::string patternedBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
    {
        bytes[i] = static_cast<char>((i * 131 + i / 7) % 251);
    }
    return bytes;
}
// While it lives, another thread keeps sending SIGUSR1, handled without
// SA_RESTART, to the thread that made it: its blocking system calls return
// early, with EINTR or with part of their work done.
class Interruptions
{
public:
    Interruptions() : target(::pthread_self())
    {
        struct sigaction action
        {
        };
        action.sa_handler = ignoreSignal;
        sigemptyset(&action.sa_mask);
        installed = ::sigaction(SIGUSR1, &action, &former) == 0;
        sender = std::thread(
            [this]
            {
                while (going)
                {
                    ::pthread_kill(target, SIGUSR1);
                    std::this_thread::yield();
                }
            });
    }
    ~Interruptions() { stop(); }
    Interruptions(const Interruptions&) = delete;
    Interruptions& operator=(const Interruptions&) = delete;

    bool installed = false;

    void stop()
    {
        if (sender.joinable())
        {
            going = false;
            sender.join();
            ::sigaction(SIGUSR1, &former, nullptr);
        }
    }

private:
    pthread_t target;
    struct sigaction former
    {
    };
    std::atomic<bool> going{true};
    std::thread sender;
};
} // namespace

// Signals without SA_RESTART make a blocked write return early, either with
// EINTR or with part of the data written: every byte must still arrive once,
// in order.
TEST(FileBlocks, WriteAllDeliversEveryByteThroughInterruptedAndPartialWrites)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    const std::string sent = patternedBytes(std::size_t{1024} * 1024);

    std::string received;
    std::thread reader(
        [&]
        {
            char chunk[4096];
            ssize_t count = 0;
            while ((count = ::read(readEnd.get(), chunk, sizeof chunk)) != 0)
            {
                if (count > 0)
                {
                    received.append(chunk, static_cast<std::size_t>(count));
                    // A slow reader keeps the pipe full, so that writes start
                    // blocked and the signals find them with nothing written.
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
            }
        });
    Interruptions interruptions;
    ASSERT_TRUE(interruptions.installed);
    const int error = writeAll(writeEnd.get(), sent);
    interruptions.stop();
    writeEnd.reset();
    reader.join();

    EXPECT_EQ(error, 0) << errnoText(error);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

TEST(FileBlocks, WriteFailuresReturnTheirErrno)
{
    const TempFolder folder("fileBlocks");
    const fs::path file = folder / "file";
    const FileDescriptor readOnly(::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(readOnly.valid());
    EXPECT_EQ(writeAll(readOnly.get(), std::string("data")), EBADF);
    EXPECT_EQ(writeAllAt(readOnly.get(), "data", 4, 0), EBADF);
    EXPECT_EQ(errnoText(ENOENT), std::strerror(ENOENT));
}

TEST(FileBlocks, WriteAllAtWritesAtTheOffsetAndLeavesTheDescriptorsOffset)
{
    const TempFolder folder("fileBlocks");
    const fs::path file = folder / "file";
    const FileDescriptor out(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(out.valid());
    ASSERT_EQ(writeAll(out.get(), std::string("0123456789")), 0);
    ASSERT_EQ(writeAllAt(out.get(), "ab", 2, 3), 0);
    EXPECT_EQ(::lseek(out.get(), 0, SEEK_CUR), 10);
    char back[10];
    ASSERT_EQ(::pread(out.get(), back, sizeof back, 0), 10);
    EXPECT_EQ(std::string(back, sizeof back), "012ab56789");
}

// The one read loop: a slow producer's pipe, read while signals without
// SA_RESTART keep interrupting the reader, arrives whole and in order.
TEST(FileBlocks, ReadToEndTakesEveryByteThroughInterruptedAndPartialReads)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    const std::string sent = patternedBytes(std::size_t{300} * 1000);
    // Small pieces, so that most reads find part of a chunk or nothing yet.
    std::thread writer(
        [&]
        {
            for (std::size_t at = 0; at < sent.size(); at += 997)
            {
                writeAll(writeEnd.get(), sent.data() + at,
                         std::min<std::size_t>(997, sent.size() - at));
                std::this_thread::yield();
            }
            writeEnd.reset();
        });
    Interruptions interruptions;
    std::string received;
    const int error = readToEnd(readEnd.get(),
                                [&](const char* data, std::size_t size)
                                {
                                    received.append(data, size);
                                    return true;
                                });
    interruptions.stop();
    writer.join();
    ASSERT_TRUE(interruptions.installed);

    EXPECT_EQ(error, 0) << errnoText(error);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

// A bounded read takes a file whole up to the bound and one byte past it at
// most, whatever the file's size beyond; one from an offset starts there and
// leaves the descriptor's own offset alone; a failed read returns its errno.
TEST(FileBlocks, BoundedAndOffsetReadsTakeExactlyTheirPart)
{
    const TempFolder folder("fileBlocks");
    constexpr std::size_t Bound = 70000; // more than one chunk of the loop
    for (const std::size_t size : {std::size_t{0}, Bound - 1, Bound, Bound + 1, 3 * Bound})
    {
        SCOPED_TRACE(size);
        const std::string content = patternedBytes(size);
        std::ofstream(folder / "file", std::ios::binary | std::ios::trunc) << content;
        const FileDescriptor in(::open((folder / "file").c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(in.valid());
        std::string bytes = "stale";
        ASSERT_EQ(readBounded(in.get(), Bound, bytes), 0);
        EXPECT_TRUE(bytes == content.substr(0, Bound + 1));

        ASSERT_EQ(::lseek(in.get(), 5, SEEK_SET), 5);
        std::string tail;
        const off_t from = static_cast<off_t>(size / 2);
        ASSERT_EQ(readToEnd(
                      in.get(),
                      [&](const char* data, std::size_t count)
                      {
                          tail.append(data, count);
                          return true;
                      },
                      from),
                  0);
        EXPECT_TRUE(tail == content.substr(size / 2));
        EXPECT_EQ(::lseek(in.get(), 0, SEEK_CUR), 5);
    }
    const FileDescriptor aFolder(::open(folder.path().c_str(), O_RDONLY | O_CLOEXEC));
    std::string bytes;
    EXPECT_EQ(readBounded(aFolder.get(), Bound, bytes), EISDIR);
    std::size_t count = 1;
    char byte = 0;
    EXPECT_EQ(readUpTo(-1, &byte, 1, count), EBADF);
    EXPECT_EQ(count, 0u);
}

// A temporary file is its owner's alone and goes with its object unless
// kept; the leftover sweep takes only old, plain, single-named files (and,
// when asked, folders holding their record at most) of the given prefix.
TEST(FileBlocks, TemporaryFilesGoUnlessKeptAndOnlyOldLeftoversAreSwept)
{
    const TempFolder folder("fileBlocks");
    fs::path removed;
    fs::path kept;
    {
        TemporaryFile gone;
        ASSERT_EQ(gone.create(folder.path(), ".app-tmp."), 0);
        removed = gone.path();
        EXPECT_TRUE(isTemporaryName(removed.filename().string(), ".app-tmp."));
        struct stat status
        {
        };
        ASSERT_EQ(::fstat(gone.descriptor(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, mode_t{0600});
        TemporaryFile stays;
        ASSERT_EQ(stays.create(folder.path(), ".app-tmp."), 0);
        kept = stays.path();
        stays.keep();
    }
    EXPECT_FALSE(fs::exists(removed));
    EXPECT_TRUE(fs::exists(kept));
    TemporaryFile nowhere;
    EXPECT_EQ(nowhere.create(folder / "missing", ".app-tmp."), ENOENT);

    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    std::ofstream(folder / "target") << "x";
    struct Case
    {
        const char* name;
        bool old;
        const char* kind; // "file", "hard link", "folder", "folder with more"
        bool swept;
    };
    const Case cases[] = {
        {".app-tmp.a1B2c3", true, "file", true},
        {".app-tmp.a1B2c4", false, "file", false},
        {".app-tmp.a1B2c", true, "file", false},
        {".app-tmp.a1B2c-", true, "file", false},
        {".other.a1B2c5", true, "file", false},
        {".app-tmp.a1B2c6", true, "hard link", false},
        {".app-tmp.a1B2c7", true, "folder", true},
        {".app-tmp.a1B2c8", true, "folder with more", false},
    };
    for (const Case& c : cases)
    {
        const fs::path at = folder / c.name;
        if (std::string(c.kind) == "hard link")
        {
            fs::create_hard_link(folder / "target", at);
        }
        else if (std::string(c.kind) == "file")
        {
            std::ofstream(at) << "x";
        }
        else
        {
            fs::create_directory(at);
            std::ofstream(at / "record") << "x";
            if (std::string(c.kind) == "folder with more")
            {
                std::ofstream(at / "other") << "x";
            }
        }
        if (c.old)
        {
            fs::last_write_time(at, old);
        }
    }
    removeLeftovers(folder.path(), ".app-tmp.", std::chrono::hours(1), "record");
    for (const Case& c : cases)
    {
        EXPECT_EQ(fs::exists(folder / c.name), !c.swept) << c.name;
    }
}

TEST(FileBlocks, FolderOfABareNameIsTheWorkingFolder)
{
    const struct
    {
        const char* file;
        const char* folder;
    } cases[] = {{"slot.save", "."},
                 {"saves/slot.save", "saves"},
                 {"/slot.save", "/"},
                 {"/a/b/slot.save", "/a/b"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(folderOf(c.file), fs::path(c.folder)) << c.file;
    }
}

TEST(FileBlocks, SyncFolderTellsAnOpenFailureFromAFlush)
{
    const TempFolder folder("fileBlocks");
    EXPECT_TRUE(syncFolder(folder.path()).done());

    const FolderSync missing = syncFolder(folder / "missing");
    EXPECT_EQ(missing.openError, ENOENT);
    EXPECT_EQ(missing.syncError, 0);

    std::ofstream(folder / "file") << "x";
    EXPECT_EQ(syncFolder(folder / "file").openError, ENOTDIR);
}

TEST(FileBlocks, CurrentUmaskReadsTheMaskAndLeavesIt)
{
    const mode_t former = ::umask(027);
    EXPECT_EQ(currentUmask(), mode_t{027});
    EXPECT_EQ(currentUmask(), mode_t{027});
    EXPECT_EQ(::umask(former), mode_t{027});
}

TEST(FileBlocks, DescriptorCloseReportsItsErrorAndLetsGo)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor kept(ends[0]);
    FileDescriptor closedBehindItsBack(ends[1]);
    EXPECT_EQ(kept.close(), 0);
    EXPECT_FALSE(kept.valid());
    ASSERT_EQ(::close(ends[1]), 0);
    EXPECT_EQ(closedBehindItsBack.close(), EBADF);
    EXPECT_FALSE(closedBehindItsBack.valid());
}

// The C library translates its error texts; every message of the programs
// keeps them in English, also inside a standard library error.
TEST(FileBlocks, SystemErrorTextsStayEnglishInAnotherLanguage)
{
    const TranslatedSystemTexts german;
    if (!TranslatedSystemTexts::available())
    {
        GTEST_SKIP() << "this system has no German texts of the C library";
    }
    const std::error_code missing(ENOENT, std::system_category());
    const std::filesystem::filesystem_error statusFailure("cannot get file status", "/x/slot.save",
                                                          missing);
    const std::runtime_error plain("nothing of the system's");
    struct Case
    {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"errno", errnoText(ENOENT), "No such file or directory"},
        {"another errno", errnoText(EACCES), "Permission denied"},
        {"unknown errno", errnoText(99999), "Unknown error 99999"},
        {"system error code", errorCodeText(missing), "No such file or directory"},
        {"generic error code", errorCodeText(std::make_error_code(std::errc::is_a_directory)),
         "Is a directory"},
        {"filesystem error", exceptionText(statusFailure),
         "filesystem error: cannot get file status: No such file or directory [/x/slot.save]"},
        {"other exception", exceptionText(plain), "nothing of the system's"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

// A closed standard descriptor is given /dev/null, so that the next file
// opened does not take its number; open ones are left as they are.
TEST(FileBlocks, ClosedStandardDescriptorsAreOpenedOnDevNull)
{
    for (const int closed : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    {
        SCOPED_TRACE(closed);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            // Exit codes: 0 fine; 1 not reopened; 2 not /dev/null; 3 an open one touched.
            const int kept = closed == STDERR_FILENO ? STDOUT_FILENO : STDERR_FILENO;
            struct stat keptBefore
            {
            };
            ::fstat(kept, &keptBefore);
            ::close(closed);
            if (openClosedStandardDescriptors() != 0 || ::fcntl(closed, F_GETFD) == -1)
            {
                ::_exit(1);
            }
            struct stat opened
            {
            };
            struct stat null
            {
            };
            struct stat keptAfter
            {
            };
            if (::fstat(closed, &opened) != 0 || ::stat("/dev/null", &null) != 0 ||
                opened.st_rdev != null.st_rdev || !S_ISCHR(opened.st_mode))
            {
                ::_exit(2);
            }
            ::fstat(kept, &keptAfter);
            ::_exit(keptAfter.st_ino == keptBefore.st_ino && keptAfter.st_dev == keptBefore.st_dev
                        ? 0
                        : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
