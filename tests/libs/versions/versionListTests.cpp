#include "versions/versionList.h"

#include "fileBytes.h"
#include "gameSave/gameSaving.h"
#include "slotFiles/slotReading.h"
#include "slotRecords.h"
#include "tempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class VersionListTest : public ::testing::Test
{
protected:
    // The marked record with its skill level at `skill`: which version a read gave.
    static GameSlotData versionNumber(unsigned skill)
    {
        GameSlotData record = markedSlot();
        record.skillLevel = skill;
        return record;
    }
    static void write(const fs::path& file, unsigned skill)
    {
        writeBytes(file, gameSaving::encodeSlot(versionNumber(skill)));
    }
    // What the window does at each refresh: update, then read every version.
    std::vector<VersionRead> refreshAndReadAll()
    {
        list.update({versionNumber(100), {}}, versionNumber(101), slot);
        std::vector<VersionRead> reads;
        for (const VersionEntry& entry : list.entries())
        {
            reads.push_back(list.read(entry));
        }
        return reads;
    }
    // Sets the file's time to `offset` seconds after an hour ago: a file
    // written then, whose time the file system's clock tick cannot confuse
    // with the next write.
    void age(const fs::path& file, long offset = 0) const
    {
        const timespec time{anHourAgo + offset, 0};
        const timespec times[2] = {time, time};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
    }
    // Every file of the folder, backups included, written an hour ago.
    void ageAll() const
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path()))
        {
            if (entry.is_regular_file())
            {
                age(entry.path());
            }
        }
    }
    static unsigned skillOf(const VersionRead& read)
    {
        EXPECT_TRUE(read.read) << read.problem;
        return read.version.record.skillLevel;
    }

    TempFolder folder{"versionListTest"};
    fs::path slot = folder / "slot1.save";
    fs::path backups = folder / "backups";
    time_t anHourAgo = ::time(nullptr) - 3600;
    VersionList list{backups};
};

TEST_F(VersionListTest, ListsEveryVersionInOrderAndReadsEachFileOnce)
{
    write(slot, 1);
    SlotBackups(backups).keep(slot, BackupSource::EditorSave);
    write(slot, 2);
    SlotBackups(backups).keep(slot, BackupSource::GameWrite);
    write(slot, 3);
    const fs::path other = folder / "other.save";
    write(other, 4);
    list.addOtherFile(other);
    list.addOtherFile(other);
    ageAll();

    const std::vector<VersionRead> first = refreshAndReadAll();
    const std::vector<VersionKind> kinds = {VersionKind::Shown,  VersionKind::Applied,
                                            VersionKind::Disk,   VersionKind::Backup,
                                            VersionKind::Backup, VersionKind::OtherFile};
    ASSERT_EQ(list.entries().size(), kinds.size());
    std::vector<unsigned> skills;
    for (std::size_t i = 0; i < kinds.size(); ++i)
    {
        EXPECT_EQ(list.entries()[i].kind, kinds[i]) << i;
        skills.push_back(skillOf(first[i]));
    }
    // Backups newest first, with what made them.
    EXPECT_EQ(skills, (std::vector<unsigned>{100, 101, 3, 2, 1, 4}));
    EXPECT_EQ(list.entries()[3].backup.source, BackupSource::GameWrite);
    EXPECT_EQ(list.entries()[2].logName(), "the file on disk '" + slot.string() + "'");
    EXPECT_EQ(list.entries()[3].logName(), "the backup '" + list.entries()[3].path.string() + "'");
    EXPECT_EQ(list.fileReads(), 4u);
    // The marked record differs from its versions in the skill level alone.
    EXPECT_EQ(list.differingFromShown(list.entries()[4]), 1u);
    EXPECT_EQ(list.differingFromShown(list.entries()[0]), 0u);

    // Undo after undo: the shown version follows, no file is read again.
    for (int refresh = 0; refresh < 3; ++refresh)
    {
        list.update({versionNumber(200 + refresh), {}}, versionNumber(101), slot);
        EXPECT_EQ(skillOf(list.read(list.entries()[0])), 200u + refresh);
        for (const VersionEntry& entry : list.entries())
        {
            EXPECT_TRUE(list.read(entry).read);
        }
    }
    EXPECT_EQ(list.fileReads(), 4u);

    // A backup that is gone is no version any more; its file is forgotten.
    const VersionEntry removed = list.entries()[4];
    fs::remove(removed.path);
    refreshAndReadAll();
    EXPECT_EQ(list.find(removed), nullptr);
    ASSERT_NE(list.find(list.entries()[3]), nullptr);
    EXPECT_EQ(list.fileReads(), 4u);

    // No open file: the editor's own versions and the other files.
    list.update({}, {}, {});
    ASSERT_EQ(list.entries().size(), 3u);
    EXPECT_EQ(list.entries()[2].kind, VersionKind::OtherFile);
}

