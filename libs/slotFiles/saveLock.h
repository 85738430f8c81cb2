#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Saves of one slot must not overlap: two editors, or the editor and the
// command-line program, saving the same target at once would otherwise race
// on its temporary files and its permissions, and a command that reads the
// slot, changes it and writes it would drop a change made in between.
//
// A save holds an advisory lock (flock) on a lock file beside the slot,
// "." + the slot's name + LockMarker, from its first look at the target to
// its last clean-up. The lock file is created without any read permission
// and with the write permissions of the slot (the group's only where the
// lock file has the slot's group): only those who may write the slot can open
// it, so a user who may merely read the slot or its folder cannot hold a save
// up. The save that holds the lock removes the file before releasing it, so
// nothing stays in the folder; a waiting save that then finds its file gone
// starts over with a new one. A save killed meanwhile leaves the file, which
// the kernel has unlocked: the next save takes it and removes it.
//
// A folder where the lock file cannot be created (no write access: the save
// fails there anyway; a read-only file system) or a file system without locks
// leaves the save unlocked; it still never touches another save's files.
class SaveLock
{
public:
    static constexpr const char* LockMarker = ".velmorra-lock";
    static constexpr int WaitLimitSeconds = 10;

    // Takes the lock of saving `file` (a path whose links are already
    // followed), waiting up to WaitLimitSeconds for another save to end.
    // Within one thread the lock is shared: a save started while this thread
    // already holds the lock of the same file runs under that lock instead of
    // waiting for itself, so that a caller may hold it across reading,
    // changing and writing a slot. Throws SaveOpenError naming the file when
    // another save keeps the lock longer, or when another user's lock file,
    // which this user may not open, is in the way.
    explicit SaveLock(const std::filesystem::path& file);
    ~SaveLock();
    SaveLock(SaveLock&&) noexcept;
    SaveLock& operator=(SaveLock&&) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Whether the lock is held (false where locks are not available).
    bool held() const { return lock != nullptr; }

    struct Held;

private:
    std::shared_ptr<Held> lock;
};

// Locks the file open as `descriptor` for writing it in place (a file with
// several names, whose other names the lock file of one name does not
// cover); `what` names it in the error. The lock is a write lock of the open
// file (fcntl), which only a descriptor open for writing can take. A read
// lock that a reader put on the file guards no save and is not waited for.
// Returns whether the lock is held; it ends when the descriptor is closed.
// Throws SaveOpenError when another save keeps it past WaitLimitSeconds.
bool lockForWritingInPlace(int descriptor, const std::string& what);

// Where tests step in to make saves meet in an order of their choosing; both
// are empty in the programs. They run in the thread of the save concerned.
struct SaveLockHooks
{
    // Right after a save took a lock.
    std::function<void()> locked;
    // Right before a save waits for a lock that another save holds.
    std::function<void()> waiting;
    // While a save makes its lock file, before it gives it the slot's owner
    // and permissions.
    std::function<void()> making;
    // The clock that a save's wait for a lock is measured by (the steady
    // clock when empty).
    std::function<std::chrono::steady_clock::time_point()> clock;
};
SaveLockHooks& saveLockHooks();
