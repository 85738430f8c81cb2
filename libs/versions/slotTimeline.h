#pragma once

#include "fields/slotVersions.h"
#include "slotFiles/slotBackups.h"
#include "versions/slotFileCache.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// One slot's history as a timeline: the slot file as it is now, then every
// version kept of it (its backups, whatever made them), newest first. Each
// entry says when it was made (in local time), what made it, its size,
// whether it reads as a slot, and which fields it changed against the entry
// before it in time: "Coins total 120 → 950, Lives left 2 → 3".
//
// The files are read through a SlotFileCache, so listing the timeline again
// after a save reads only the new version. Plain C++: no toolkit; the history
// window and velmorra-slot history show it.

// One field a version changed against the version before it.
struct FieldChange
{
    // The page's label, or the member's key when no page shows it.
    std::string label;
    std::string before;
    std::string after;
};

struct TimelineEntry
{
    std::filesystem::path path;
    // The slot file itself rather than one of its backups.
    bool current = false;
    // When it was made: a backup's time as its name gives it, the slot
    // file's modification time.
    std::time_t when = 0;
    // `when` as localTimeText gives it.
    std::string localTime;
    // What made it; Unknown for the slot file and for backups without a
    // record.
    BackupSource source = BackupSource::Unknown;
    // A backup from before slots had folders of their own (it may come from
    // a slot of the same name in another folder).
    bool folderUnknown = false;
    std::uintmax_t bytes = 0;
    bool readsAsSlot = false;
    // Why it does not read as a slot: "'<path>': <reason>".
    std::string problem;
    // The fields it changed against the next older entry that reads, in file
    // order; empty for the oldest that reads and for one that does not.
    std::vector<FieldChange> changes;
    // Whether there was an older entry that reads to compare it with.
    bool hasEarlier = false;
};

// "Coins 120 → 950, Lives left 2 → 3" (in file order): at most `shown` changes, then
// "and 4 more fields". "no field changed" for none.
std::string changeSummary(const std::vector<FieldChange>& changes, std::size_t shown = 4);
// The summary of one entry for a list: its changes, "first version kept",
// or "does not read as a slot: <reason>".
std::string entrySummary(const TimelineEntry& entry);

// The fields that differ from `before` to `after`, named by `labels`.
std::vector<FieldChange> changesBetween(const GameSlotData& before, const GameSlotData& after,
                                        const FieldLabels& labels);

class SlotTimeline
{
public:
    // The backups of the slot are looked for in `backupsFolder`.
    explicit SlotTimeline(std::filesystem::path backupsFolder);

    // Lists the versions of `slot` as they are now, fields named by
    // `labels`. A slot file that is gone is left out; backups that cannot be
    // listed leave the timeline with the slot file alone and say why in
    // problem(). Files no entry names any more are forgotten.
    void update(const std::filesystem::path& slot, const FieldLabels& labels);

    // Newest first.
    const std::vector<TimelineEntry>& entries() const { return listed; }
    // Why the backups could not be listed at the last update; empty otherwise.
    const std::string& problem() const { return backupsFailure; }
    // The record of entries()[index] as read at the last update; nullptr
    // when it does not read as a slot.
    const GameSlotData* recordAt(std::size_t index) const;

    // The positions in entries() of the versions `source` made, newest first.
    std::vector<std::size_t> madeBy(BackupSource source) const;

    // How many times a file was read since the timeline was made.
    std::size_t fileReads() const { return files.fileReads(); }

private:
    std::filesystem::path backups;
    std::vector<TimelineEntry> listed;
    std::vector<GameSlotData> records;
    std::string backupsFailure;
    SlotFileCache files;
};
