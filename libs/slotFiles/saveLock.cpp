#include "slotFiles/saveLock.h"

#include "slotFiles/atomicFile.h"
#include "slotFiles/saveErrors.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace
{
// The longest file name of the usual Linux file systems.
constexpr std::size_t MaxNameLength = 255;

using Clock = std::chrono::steady_clock;

void runHook(const std::function<void()>& hook)
{
    if (hook)
    {
        hook();
    }
}

// What the waiting thread of waitForLock shares with the save.
struct LockWaiter
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool locked = false;
};

Clock::time_point now()
{
    const auto& clock = saveLockHooks().clock;
    return clock ? clock() : Clock::now();
}

// The one bound of a save's wait for its lock: set once, as the save sets out
// to take the lock, and checked before every attempt, so that no sequence of
// lock files replaced meanwhile, interrupted calls or spurious wake-ups can
// stretch it.
class WaitDeadline
{
public:
    explicit WaitDeadline(std::string what)
        : subject(std::move(what)), end(now() + std::chrono::seconds(SaveLock::WaitLimitSeconds))
    {
    }

    // Throws SaveOpenError, the other save being busy, once the time is up.
    void check() const
    {
        if (left() <= Clock::duration::zero())
        {
            busy();
        }
    }

    Clock::duration left() const { return end - now(); }
    // The file waited for, as the errors name it.
    const std::string& what() const { return subject; }

    [[noreturn]] void busy() const
    {
        throw SaveOpenError("another save kept " + subject + " locked for " +
                            std::to_string(SaveLock::WaitLimitSeconds) + " seconds");
    }

private:
    std::string subject;
    Clock::time_point end;
};

// Waits for the lock that `blockingLock` takes on a descriptor, on behalf of
// `descriptor`. A blocking lock call queues this save behind the one that
// holds the lock, so that saves take turns (polling could let one process win
// every time), but cannot be given a time limit; a thread waits in it
// instead, on a duplicate of the descriptor, which shares its open file and
// so its lock. Should `deadline` pass (a save stuck on a hung file system, a
// stopped process), the save gives up and the thread, left behind, drops the
// lock as soon as it gets it. Returns whether the lock was taken.
bool waitForLock(int descriptor, int (*blockingLock)(int), const WaitDeadline& deadline)
{
    auto waiter = std::make_shared<LockWaiter>();
    const int duplicate = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0)
    {
        throw SaveOpenError("couldn't wait for the lock on " + deadline.what() + ": " +
                            errnoText(errno));
    }
    std::thread(
        [waiter, duplicate, blockingLock]
        {
            FileDescriptor owned(duplicate);
            const bool locked = blockingLock(owned.get()) == 0;
            owned.reset();
            const std::lock_guard<std::mutex> lock(waiter->mutex);
            waiter->finished = true;
            waiter->locked = locked;
            waiter->done.notify_all();
        })
        .detach();
    runHook(saveLockHooks().waiting);
    std::unique_lock<std::mutex> lock(waiter->mutex);
    const Clock::duration left = deadline.left();
    if (left <= Clock::duration::zero() ||
        !waiter->done.wait_for(lock, left, [&waiter] { return waiter->finished; }))
    {
        deadline.busy();
    }
    return waiter->locked;
}

