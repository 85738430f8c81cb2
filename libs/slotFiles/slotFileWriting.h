#pragma once

#include "slotFiles/fileIdentity.h"
#include "slotFiles/saveErrors.h"
#include "slotFiles/saveLock.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class GameSlotData;

// What a save that succeeded has to tell beyond its success, one sentence
// each: the file was written in place, its owner or special bits could not
// be kept.
struct SlotWriteReport
{
    std::vector<std::string> notes;
    // The identity of exactly the bytes this save wrote, taken from the
    // write itself: the file may be rewritten by another program the moment
    // the save lands, and those bytes are not the save's.
    FileIdentity written;
};

// Writes `slot` to the slot file `target` without ever leaving a half-written
// file behind: the data goes to a temporary file in the target's folder, which
// replaces the target only once it is complete and on disk. A symbolic link as
// target stays a link; the file it names gets the new content. The new file
// keeps the former one's permission bits (a new file gets those the umask
// allows), less the set-id and sticky bits, and its owner and group where
// this process may give them. A file with several names (hard links) is
// written in place instead, so that every name sees the new slot (see
// writeInPlace). Saves of the same slot, from this process or another, run
// one after the other (see SaveLock).
//
// Throws SaveOpenError when the target cannot be written at all and
// SaveWriteError when writing or replacing fails; the target is then as it
// was. `beforeReplace`, when set, runs after the new content is written and
// before it replaces the target: writeSlotFileWithBackup keeps the former
// file there, once nothing can fail but the replace itself. An exception from
// it stops the save with the target untouched.
SlotWriteReport writeSlotFileSafely(const GameSlotData& slot, const std::filesystem::path& target,
                                    const std::function<void()>& beforeReplace = nullptr);

// The lock that writeSlotFileSafely takes for `target` (its links followed),
// for a caller that reads the slot, changes it and writes it back: held from
// before the read to after the write, it keeps every other save of that slot
// out in between, and writeSlotFileSafely in the same thread shares it instead
// of waiting for it. Throws SaveOpenError as writeSlotFileSafely does when the
// lock cannot be had.
SaveLock lockSlotForSaving(const std::filesystem::path& target);

// Where tests step in; empty in the programs. Runs in the thread of the save.
struct SlotWriteHooks
{
    // Right after the new content took the target's place, before the save
    // returns: another program writing the slot at that moment.
    std::function<void()> landed;
};
SlotWriteHooks& slotWriteHooks();
