/*
 * Checks SlotTimeline, which lists the slot file and the backups kept for it, newest first. Each
 * entry carries its source, size and local time, and is compared field by field with the next
 * older version that reads as a slot. The fixture writes versions through keepVersion, which
 * writes the slot and then keeps it. The tests count fileReads to show that a repeated update
 * reads only new or rewritten files. changeSummary and changesBetween, which build the per-entry
 * text, are tested on their own.
 */
#include "versions/slotTimeline.h"

#include "fileBytes.h"
#include "gameSave/gameSaving.h"
#include "slotRecords.h"
#include "tempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Labels are matched to slot fields by position: these tests rely on "Coins" naming objectValue1
// and on "Lives left", the ninth of the second group, naming rimCount.
const FieldLabels Labels{
    {"Campaign", "Score"},
    {"Type", "Coins", "Skill", "Value 3", "Value 4", "Racket", "Value 6", "Value 7", "Lives left"},
    {"Bombs"}};

// Built on markedSlot, so two versions made here differ only in coins and lives.
GameSlotData slotWith(unsigned long long coins, std::int32_t lives)
{
    GameSlotData record = markedSlot();
    record.objectValue1 = coins;
    record.rimCount = lives;
    return record;
}

class SlotTimelineTest : public ::testing::Test
{
protected:
    // Writes the slot as `record` and keeps it as a backup made by `source`:
    // the way a game write is kept.
    void keepVersion(const GameSlotData& record, BackupSource source)
    {
        writeBytes(slot, gameSaving::encodeSlot(record));
        SlotBackups(backups).keep(slot, source);
    }
    // Every file of the folder written an hour ago, long settled.
    void ageAll() const
    {
        // Dating every file an hour back keeps the read counts from depending on how recently the
        // files were written.
        const timespec anHourAgo{::time(nullptr) - 3600, 0};
        const timespec times[2] = {anHourAgo, anHourAgo};
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path()))
        {
            // The two times are access then modification; an ASSERT here returns only from this
            // helper, so the caller goes on.
            ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), times, 0), 0) << entry.path();
        }
    }
    std::vector<std::string> summaries() const
    {
        std::vector<std::string> texts;
        for (const TimelineEntry& entry : timeline.entries())
        {
            texts.push_back(entrySummary(entry));
        }
        return texts;
    }

    TempFolder folder{"slotTimelineTest"};
    fs::path slot = folder / "slot1.save";
    fs::path backups = folder / "backups";
    // Members initialise in declaration order, so backups is set before the timeline is built from
    // it.
    SlotTimeline timeline{backups};
};

// Every version of every source, newest first, each against the one before
// it that reads: a version that is no slot is listed with its reason and
// compared with nothing.
TEST_F(SlotTimelineTest, ListsEveryVersionWithWhatChangedSinceTheOneBefore)
{
    keepVersion(slotWith(120, 2), BackupSource::EditorSave);
    keepVersion(slotWith(950, 3), BackupSource::GameWrite);
    writeBytes(slot, "not a slot");
    // These bytes do not decode, so this backup has no record and the versions on either side of
    // it are compared past it.
    SlotBackups(backups).keep(slot, BackupSource::ToolSave);
    keepVersion(slotWith(950, 3), BackupSource::Restore);
    // Rewritten without keeping a backup: the newest entry is the slot file itself, with source
    // Unknown, compared against the Restore backup (950, 3).
    writeBytes(slot, gameSaving::encodeSlot(slotWith(950, 1)));

    timeline.update(slot, Labels);
    ASSERT_TRUE(timeline.problem().empty()) << timeline.problem();
    const std::vector<TimelineEntry>& entries = timeline.entries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_TRUE(entries[0].current);
    EXPECT_EQ(entries[0].path, slot);
    const std::vector<BackupSource> sources = {BackupSource::Unknown, BackupSource::Restore,
                                               BackupSource::ToolSave, BackupSource::GameWrite,
                                               BackupSource::EditorSave};
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].source, sources[i]);
        EXPECT_EQ(entries[i].bytes, fs::file_size(entries[i].path));
        EXPECT_EQ(entries[i].localTime, localTimeText(entries[i].when));
        EXPECT_FALSE(entries[i].localTime.empty());
        EXPECT_EQ(entries[i].current, i == 0);
    }
    // Restore (950, 3) against GameWrite (950, 3), skipping the unreadable ToolSave, changes
    // nothing; GameWrite against EditorSave (120, 2) changes both fields; EditorSave has nothing
    // older.
    EXPECT_EQ(summaries(),
              (std::vector<std::string>{"Lives left 3 \u2192 1", "no field changed",
                                        "does not read as a slot: " + entries[2].problem,
                                        "Lives left 2 \u2192 3, Coins 120 \u2192 950",
                                        "first version kept"}));
    EXPECT_FALSE(entries[2].readsAsSlot);
    EXPECT_NE(entries[2].problem.find(entries[2].path.string()), std::string::npos);
    // recordAt gives null both for a version that does not read and for an index past the end.
    EXPECT_EQ(timeline.recordAt(2), nullptr);
    ASSERT_NE(timeline.recordAt(3), nullptr);
    EXPECT_EQ(timeline.recordAt(3)->objectValue1, 950u);
    EXPECT_EQ(timeline.recordAt(entries.size()), nullptr);

    // Filtered by source; the slot file itself is made by none.
    EXPECT_EQ(timeline.madeBy(BackupSource::GameWrite), (std::vector<std::size_t>{3}));
    EXPECT_EQ(timeline.madeBy(BackupSource::Unknown), (std::vector<std::size_t>{}));
}

