/*
 * Builds a slot's timeline at each update: it lists the slot file and its backups, reads every
 * file through the SlotFileCache in a new round, fills each entry's size, reading result and time,
 * then walks from the oldest entry to the newest, comparing each readable entry with the previous
 * readable one. The records sit in a vector parallel to the entries, so recordAt can hand out a
 * pointer by position. The summary functions turn a list of changes into one line of text.
 */
#include "versions/slotTimeline.h"

#include "fields/slotDifferences.h"

#include <exception>
#include <system_error>
#include <utility>

namespace
{
// The modification time of a file, in whole seconds.
std::time_t modifiedAt(const FileIdentity& identity)
{
    constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
    // Integer division truncates, so a time of 1.9 s after the epoch gives 1.
    return static_cast<std::time_t>(identity.modifiedNanoseconds / NanosecondsPerSecond);
}
} // namespace

std::string changeSummary(const std::vector<FieldChange>& changes, std::size_t shown)
{
    if (changes.empty())
    {
        return "no field changed";
    }
    std::string summary;
    // For example, 6 changes with shown 4 list four changes, then ", and 2 more fields".
    for (std::size_t index = 0; index < changes.size() && index < shown; ++index)
    {
        if (!summary.empty())
        {
            summary += ", ";
        }
        const FieldChange& change = changes[index];
        summary += change.label + " " + change.before + " \u2192 " + change.after;
    }
    if (changes.size() > shown)
    {
        const std::size_t more = changes.size() - shown;
        // With shown 0 the summary is still empty, so the text is "6 more fields" with no leading
        // ", and ".
        summary += (summary.empty() ? "" : ", and ") + std::to_string(more) +
                   (more == 1 ? " more field" : " more fields");
    }
    return summary;
}

std::string entrySummary(const TimelineEntry& entry)
{
    if (!entry.readsAsSlot)
    {
        return "does not read as a slot: " + entry.problem;
    }
    if (!entry.hasEarlier)
    {
        return "first version kept";
    }
    return changeSummary(entry.changes);
}

std::vector<FieldChange> changesBetween(const GameSlotData& before, const GameSlotData& after,
                                        const FieldLabels& labels)
{
    std::vector<FieldChange> changes;
    for (FieldDifference& difference : compareSlots(before, after))
    {
        // The differences are temporaries, so their value strings are moved rather than copied.
        changes.push_back({labels.of(difference.page, difference.row, difference.key),
                           std::move(difference.left), std::move(difference.right)});
    }
    return changes;
}

SlotTimeline::SlotTimeline(std::filesystem::path backupsFolder) : backups(std::move(backupsFolder))
{
}

void SlotTimeline::update(const std::filesystem::path& slot, const FieldLabels& labels)
{
    // A new round first, so every file is looked at again in this update.
    files.newRound();
    listed.clear();
    records.clear();
    backupsFailure.clear();
    std::vector<std::filesystem::path> named;
    std::error_code missing;
    // An error while checking counts as not there: the slot file is left out, but its backups are
    // still listed.
    if (std::filesystem::exists(slot, missing))
    {
        TimelineEntry entry;
        entry.path = slot;
        entry.current = true;
        listed.push_back(std::move(entry));
    }
    try
    {
        for (SlotBackup& backup : SlotBackups(backups).list(slot))
        {
            TimelineEntry entry;
            entry.path = std::move(backup.path);
            entry.when = backup.when;
            entry.source = backup.source;
            entry.folderUnknown = !backup.folderKnown;
            listed.push_back(std::move(entry));
        }
    }
    catch (const std::exception& error)
    {
        backupsFailure = error.what();
    }

    // Sized to the entries so that index i of records belongs to entry i; an entry that does not
    // read keeps a default record.
    records.resize(listed.size());
    for (std::size_t index = 0; index < listed.size(); ++index)
    {
        TimelineEntry& entry = listed[index];
        const SlotFileCache::Entry& read = files.read(entry.path);
        named.push_back(entry.path);
        entry.bytes = read.identity.size;
        entry.readsAsSlot = read.read;
        entry.problem = read.problem;
        if (entry.current)
        {
            // Only the slot file takes its time from its modification time; a backup keeps the
            // time its listing gave.
            entry.when = modifiedAt(read.identity);
        }
        entry.localTime = localTimeText(entry.when);
        if (read.read)
        {
            records[index] = read.record;
        }
    }
    // Each entry against the next older one that reads.
    const GameSlotData* older = nullptr;
    // Runs from the back (oldest) to the front, `older` pointing at the last readable record seen.
    // For example, with entry 0 and entry 2 reading and entry 1 not, entry 2 has no earlier
    // version, entry 1 is skipped, and entry 0 is compared with entry 2.
    for (std::size_t index = listed.size(); index-- > 0;)
    {
        TimelineEntry& entry = listed[index];
        if (!entry.readsAsSlot)
        {
            continue;
        }
        if (older != nullptr)
        {
            entry.hasEarlier = true;
            entry.changes = changesBetween(*older, records[index], labels);
        }
        // The pointer stays valid because records is not resized inside this loop.
        older = &records[index];
    }
    // `named` holds the path of every listed entry, so a file dropped from the listing is
    // forgotten by the cache.
    files.keepOnly(named);
}

const GameSlotData* SlotTimeline::recordAt(std::size_t index) const
{
    if (index >= listed.size() || !listed[index].readsAsSlot)
    {
        return nullptr;
    }
    return &records[index];
}

std::vector<std::size_t> SlotTimeline::madeBy(BackupSource source) const
{
    std::vector<std::size_t> positions;
    for (std::size_t index = 0; index < listed.size(); ++index)
    {
        // The slot file itself is left out even though its source is Unknown, so
        // madeBy(BackupSource::Unknown) gives backups alone.
        if (!listed[index].current && listed[index].source == source)
        {
            positions.push_back(index);
        }
    }
    return positions;
}