// Each way a file changes under the list: it is read again, alone, and the
// version shows its new content; a file written within the file system's clock
// tick of a look is read at each look until it is older.
TEST_F(VersionListTest, AFileThatChangedIsReadAgainAlone)
{
    write(slot, 1);
    SlotBackups(backups).keep(slot, BackupSource::EditorSave);
    write(slot, 2);
    ageAll();
    refreshAndReadAll();
    ASSERT_EQ(list.fileReads(), 2u);

    const struct
    {
        const char* change;
        std::function<void()> make;
        unsigned skill;
    } changes[] = {
        {"grown, its time put back",
         [&]
         {
             GameSlotData grown = versionNumber(5);
             grown.bagBonuses.push_back(9);
             writeBytes(slot, gameSaving::encodeSlot(grown));
             age(slot);
         },
         5},
        {"replaced by another file of the same size and time",
         [&]
         {
             write(folder / "staged.save", 6);
             fs::rename(folder / "staged.save", slot);
             age(slot);
         },
         6},
        {"rewritten in place, its time moved",
         [&]
         {
             write(slot, 7);
             age(slot, 1);
         },
         7},
    };
    std::size_t reads = list.fileReads();
    for (const auto& each : changes)
    {
        SCOPED_TRACE(each.change);
        each.make();
        const std::vector<VersionRead> now = refreshAndReadAll();
        EXPECT_EQ(list.fileReads(), ++reads);
        EXPECT_EQ(skillOf(now.at(2)), each.skill);
        EXPECT_EQ(skillOf(now.at(3)), 1u);
        refreshAndReadAll();
        EXPECT_EQ(list.fileReads(), reads) << "read again unchanged";
    }

    // Just written: read at each look, as a write in the same tick would not show.
    write(slot, 8);
    for (int look = 0; look < 2; ++look)
    {
        EXPECT_EQ(skillOf(refreshAndReadAll().at(2)), 8u);
        EXPECT_EQ(list.fileReads(), ++reads);
    }
    age(slot);
    refreshAndReadAll();
    refreshAndReadAll();
    EXPECT_EQ(list.fileReads(), reads + 1);
}

// Within one update a file just written is read once, however many versions
// look at it; a read the caller has just made of the open file (the watch's)
// is that update's read, whether the bytes were a slot or not.
TEST_F(VersionListTest, AJustWrittenFileIsReadOncePerUpdateAndAReadHandedInIsNotRepeated)
{
    write(slot, 1);
    const VersionEntry disk{VersionKind::Disk, slot, {}};
    list.update({versionNumber(100), {}}, versionNumber(101), slot);
    EXPECT_EQ(skillOf(list.read(disk)), 1u);
    EXPECT_EQ(skillOf(list.read(disk)), 1u);
    EXPECT_EQ(list.fileReads(), 1u);

    const struct
    {
        const char* read;
        std::string bytes;
        unsigned skill;
    } handed[] = {
        {"a slot", gameSaving::encodeSlot(versionNumber(2)), 2},
        {"no slot", "half a slot", 0},
    };
    for (const auto& each : handed)
    {
        SCOPED_TRACE(each.read);
        writeBytes(slot, each.bytes);
        SlotFile read;
        std::string notASlot;
        try
        {
            read = readSlotFile(slot);
        }
        catch (const SlotReadError& error)
        {
            read.identity = error.refused();
            notASlot = error.what();
        }
        const std::size_t reads = list.fileReads();
        list.update({versionNumber(100), {}}, versionNumber(101), slot);
        list.justRead(slot, read, notASlot);
        const VersionRead shown = list.read(disk);
        EXPECT_EQ(list.fileReads(), reads);
        if (notASlot.empty())
        {
            EXPECT_EQ(skillOf(shown), each.skill);
        }
        else
        {
            EXPECT_FALSE(shown.read);
            EXPECT_NE(shown.problem.find(notASlot), std::string::npos) << shown.problem;
        }
        // Still just written: the next update reads it again.
        list.update({versionNumber(100), {}}, versionNumber(101), slot);
        EXPECT_EQ(list.read(disk).read, notASlot.empty());
        EXPECT_EQ(list.fileReads(), reads + 1);
    }
}

TEST_F(VersionListTest, AFileThatDoesNotReadIsSaidOnceReadAndReadAgainWhenMended)
{
    write(slot, 1);
    const fs::path other = folder / "other.save";
    writeBytes(other, "not a slot");
    list.addOtherFile(other);
    ageAll();
    const VersionRead damaged = refreshAndReadAll().back();
    EXPECT_FALSE(damaged.read);
    EXPECT_EQ(damaged.problem.rfind("'" + other.string() + "': ", 0), 0u) << damaged.problem;
    EXPECT_EQ(list.differingFromShown(list.entries().back()), std::nullopt);
    const std::size_t reads = list.fileReads();
    refreshAndReadAll();
    EXPECT_EQ(list.fileReads(), reads);

    write(other, 4);
    age(other, 1);
    EXPECT_EQ(skillOf(refreshAndReadAll().back()), 4u);
    EXPECT_EQ(list.fileReads(), reads + 1);

    // A missing file is looked for at each read, never kept.
    fs::remove(other);
    EXPECT_FALSE(refreshAndReadAll().back().read);
    EXPECT_FALSE(refreshAndReadAll().back().read);
    EXPECT_EQ(list.fileReads(), reads + 3);
}

// The slot's backups folder is there but its record is a folder: the list says
// why, and still offers the file itself.
TEST_F(VersionListTest, BackupsThatCannotBeListedAreSaid)
{
    write(slot, 1);
    SlotBackups(backups).keep(slot, BackupSource::EditorSave);
    const fs::path own = SlotBackups(backups).folderOf(slot);
    ASSERT_FALSE(own.empty());
    fs::remove(own / SlotRecordName);
    fs::create_directory(own / SlotRecordName);
    refreshAndReadAll();
    EXPECT_NE(list.backupsProblem().find("Is a directory"), std::string::npos)
        << list.backupsProblem();
    ASSERT_EQ(list.entries().size(), 3u);
    EXPECT_EQ(list.entries()[2].kind, VersionKind::Disk);

    fs::remove(own / SlotRecordName);
    refreshAndReadAll();
    EXPECT_EQ(list.backupsProblem(), "");
}
} // namespace