int blockingFlock(int descriptor)
{
    int result = 0;
    while ((result = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR)
    {
    }
    return result;
}

struct flock wholeFile(short type)
{
    struct flock range
    {
    };
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

int blockingWriteLock(int descriptor)
{
    struct flock range = wholeFile(F_WRLCK);
    int result = 0;
    while ((result = ::fcntl(descriptor, F_OFD_SETLKW, &range)) != 0 && errno == EINTR)
    {
    }
    return result;
}

// "." + the slot's name + the marker, the name cut short when the whole
// would not fit in a file name (two slots whose long names begin alike then
// share a lock, which only makes their saves take turns).
std::string lockFileName(const std::filesystem::path& file)
{
    const std::size_t room = MaxNameLength - 1 - std::strlen(SaveLock::LockMarker);
    return "." + file.filename().string().substr(0, room) + SaveLock::LockMarker;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string userName(uid_t user)
{
    const passwd* entry = ::getpwuid(user);
    return entry != nullptr ? "'" + std::string(entry->pw_name) + "' (" + std::to_string(user) + ")"
                            : std::to_string(user);
}

// Gives the lock file just created the slot's owner and group as far as this
// process may, then the slot's write permissions and no others: write access
// is what opening it takes, and the group's only counts where the group is
// the slot's. A new slot leaves the lock file as created, with what the
// umask allows of write access, as the slot will be.
void followTheSlot(int descriptor, const std::filesystem::path& slot)
{
    struct stat lockStatus
    {
    };
    struct stat slotStatus
    {
    };
    if (::stat(slot.c_str(), &slotStatus) != 0)
    {
        // Whatever the umask took away, the saver must be able to open it again.
        if (::fstat(descriptor, &lockStatus) == 0 && (lockStatus.st_mode & S_IWUSR) == 0)
        {
            static_cast<void>(::fchmod(descriptor, (lockStatus.st_mode & 0222) | S_IWUSR));
        }
        return;
    }
    // Failures leave the lock file to its creator alone, which is safe: the
    // modes below follow whichever owner and group the file ends up with.
    // (fchown's result is kept in a variable, since a cast to void does not
    // silence the unused-result warning of fortified builds.)
    const bool given = ::fchown(descriptor, slotStatus.st_uid, slotStatus.st_gid) == 0 ||
                       ::fchown(descriptor, static_cast<uid_t>(-1), slotStatus.st_gid) == 0;
    static_cast<void>(given);
    if (::fstat(descriptor, &lockStatus) != 0)
    {
        return;
    }
    mode_t mode = slotStatus.st_mode & 0222;
    if (lockStatus.st_gid != slotStatus.st_gid)
    {
        mode &= ~mode_t{S_IWGRP};
    }
    if (lockStatus.st_uid != slotStatus.st_uid)
    {
        // The saver, who may write the slot through its group or its bits
        // for others, owns the file and must be able to open it again.
        mode |= S_IWUSR;
    }
    static_cast<void>(::fchmod(descriptor, mode));
}

enum class Creation
{
    Created,    // made, with the slot's owner and permissions
    Exists,     // another save's, or one left behind
    Impossible, // no lock file can be made here
};

// Makes the lock file under its own name (a file system without hard links).
// Another save may meet it before it has the slot's owner and permissions.
Creation createInPlace(const std::filesystem::path& lockFile, const std::filesystem::path& slot,
                       FileDescriptor& descriptor)
{
    // No read permission for anyone, and only the write permissions of the
    // slot (followTheSlot): a reader can neither open nor lock it.
    descriptor = FileDescriptor(
        ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0222));
    if (!descriptor.valid())
    {
        return errno == EEXIST ? Creation::Exists : Creation::Impossible;
    }
    runHook(saveLockHooks().making);
    followTheSlot(descriptor.get(), slot);
    return Creation::Created;
}

// Makes the lock file of `slot`, `lockFile`, and locks it. It is made under a
// temporary name, given the slot's owner and permissions and locked there,
// and only then linked under its name, so that another save (of another
// user, to whom it is given) never meets it half made, and one killed in
// between leaves only a temporary file that is in nobody's way.
Creation createLockFile(const std::filesystem::path& lockFile, const std::filesystem::path& slot,
                        FileDescriptor& descriptor)
{
    std::optional<AtomicFile> made;
    try
    {
        made.emplace(lockFile);
    }
    catch (const SaveOpenError&)
    {
        // No new file can be made here; a lock file already there is still
        // found, and locked, by its name.
        return createInPlace(lockFile, slot, descriptor);
    }
    // Its destructor removes the temporary name; a duplicate keeps the file
    // open, and so locked.
    static_cast<void>(::fchmod(made->descriptor(), S_IWUSR));
    runHook(saveLockHooks().making);
    followTheSlot(made->descriptor(), slot);
    FileDescriptor kept(::fcntl(made->descriptor(), F_DUPFD_CLOEXEC, 0));
    if (!kept.valid() || ::flock(kept.get(), LOCK_EX | LOCK_NB) != 0)
    {
        return Creation::Impossible; // no locks here (ENOLCK, EOPNOTSUPP ...)
    }
    if (::link(made->path().c_str(), lockFile.c_str()) == 0)
    {
        descriptor = std::move(kept);
        return Creation::Created;
    }
    if (errno == EEXIST)
    {
        return Creation::Exists;
    }
    made.reset();
    return createInPlace(lockFile, slot, descriptor);
}

// The save locks that each thread holds, by folder and lock file name, so
// that a save nested in a held lock shares it.
std::map<std::string, std::weak_ptr<SaveLock::Held>>& heldByThisThread()
{
    thread_local std::map<std::string, std::weak_ptr<SaveLock::Held>> held;
    return held;
}
} // namespace

struct SaveLock::Held
{
    std::string key;
    std::filesystem::path lockFile;
    FileDescriptor descriptor;

    Held(std::string key, std::filesystem::path lockFile, FileDescriptor descriptor)
        : key(std::move(key)), lockFile(std::move(lockFile)), descriptor(std::move(descriptor))
    {
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    ~Held()
    {
        // Removed while still locked: a save waiting for it then finds it
        // gone and starts over, and no save can take a lock file that is
        // about to disappear. Best effort: a lock file left behind (a folder
        // with the sticky bit, where only its owner may remove it) is only
        // taken again by the next save. A lock file has one name and is
        // empty, or has no read permission at all, as this program makes
        // it: one that something wrote into (a program started with its
        // standard error closed, before it opened that again) goes too.
        // Anything else under that name is someone's file and stays.
        struct stat mine
        {
        };
        struct stat named
        {
        };
        if (::fstat(descriptor.get(), &mine) == 0 && ::lstat(lockFile.c_str(), &named) == 0 &&
            sameFile(mine, named) && S_ISREG(named.st_mode) && named.st_nlink == 1 &&
            (named.st_size == 0 || (named.st_mode & 0444) == 0))
        {
            ::unlink(lockFile.c_str());
        }
        heldByThisThread().erase(key);
    }
};

SaveLockHooks& saveLockHooks()
{
    static SaveLockHooks hooks;
    return hooks;
}

SaveLock::SaveLock(const std::filesystem::path& file)
{
    const std::filesystem::path folder = folderOf(file);
    struct stat folderStatus
    {
    };
    // A folder that cannot be looked up is reported by the steps that need it.
    if (::stat(folder.c_str(), &folderStatus) != 0)
    {
        return;
    }
    const std::string name = lockFileName(file);
    const std::string key = std::to_string(folderStatus.st_dev) + ":" +
                            std::to_string(folderStatus.st_ino) + "/" + name;
    const auto known = heldByThisThread().find(key);
    if (known != heldByThisThread().end())
    {
        if (const std::shared_ptr<Held> shared = known->second.lock())
        {
            lock = shared;
            return;
        }
    }
    const std::filesystem::path lockFile = folder / name;
    // However often the lock file is replaced while this save waits (each
    // time another save ended and removed it), the save waits on: only time
    // bounds the wait, never the number of saves that went first.
    const WaitDeadline deadline(quoted(file) + " (its lock file " + quoted(lockFile) + ")");
    for (;;)
    {
        deadline.check();
        FileDescriptor descriptor;
        const Creation made = createLockFile(lockFile, file, descriptor);
        if (made == Creation::Impossible)
        {
            // No lock file can be made here (no write access, a read-only
            // file system): the save reports what it cannot do itself.
            return;
        }
        if (made == Creation::Exists)
        {
            descriptor = FileDescriptor(
                ::open(lockFile.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (!descriptor.valid())
            {
                const int error = errno;
                if (error == ENOENT)
                {
                    continue; // removed by the save that held it: take a new one
                }
                struct stat status
                {
                };
                const std::string owner = ::lstat(lockFile.c_str(), &status) == 0
                                              ? ", which belongs to " + userName(status.st_uid)
                                              : std::string();
                throw SaveOpenError("couldn't open the lock file " + quoted(lockFile) + owner +
                                    ": " + errnoText(error) +
                                    "; it is there while another save of " + quoted(file) +
                                    " runs, and stays if that save was killed");
            }
        }

        if (::flock(descriptor.get(), LOCK_EX | LOCK_NB) != 0)
        {
            if (errno != EWOULDBLOCK && errno != EINTR)
            {
                return; // no locks here (ENOLCK, EOPNOTSUPP ...): save unlocked
            }
            if (!waitForLock(descriptor.get(), blockingFlock, deadline))
            {
                return;
            }
        }
        struct stat mine
        {
        };
        struct stat named
        {
        };
        if (::fstat(descriptor.get(), &mine) != 0 || ::lstat(lockFile.c_str(), &named) != 0 ||
            !sameFile(mine, named))
        {
            continue; // the save that held it removed it: take a new one
        }
        lock = std::make_shared<Held>(key, lockFile, std::move(descriptor));
        heldByThisThread()[key] = lock;
        // What saves killed while making their lock file left.
        removeStaleTemporaries(lockFile);
        runHook(saveLockHooks().locked);
        return;
    }
}

SaveLock::~SaveLock() = default;
SaveLock::SaveLock(SaveLock&&) noexcept = default;
SaveLock& SaveLock::operator=(SaveLock&&) noexcept = default;

bool lockForWritingInPlace(int descriptor, const std::string& what)
{
    const WaitDeadline deadline(what);
    for (;;)
    {
        deadline.check();
        struct flock range = wholeFile(F_WRLCK);
        if (::fcntl(descriptor, F_OFD_SETLK, &range) == 0)
        {
            runHook(saveLockHooks().locked);
            return true;
        }
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
        {
            return false; // no locks here: written unlocked
        }
        struct flock holder = wholeFile(F_WRLCK);
        if (::fcntl(descriptor, F_OFD_GETLK, &holder) != 0)
        {
            return false;
        }
        if (holder.l_type == F_UNLCK)
        {
            continue; // released in between
        }
        if (holder.l_type == F_RDLCK)
        {
            // Saves take write locks only: a read lock is a reader's, which
            // must not hold the save up.
            return false;
        }
        if (!waitForLock(descriptor, blockingWriteLock, deadline))
        {
            return false;
        }
        runHook(saveLockHooks().locked);
        return true;
    }
}
