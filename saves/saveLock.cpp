#include "saves/saveLock.h"

#include "saves/saveErrors.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <thread>

namespace
{
// What the waiting thread of lockForSaving shares with the save.
struct LockWaiter
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool locked = false;
};
} // namespace

bool lockForSaving(int descriptor, const std::string& what)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
    {
        return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR)
    {
        return false; // no locks here (ENOLCK, EOPNOTSUPP ...): save unlocked
    }
    // Another save holds it. A blocking flock queues this save behind it, so
    // that saves take turns (polling could let one process win every time),
    // but cannot be given a time limit; a thread waits in it instead, on a
    // duplicate of the descriptor, which shares its lock. Should the limit
    // pass (a save stuck on a hung file system, a stopped process), the save
    // gives up and the thread, left behind, drops the lock as soon as it gets it.
    auto waiter = std::make_shared<LockWaiter>();
    const int duplicate = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0)
    {
        throw SaveOpenError("couldn't wait for the lock on " + what + ": " + std::strerror(errno));
    }
    std::thread(
        [waiter, duplicate]
        {
            int result = 0;
            while ((result = ::flock(duplicate, LOCK_EX)) != 0 && errno == EINTR)
            {
            }
            ::close(duplicate);
            const std::lock_guard<std::mutex> lock(waiter->mutex);
            waiter->finished = true;
            waiter->locked = result == 0;
            waiter->done.notify_all();
        })
        .detach();
    std::unique_lock<std::mutex> lock(waiter->mutex);
    if (!waiter->done.wait_for(lock, std::chrono::seconds(SaveLock::WaitLimitSeconds),
                               [&waiter] { return waiter->finished; }))
    {
        throw SaveOpenError("another save kept " + what + " locked for " +
                            std::to_string(SaveLock::WaitLimitSeconds) + " seconds");
    }
    return waiter->locked;
}

SaveLock::SaveLock(const std::filesystem::path& folder)
    : folder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK))
{
    // A folder that cannot be opened is reported by the steps that need it.
    if (this->folder.valid())
    {
        locked = lockForSaving(this->folder.get(), "the folder '" + folder.string() + "'");
    }
}
