#pragma once

#include "support/fileDescriptor.h"

#include <filesystem>
#include <string>

// Saves of one slot must not overlap: two editors, or the editor and the
// command-line program, saving the same target at once would otherwise race
// on its temporary files and its permissions. Every save holds an advisory
// lock (flock) on the target's folder from its first look at the target to
// its last clean-up, so such saves run one after the other. A folder that
// cannot be opened, or a file system without locks, leaves the save unlocked:
// it still never touches another save's files, and the last one wins.
class SaveLock
{
public:
    // Waits for the lock on `folder` up to WaitLimitSeconds; throws
    // SaveOpenError naming the folder when another save keeps it longer.
    explicit SaveLock(const std::filesystem::path& folder);
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Whether the lock is held (false where locks are not available).
    bool held() const { return locked; }

    static constexpr int WaitLimitSeconds = 10;

private:
    FileDescriptor folder;
    bool locked = false;
};

// Locks the open file `descriptor` the same way, for a save that writes into
// the file itself; `what` names it in the error. Returns whether the lock is
// held; the lock ends when the descriptor is closed.
bool lockForSaving(int descriptor, const std::string& what);
