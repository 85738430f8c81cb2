/*
 * Marks which of a slot's backups stay by filling one flag vector in four passes: the one just
 * made, the newest kept by a save, then slots and then other files, newest first, up to `limit`. A
 * flag once set is never cleared, so with a small `limit` the first two can leave more than
 * `limit` kept.
 */
#include "slotFiles/backupRetention.h"

#include <algorithm>

std::vector<bool> backupsToKeep(const std::vector<RetainedBackup>& newestFirst, std::size_t made,
                                std::size_t limit)
{
    std::vector<bool> keep(newestFirst.size(), false);
    // A `made` past the end, such as the list's size, marks nothing as just made.
    if (made < keep.size())
    {
        keep[made] = true;
    }
    const auto save = std::find_if(newestFirst.begin(), newestFirst.end(),
                                   [](const RetainedBackup& backup) { return backup.bySave; });
    if (save != newestFirst.end())
    {
        keep[static_cast<std::size_t>(save - newestFirst.begin())] = true;
    }
    std::size_t slots = 0;
    for (std::size_t i = 0; i < keep.size(); ++i)
    {
        slots += keep[i] && newestFirst[i].slot ? 1 : 0;
    }
    for (std::size_t i = 0; i < keep.size() && slots < limit; ++i)
    {
        if (!keep[i] && newestFirst[i].slot)
        {
            keep[i] = true;
            ++slots;
        }
    }
    // Counts every kept flag, slots included, so files that are no slot only fill the room the
    // slots left below `limit`.
    auto kept = static_cast<std::size_t>(std::count(keep.begin(), keep.end(), true));
    for (std::size_t i = 0; i < keep.size() && kept < limit; ++i)
    {
        if (!keep[i] && !newestFirst[i].slot)
        {
            keep[i] = true;
            ++kept;
        }
    }
    return keep;
}
