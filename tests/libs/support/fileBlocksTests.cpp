#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "tempFolder.h"
#include "translatedSystemTexts.h"

#include <gtest/gtest.h>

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
} // namespace

// Signals without SA_RESTART make a blocked write return early, either with
// EINTR or with part of the data written: every byte must still arrive once,
// in order.
TEST(FileBlocks, WriteAllDeliversEveryByteThroughInterruptedAndPartialWrites)
{
    struct sigaction action
    {
    };
    struct sigaction former
    {
    };
    action.sa_handler = ignoreSignal; // no SA_RESTART: the write is interrupted
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &former), 0);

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
    std::atomic<bool> writing{true};
    const pthread_t writer = ::pthread_self();
    std::thread interrupter(
        [&]
        {
            while (writing)
            {
                ::pthread_kill(writer, SIGUSR1);
                std::this_thread::yield();
            }
        });

    const int error = writeAll(writeEnd.get(), sent);
    writing = false;
    interrupter.join();
    writeEnd.reset();
    reader.join();
    ::sigaction(SIGUSR1, &former, nullptr);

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