// Listing again after one more version reads only that version; the fields
// then name the new neighbour.
TEST_F(SlotTimelineTest, ListingAgainReadsOnlyWhatIsNew)
{
    keepVersion(slotWith(1, 1), BackupSource::EditorSave);
    keepVersion(slotWith(2, 1), BackupSource::EditorSave);
    ageAll();
    timeline.update(slot, Labels);
    timeline.update(slot, Labels);
    // Three files in all, two backups and the slot file; the second update reads none of them
    // again.
    EXPECT_EQ(timeline.fileReads(), 3u);

    writeBytes(slot, gameSaving::encodeSlot(slotWith(5, 1)));
    SlotBackups(backups).keep(slot, BackupSource::GameWrite);
    // One more backup and a rewritten slot file: four entries, with the new backup now compared
    // against the newer EditorSave version (2, 1).
    timeline.update(slot, Labels);
    ASSERT_EQ(timeline.entries().size(), 4u);
    EXPECT_EQ(entrySummary(timeline.entries()[1]), "Coins 2 \u2192 5");
    // The new backup and the rewritten slot file; the older backups are kept.
    EXPECT_EQ(timeline.fileReads(), 5u);
}

TEST_F(SlotTimelineTest, ASlotWithoutFileOrBackupsHasAnEmptyTimeline)
{
    timeline.update(slot, Labels);
    EXPECT_TRUE(timeline.entries().empty());
    EXPECT_TRUE(timeline.problem().empty());

    // A backups folder that cannot be read: the slot file alone, and why.
    writeBytes(slot, gameSaving::encodeSlot(slotWith(1, 1)));
    // A plain file where the backups folder belongs leaves the slot file as the only entry; with
    // nothing older, it is the first version.
    writeBytes(backups, "a file where the folder should be");
    timeline.update(slot, Labels);
    ASSERT_EQ(timeline.entries().size(), 1u);
    EXPECT_TRUE(timeline.entries()[0].current);
    EXPECT_EQ(entrySummary(timeline.entries()[0]), "first version kept");
}

TEST(ChangeSummary, NamesTheFirstChangesAndCountsTheRest)
{
    const std::vector<FieldChange> four = {{"Coins", "120", "950"},
                                           {"Lives left", "2", "3"},
                                           {"Skill", "1", "2"},
                                           {"Bombs", "0", "4"}};
    // Each case takes the first `changes` of the four and lets `shown` of them be named. The rest
    // are counted, with "field" singular for one and no "and" when none is named.
    const struct
    {
        std::size_t changes;
        std::size_t shown;
        const char* summary;
    } cases[] = {
        {0, 4, "no field changed"},
        {1, 4, "Coins 120 \u2192 950"},
        {2, 2, "Coins 120 \u2192 950, Lives left 2 \u2192 3"},
        {3, 2, "Coins 120 \u2192 950, Lives left 2 \u2192 3, and 1 more field"},
        {4, 1, "Coins 120 \u2192 950, and 3 more fields"},
        {4, 0, "4 more fields"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.summary);
        // The count is cast because iterator arithmetic takes a signed difference.
        const std::vector<FieldChange> changes(four.begin(),
                                               four.begin() + static_cast<long>(each.changes));
        EXPECT_EQ(changeSummary(changes, each.shown), each.summary);
    }
}

TEST(ChangesBetween, NamesFieldsByTheirPageLabelOrTheirKey)
{
    GameSlotData before = slotWith(1, 1);
    GameSlotData after = before;
    after.objectValue1 = 7;
    after.leadingValue = before.leadingValue + 1;
    const std::vector<FieldChange> changes = changesBetween(before, after, Labels);
    ASSERT_EQ(changes.size(), 2u);
    // leadingValue has no page: its key names it.
    EXPECT_EQ(changes[0].label, "leadingValue");
    EXPECT_EQ(changes[1].label, "Coins");
    EXPECT_EQ(changes[1].before, "1");
    EXPECT_EQ(changes[1].after, "7");
}
} // namespace
