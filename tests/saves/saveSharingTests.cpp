#include "saveTestFixture.h"
#include "saves/fileSaving.h"
#include "slotFiles/saveErrors.h"
#include "slotFiles/saveLock.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotFileWriting.h"
#include "support/fileDescriptor.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Names = std::vector<std::string>;

// Ids that no account of the machine needs to have.
constexpr uid_t OtherUser = 12345;
constexpr gid_t SharedGroup = 12346;

std::string nameOfUser(uid_t user)
{
    const passwd* entry = ::getpwuid(user);
    return entry != nullptr ? "'" + std::string(entry->pw_name) + "' (" + std::to_string(user) + ")"
                            : std::to_string(user);
}

std::string nameOfGroup(gid_t group)
{
    const struct group* entry = ::getgrgid(group);
    return entry != nullptr
               ? "'" + std::string(entry->gr_name) + "' (" + std::to_string(group) + ")"
               : std::to_string(group);
}

TEST_F(SaveTest, RootSavingAnotherUsersSlotKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
    {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const std::filesystem::path file = folder / "slot.save";
    writeBytes(file, "former");
    ASSERT_EQ(::chown(file.c_str(), OtherUser, SharedGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);

    saveGameSlot(*log, slot, file.string());

    EXPECT_EQ(logText(), savedLine(file.string()));
    const struct stat status = statusOf(file);
    EXPECT_EQ(status.st_uid, OtherUser);
    EXPECT_EQ(status.st_gid, SharedGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
}

// A slot of another user's, writable by the saver through its group or its
// bits for everyone: the owner cannot be given back, which the log says; the
// group stays whenever the saver belongs to it.
TEST_F(SaveTest, UserSavingASharedSlotKeepsItsGroupAndSaysWhenTheOwnerChanged)
{
    if (::geteuid() != 0)
    {
        GTEST_SKIP() << "only root can set up another user's file";
    }
    struct Case
    {
        const char* name;
        std::vector<gid_t> saverGroups;
        gid_t groupAfter;
        bool groupNote;
    };
    const Case cases[] = {
        {"member of the slot's group", {SharedGroup}, SharedGroup, false},
        {"not a member", {}, NobodyGroup, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder place;
        ASSERT_EQ(::chmod(place.path().c_str(), 0777), 0);
        const std::filesystem::path file = place / "slot.save";
        writeBytes(file, "former");
        ASSERT_EQ(::chown(file.c_str(), OtherUser, SharedGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        clearLog();
        {
            const UnprivilegedScope saver(NobodyUser, NobodyGroup, c.saverGroups);
            ASSERT_TRUE(saver.active());
            saveGameSlot(*log, slot, file.string());
        }
        const struct stat status = statusOf(file);
        EXPECT_EQ(status.st_uid, NobodyUser);
        EXPECT_EQ(status.st_gid, c.groupAfter);
        EXPECT_EQ(status.st_mode & 07777, 0666u);
        EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
        const std::string quotedFile = "'" + file.string() + "'";
        std::string expected = savedLine(file.string());
        if (c.groupNote)
        {
            expected += "Note: couldn't keep the group " + std::to_string(SharedGroup) + " of " +
                        quotedFile + ", which now has the group " + nameOfGroup(c.groupAfter) +
                        ": Operation not permitted\n";
        }
        expected += "Note: couldn't keep the owner " + std::to_string(OtherUser) + " of " +
                    quotedFile + ", which now belongs to " + nameOfUser(NobodyUser) +
                    ": Operation not permitted\n";
        EXPECT_EQ(logText(), expected);
    }
}

TEST_F(SaveTest, SetIdAndStickyBitsNeverReachTheSavedFile)
{
    struct Case
    {
        mode_t mode;
        const char* dropped;
    };
    const Case cases[] = {
        {04755, "the set-user-id bit of '%' was not kept"},
        {02755, "the set-group-id bit of '%' was not kept"},
        {01644, "the sticky bit of '%' was not kept"},
        {06750, "the set-user-id and set-group-id bits of '%' were not kept"},
        {07777, "the set-user-id, set-group-id and sticky bits of '%' were not kept"},
    };
    for (const bool linked : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.mode) + (linked ? " hard-linked" : ""));
            TempFolder place;
            const std::filesystem::path file = place / "slot.save";
            writeBytes(file, "former");
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
            if ((statusOf(file).st_mode & 07777) != c.mode)
            {
                GTEST_SKIP() << "this user cannot set the bits to test";
            }
            if (linked)
            {
                std::filesystem::create_hard_link(file, place / "second.save");
            }
            clearLog();

            saveGameSlot(*log, slot, file.string());

            EXPECT_EQ(statusOf(file).st_mode & 07777, c.mode & 0777);
            EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
            std::string note = c.dropped;
            note.replace(note.find('%'), 1, file.string());
            std::string expected = savedLine(file.string());
            if (linked)
            {
                expected += "Note: '" + file.string() +
                            "' has 2 names (hard links): it was written in place, so every name "
                            "holds the new slot\n";
            }
            expected += "Note: " + note + "\n";
            EXPECT_EQ(logText(), expected);
        }
    }
}

// With backups, the former bytes of a slot written in place are kept too,
// and the log tells both.
TEST_F(SaveTest, HardLinkedSlotIsBackedUpThenWrittenInPlace)
{
    const std::filesystem::path file = folder / "slot.save";
    writeBytes(file, "former bytes");
    std::filesystem::create_hard_link(file, folder / "second.save");
    const SlotBackups backups(folder / "prefs" / BackupsDirectory);

    EXPECT_TRUE(saveGameSlot(*log, slot, file.string(), backups));

    const std::vector<SlotBackup> kept = backups.list(file);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept.front().path), "former bytes");
    EXPECT_EQ(logText(), savedLine(file.string()) + "Note: '" + file.string() +
                             "' has 2 names (hard links): it was written in place, so every "
                             "name holds the new slot\n" +
                             "The former file was kept as '" + kept.front().path.string() + "'.\n");
    EXPECT_EQ(readBytes(folder / "second.save"), bytesOfSlot(slot));
}

// One writer process: saves `slot` to `file` `rounds` times and reports how
// many saves failed, with the first reasons.
struct Writer
{
    pid_t pid = -1;
    int channel = -1;
};

Writer startWriter(const GameSlotData& slot, const std::filesystem::path& file, int rounds)
{
    int ends[2];
    if (::pipe(ends) != 0)
    {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0)
    {
        ::close(ends[0]);
        int failures = 0;
        std::string reasons;
        for (int round = 0; round < rounds; ++round)
        {
            try
            {
                writeSlotFileSafely(slot, file);
            }
            catch (const std::exception& error)
            {
                if (++failures <= 3)
                {
                    reasons += std::string("; ") + error.what();
                }
            }
        }
        const std::string report = std::to_string(failures) + " failed" + reasons;
        // Far below a pipe's buffer: written at once, whoever reads.
        const ssize_t written = ::write(ends[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(ends[1]);
    return Writer{pid, ends[0]};
}

// Waits for the writer's end; returns its report, or how it ended abnormally.
std::string finish(const Writer& writer)
{
    std::string report;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(writer.channel, buffer, sizeof buffer)) > 0)
    {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(writer.channel);
    int status = 0;
    while (::waitpid(writer.pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        report += " (ended abnormally: status " + std::to_string(status) + ")";
    }
    return report;
}

bool hasEnded(const Writer& writer)
{
    // Peeks without reaping, so that finish() still gets the status.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(writer.pid), &info, WEXITED | WNOHANG | WNOWAIT) ==
               0 &&
           info.si_pid == writer.pid;
}

// Another process holding locks, taken by `take`, until released (killed):
// a lock must belong to a process of its own, or every child forked meanwhile
// would share it. `take` returns whether it got what it wanted.
class LockHolder
{
public:
    explicit LockHolder(const std::function<bool()>& take)
    {
        int ready[2];
        if (::pipe(ready) != 0)
        {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
        pid = ::fork();
        if (pid < 0)
        {
            throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
        }
        if (pid == 0)
        {
            ::close(ready[0]);
            const char answer = take() ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1)
            {
                ::_exit(1);
            }
            ::close(ready[1]);
            for (;;)
            {
                ::pause();
            }
        }
        ::close(ready[1]);
        char answer = 'n';
        locked = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    void release()
    {
        if (pid <= 0)
        {
            return;
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    bool locked = false;

private:
    pid_t pid = -1;
};

// Turns the calling process, a child of the tests, into the user nobody for good.
bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(NobodyGroup) == 0 && ::setuid(NobodyUser) == 0;
}

// A save of a slot that another save holds waits its turn, then succeeds;
// the lock of the killed save is left behind by it, and cleared by the next.
TEST_F(SaveTest, ASaveWaitsWhileAnotherSaveHoldsTheSlot)
{
    const std::filesystem::path file = folder / "slot.save";
    writeBytes(file, "former");
    LockHolder holder(
        [&]
        {
            static std::optional<SaveLock> held;
            held.emplace(file);
            return held->held();
        });
    ASSERT_TRUE(holder.locked);

    // The writer tells through the lock's hook when it starts waiting; it
    // holds the pipe's other end, so an early end shows as no byte.
    int waiting[2];
    ASSERT_EQ(::pipe(waiting), 0);
    saveLockHooks().waiting = [&] { (void)!::write(waiting[1], "w", 1); };
    const Writer writer = startWriter(slot, file, 1);
    saveLockHooks() = SaveLockHooks();
    ::close(waiting[1]);
    char told = 0;
    EXPECT_EQ(::read(waiting[0], &told, 1), 1);
    ::close(waiting[0]);
    EXPECT_EQ(readBytes(file), "former");
    EXPECT_FALSE(hasEnded(writer));
    holder.release();

    EXPECT_EQ(finish(writer), "0 failed");
    EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
}

// Root saves a slot of nobody's while nobody saves it too. The lock file
// root is making must never be in nobody's way, whether root's save goes on
// or is killed right there: nobody's save takes the lock.
TEST_F(SaveTest, AnotherUsersSaveIsNeverHeldUpByALockFileBeingMade)
{
    if (::geteuid() != 0)
    {
        GTEST_SKIP() << "only root can save as two users";
    }
    // Forks a save of `file` as nobody and returns how it went.
    const auto saveAsNobody = [](const std::filesystem::path& file)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            saveLockHooks() = SaveLockHooks();
            if (!becomeNobody())
            {
                ::_exit(3);
            }
            try
            {
                // Taken, then given back as a save ends, lock file removed.
                const bool held = SaveLock(file).held();
                ::_exit(held ? 0 : 2);
            }
            catch (const std::exception&)
            {
                ::_exit(1);
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const bool killed : {false, true})
    {
        SCOPED_TRACE(killed ? "root's save killed while it makes the lock file"
                            : "root's save goes on");
        TempFolder place;
        const std::filesystem::path file = place / "slot.save";
        writeBytes(file, "former");
        ASSERT_EQ(::chown(place.path().c_str(), NobodyUser, NobodyGroup), 0);
        ASSERT_EQ(::chown(file.c_str(), NobodyUser, NobodyGroup), 0);
        int nobodysSave = -1;
        if (killed)
        {
            const pid_t root = ::fork();
            if (root == 0)
            {
                saveLockHooks().making = [] { ::_exit(0); };
                const SaveLock lock(file);
                ::_exit(1);
            }
            ASSERT_EQ(::waitpid(root, nullptr, 0), root);
            nobodysSave = saveAsNobody(file);
        }
        else
        {
            saveLockHooks().making = [&] { nobodysSave = saveAsNobody(file); };
            const SaveLock lock(file);
            saveLockHooks() = SaveLockHooks();
            EXPECT_TRUE(lock.held());
        }
        EXPECT_EQ(nobodysSave, 0);
        EXPECT_FALSE(std::filesystem::exists(place / ".slot.save.velmorra-lock"));
    }
}

// Puts the programs' empty hooks back when a test's hooks, which refer to
// its locals, go out of scope, however the test's save ended.
struct HooksReset
{
    HooksReset() = default;
    HooksReset(const HooksReset&) = delete;
    HooksReset& operator=(const HooksReset&) = delete;
    ~HooksReset() { saveLockHooks() = SaveLockHooks(); }
};

// Another process that holds the lock of a slot and, when told, lets it go
// and takes it again at once, faster than a waiting save can (the waiting
// save's hook holds it back until the holder has the lock again). The two
// processes talk over pipes whose unused ends each closes, and every read is
// bounded: a holder that dies or hangs throws with a reason instead of
// leaving the test blocked for ever.
class ReplacingHolder
{
public:
    explicit ReplacingHolder(const std::filesystem::path& file)
    {
        int toHolder[2];
        int fromHolder[2];
        if (::pipe(toHolder) != 0 || ::pipe(fromHolder) != 0)
        {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
        pid = ::fork();
        if (pid < 0)
        {
            throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
        }
        if (pid == 0)
        {
            // 'R': let the lock go and take it again at once; 'Q': let it go and end.
            ::close(toHolder[1]);
            ::close(fromHolder[0]);
            saveLockHooks() = SaveLockHooks();
            auto lock = std::make_unique<SaveLock>(file);
            char order = 0;
            while (::write(fromHolder[1], "L", 1) == 1 && ::read(toHolder[0], &order, 1) == 1 &&
                   order == 'R')
            {
                lock.reset();
                lock = std::make_unique<SaveLock>(file);
            }
            lock.reset();
            ::_exit(0);
        }
        ::close(toHolder[0]);
        ::close(fromHolder[1]);
        orders = FileDescriptor(toHolder[1]);
        reports = FileDescriptor(fromHolder[0]);
        awaitTaken();
    }
    ReplacingHolder(const ReplacingHolder&) = delete;
    ReplacingHolder& operator=(const ReplacingHolder&) = delete;
    ~ReplacingHolder()
    {
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }

    // Lets the lock go and takes it again; returns once the holder has it.
    void replace()
    {
        order('R');
        awaitTaken();
    }

    // Lets the lock go for good.
    void letGo()
    {
        if (!leftGo)
        {
            order('Q');
            leftGo = true;
        }
    }

    // Lets the lock go, if it did not yet, and returns whether the holder
    // then ended cleanly.
    bool finish()
    {
        letGo();
        int status = 0;
        const bool ended = ::waitpid(pid, &status, 0) == pid;
        pid = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    void order(char what) const
    {
        if (::write(orders.get(), &what, 1) != 1)
        {
            throw std::runtime_error("the holding process is gone");
        }
    }

    // Waits for the holder's "L" (lock taken); throws if it ended or said
    // nothing for a minute, far beyond any machine's slowness.
    void awaitTaken() const
    {
        pollfd ready{reports.get(), POLLIN, 0};
        char taken = 0;
        if (::poll(&ready, 1, 60'000) != 1 || ::read(reports.get(), &taken, 1) != 1 || taken != 'L')
        {
            throw std::runtime_error("the holding process ended or stopped answering");
        }
    }

    pid_t pid = -1;
    FileDescriptor orders;
    FileDescriptor reports;
    bool leftGo = false;
};

// Another process takes the lock again each time it lets it go, faster than
// the waiting save can: the waiting save goes on waiting, however many times
// the lock file it waited on was replaced, and takes the lock once it is free.
TEST_F(SaveTest, ASaveWaitsThroughAnyNumberOfLockFilesReplacedMeanwhile)
{
    constexpr int Replacements = 150;
    const std::filesystem::path file = folder / "slot.save";
    writeBytes(file, "former");
    ReplacingHolder holder(file);
    int waits = 0;
    {
        const HooksReset hooksReset;
        saveLockHooks().waiting = [&]
        {
            ++waits;
            if (waits <= Replacements)
            {
                holder.replace();
            }
            else
            {
                holder.letGo();
            }
        };
        const SaveLock lock(file);
        EXPECT_TRUE(lock.held());
    }
    EXPECT_EQ(waits, Replacements + 1);
    EXPECT_TRUE(holder.finish());
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
}

// The wait has one deadline, by the save's clock, that no replaced lock file
// moves: here the clock moves a second on each pass and the lock is replaced
// on each, and the save gives up, the slot busy, on the pass that reaches
// the limit. A wait that went on past a hundred passes is let through, so
// that it fails the test instead of hanging it.
TEST_F(SaveTest, NoSequenceOfReplacedLockFilesStretchesTheWaitPastItsLimit)
{
    constexpr int Runaway = 100;
    const std::filesystem::path file = folder / "slot.save";
    writeBytes(file, "former");
    ReplacingHolder holder(file);
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    int waits = 0;
    std::string failure;
    {
        const HooksReset hooksReset;
        saveLockHooks().clock = [&now] { return now; };
        saveLockHooks().waiting = [&]
        {
            ++waits;
            if (waits > Runaway)
            {
                holder.letGo();
                return;
            }
            now += std::chrono::seconds(1);
            holder.replace();
        };
        try
        {
            const SaveLock lock(file);
            ADD_FAILURE() << "the save took the lock after " << waits << " waits";
        }
        catch (const SaveOpenError& error)
        {
            failure = error.what();
        }
    }
    EXPECT_EQ(waits, SaveLock::WaitLimitSeconds);
    EXPECT_NE(failure.find(file.string()), std::string::npos) << failure;
    EXPECT_NE(failure.find("locked for " + std::to_string(SaveLock::WaitLimitSeconds) + " seconds"),
              std::string::npos)
        << failure;
    EXPECT_TRUE(holder.finish());
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
}

// A file of the user's under the lock file's name is locked like a lock file,
// but it is no lock file the save made, and it stays as it was.
TEST_F(SaveTest, AFileOfTheUsersUnderTheLockNameStays)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        bool linked;
    };
    const Case cases[] = {
        {"with content", "the user's notes", false},
        {"empty, with a second name", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder place;
        const std::filesystem::path file = place / "slot.save";
        const std::filesystem::path lookalike = place / ".slot.save.velmorra-lock";
        writeBytes(file, "former");
        writeBytes(lookalike, c.bytes);
        Names expected = {".slot.save.velmorra-lock", "slot.save"};
        if (c.linked)
        {
            std::filesystem::create_hard_link(lookalike, place / "notes");
            expected.insert(expected.begin() + 1, "notes");
        }
        clearLog();

        saveGameSlot(*log, slot, file.string());

        EXPECT_EQ(logText(), savedLine(file.string()));
        EXPECT_EQ(readBytes(lookalike), c.bytes);
        EXPECT_EQ(folderEntries(place.path()), expected);
    }
}

// A lock file that a save left behind is taken and removed by the next save,
// also one that something wrote into: a program started with its standard
// error closed once wrote its messages there, and the file stayed for good.
TEST_F(SaveTest, ALockFileLeftBehindIsRemovedByTheNextSave)
{
    for (const char* bytes : {"", "velmorra-slot: set: the former 'slot.save' was kept as 'x'\n"})
    {
        SCOPED_TRACE(*bytes == '\0' ? "empty" : "with a message");
        TempFolder place;
        const std::filesystem::path file = place / "slot.save";
        const std::filesystem::path lockFile = place / ".slot.save.velmorra-lock";
        writeBytes(file, "former");
        writeBytes(lockFile, bytes);
        ASSERT_EQ(::chmod(lockFile.c_str(), 0200), 0);
        clearLog();

        saveGameSlot(*log, slot, file.string());

        EXPECT_EQ(logText(), savedLine(file.string()));
        EXPECT_EQ(folderEntries(place.path()), Names{"slot.save"});
    }
}

// Another user who may only read the slot and its folder locks all it can:
// the folder, the slot file (flock, and a read lock of its own). No save
// waits for that reader; and while a save holds its lock, the reader can
// open none of the files the save made, so it cannot lock them either.
TEST_F(SaveTest, AReaderCannotHoldASaveUp)
{
    if (::geteuid() != 0)
    {
        GTEST_SKIP() << "only root can set up another user's view";
    }
    for (const bool linked : {false, true})
    {
        SCOPED_TRACE(linked ? "a slot with two names, written in place" : "a slot replaced");
        TempFolder place;
        ASSERT_EQ(::chmod(place.path().c_str(), 0755), 0);
        const std::filesystem::path file = place / "slot.save";
        writeBytes(file, "former");
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        if (linked)
        {
            std::filesystem::create_hard_link(file, place / "second.save");
        }
        LockHolder reader(
            [&]
            {
                if (!becomeNobody())
                {
                    return false;
                }
                const int folderHeld = ::open(place.path().c_str(), O_RDONLY | O_DIRECTORY);
                const int fileHeld = ::open(file.c_str(), O_RDONLY);
                const int rangeHeld = ::open(file.c_str(), O_RDONLY);
                struct flock range
                {
                };
                range.l_type = F_RDLCK;
                range.l_whence = SEEK_SET;
                return folderHeld >= 0 && fileHeld >= 0 && rangeHeld >= 0 &&
                       ::flock(folderHeld, LOCK_EX) == 0 && ::flock(fileHeld, LOCK_EX) == 0 &&
                       ::fcntl(rangeHeld, F_OFD_SETLK, &range) == 0;
            });
        ASSERT_TRUE(reader.locked);

        std::string opened;
        int looked = 0;
        saveLockHooks().locked = [&]
        {
            for (const std::string& name : folderEntries(place.path()))
            {
                if (name == "slot.save" || name == "second.save")
                {
                    continue;
                }
                ++looked;
                const std::filesystem::path made = place / name;
                opened += runInChild(
                              [&]
                              {
                                  if (!becomeNobody())
                                  {
                                      return std::string("cannot become nobody; ");
                                  }
                                  std::string report;
                                  for (const int mode : {O_RDONLY, O_WRONLY})
                                  {
                                      const int descriptor = ::open(made.c_str(), mode);
                                      if (descriptor >= 0 || errno != EACCES)
                                      {
                                          report += made.filename().string() + " (" +
                                                    std::strerror(errno) + "); ";
                                      }
                                  }
                                  return report;
                              })
                              .report;
            }
        };
        clearLog();
        saveGameSlot(*log, slot, file.string());
        saveLockHooks() = SaveLockHooks();

        std::string expected = savedLine(file.string());
        if (linked)
        {
            expected += "Note: '" + file.string() +
                        "' has 2 names (hard links): it was written in place, so every name "
                        "holds the new slot\n";
        }
        EXPECT_EQ(logText(), expected);
        EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
        EXPECT_GT(looked, 0) << "no file of the save was there to try";
        EXPECT_EQ(opened, "") << "files of the save that the reader could open";
        reader.release();
        const Names left = linked ? Names{"second.save", "slot.save"} : Names{"slot.save"};
        EXPECT_EQ(folderEntries(place.path()), left);
    }
}

// Two editors (or the editor and the command-line program) saving the same
// slot over and over: no save may fail, the file is always one whole slot of
// the two, and its permission bits stay.
TEST(ConcurrentSaves, TwoProcessesSavingOneSlotAThousandTimesEachNeitherFailNorMix)
{
    constexpr int Rounds = 1000;
    // In memory where the system has such a folder: what is tested is how
    // saves meet, and two thousand flushes to a disk would take half a minute.
    std::error_code noMemoryFolder;
    TempFolder folder("savesEditorTest", std::filesystem::is_directory("/dev/shm", noMemoryFolder)
                                             ? "/dev/shm"
                                             : "/tmp");
    const std::filesystem::path file = folder / "slot.save";
    GameSlotData first;
    GameSlotData second;
    changeEveryValue(second);
    const std::string firstBytes = bytesOfSlot(first);
    const std::string secondBytes = bytesOfSlot(second);
    ASSERT_NE(firstBytes, secondBytes);
    writeWithLibrary(file, first);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

    const Writer writers[] = {startWriter(first, file, Rounds), startWriter(second, file, Rounds)};
    // Meanwhile, whoever reads the slot must find one whole slot.
    int reads = 0;
    int torn = 0;
    while (!hasEnded(writers[0]) || !hasEnded(writers[1]))
    {
        const std::string bytes = readBytes(file);
        ++reads;
        if (bytes != firstBytes && bytes != secondBytes)
        {
            ++torn;
        }
    }
    for (const Writer& writer : writers)
    {
        EXPECT_EQ(finish(writer), "0 failed");
    }

    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    const std::string last = readBytes(file);
    EXPECT_TRUE(last == firstBytes || last == secondBytes);
    EXPECT_EQ(permissionsOf(file), 0600u);
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
}
} // namespace
