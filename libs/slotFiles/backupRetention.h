#pragma once

#include <cstddef>
#include <vector>

// What deciding which backups of a slot stay needs to know of one of them.
struct RetainedBackup
{
    // Its bytes read as a slot; false for a file another program left in the
    // slot's place that never did (kept once, marked so).
    bool slot = true;
    // Kept by a save of the editor or of velmorra-slot: it holds what the
    // user's own save replaced.
    bool bySave = false;
};

// Which of a slot's backups stay, given newest first, `made` being the index
// of the one just made. One flag per backup, true for those that stay:
// - the one just made, whatever its time says (a clock set back);
// - the newest one kept by a save, so that no run of other writes pushes the
//   user's own last version out;
// - then the newest slots, until `limit` slots stay;
// - then the newest files that are no slot, while fewer than `limit` stay in
//   all. Something that is no slot thus never takes a slot's place.
// Plain C++, no file is touched: SlotBackups::keep removes the others.
std::vector<bool> backupsToKeep(const std::vector<RetainedBackup>& newestFirst, std::size_t made,
                                std::size_t limit);
