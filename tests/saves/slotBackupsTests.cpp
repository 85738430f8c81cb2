#include "gameSave/gameSaving.h"
#include "saveTestFixture.h"
#include "saves/fileSaving.h"
#include "slotFiles/backedUpWriting.h"
#include "slotFiles/fileIdentity.h"
#include "slotFiles/slotBackups.h"
#include "support/quoting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// 2026-12-15 17:42:09 UTC.
constexpr std::time_t SampleTime = 1797356529;

Names namesOf(const std::vector<SlotBackup>& backups)
{
    Names names;
    for (const SlotBackup& backup : backups)
    {
        names.push_back(backup.path.filename().string());
    }
    return names;
}

class SlotBackupsTest : public testing::Test
{
protected:
    TempFolder folder;
    fs::path slotFile = folder / "gameInProgress.save";
    SlotBackups backups{folder / "prefs" / BackupsDirectory};
};

TEST(SlotBackupNames, TimeOnlyInAFolderNamedAfterTheSlot)
{
    EXPECT_EQ(SlotBackups::backupName(SampleTime), "2026-12-15_17-42-09.save");
    EXPECT_EQ(SlotBackups::backupName(SampleTime, 12), "2026-12-15_17-42-09-12.save");
    EXPECT_EQ(backupsFolderIn("/home/u/.local/share/Quillstead/Velmorra"),
              fs::path("/home/u/.local/share/Quillstead/Velmorra/savesEditorBackups"));

    // The slot's file name (cut short, never inside a UTF-8 character), a
    // hash of its full path, and a counter when a hash is shared.
    std::string accented;
    for (int i = 0; i < 30; ++i)
    {
        accented += "\xC3\xA9"; // é, two bytes
    }
    const struct
    {
        fs::path path;
        unsigned attempt;
        std::string readable;
        std::string end;
    } cases[] = {
        {"/home/u/gameInProgress.save", 1, "gameInProgress.save", ""},
        {"/home/u/gameInProgress.save", 3, "gameInProgress.save", "-3"},
        {"/home/u/" + std::string(255, 'x'), 1, std::string(48, 'x'), ""},
        {"/home/u/" + accented, 1, accented.substr(0, 48), ""},
        {"/home/u/a" + accented, 1, "a" + accented.substr(0, 46), ""},
    };
    for (const auto& c : cases)
    {
        const std::string name = SlotBackups::slotFolderName(c.path, c.attempt);
        SCOPED_TRACE(name);
        EXPECT_EQ(name.size(), c.readable.size() + 13 + c.end.size());
        EXPECT_EQ(name.substr(0, c.readable.size() + 1), c.readable + "-");
        EXPECT_EQ(name.substr(name.size() - c.end.size()), c.end);
    }
    // One path, one name; another folder, another name.
    EXPECT_EQ(SlotBackups::slotFolderName("/a/gameInProgress.save"),
              SlotBackups::slotFolderName("/a/gameInProgress.save"));
    EXPECT_NE(SlotBackups::slotFolderName("/a/gameInProgress.save"),
              SlotBackups::slotFolderName("/b/gameInProgress.save"));
}

TEST_F(SlotBackupsTest, KeepsTheBytesUnderUniqueNamesNewestFirst)
{
    Names made;
    for (const char* content : {"first", "second", "third"})
    {
        writeBytes(slotFile, content);
        const fs::path backup = backups.keep(slotFile, BackupSource::EditorSave);
        EXPECT_EQ(backup.parent_path(), backups.folderOf(slotFile));
        EXPECT_EQ(readBytes(backup), content);
        made.insert(made.begin(), backup.filename().string());
    }
    const std::vector<SlotBackup> listed = backups.list(slotFile);
    EXPECT_EQ(namesOf(listed), made);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(readBytes(listed.front().path), "third");
    // Three backups in at most a few seconds: distinct names, by time only.
    for (const std::string& name : made)
    {
        EXPECT_EQ(name.rfind("20", 0), 0u) << name;
    }
    // One folder for the slot, holding the slot's path and the backups with
    // the records of their sources; nothing half-written is left.
    const fs::path own = backups.folderOf(slotFile);
    EXPECT_EQ(folderEntries(backups.folder()), Names{own.filename().string()});
    EXPECT_EQ(own.filename().string().rfind("gameInProgress.save-", 0), 0u) << own;
    EXPECT_EQ(folderEntries(own).size(), 7u);
    EXPECT_EQ(readBytes(own / SlotRecordName), SlotBackups::slotPath(slotFile).string() + "\n");
}

TEST_F(SlotBackupsTest, EqualBytesAreNotKeptTwice)
{
    writeBytes(slotFile, "same");
    const fs::path first = backups.keep(slotFile, BackupSource::EditorSave);
    const fs::path second = backups.keep(slotFile, BackupSource::EditorSave);
    EXPECT_EQ(first, second);
    EXPECT_EQ(backups.list(slotFile).size(), 1u);

    // Only the newest counts: going back to older bytes is a new backup.
    writeBytes(slotFile, "other");
    backups.keep(slotFile, BackupSource::EditorSave);
    writeBytes(slotFile, "same");
    backups.keep(slotFile, BackupSource::EditorSave);
    EXPECT_EQ(backups.list(slotFile).size(), 3u);
}

// Each backup says what made it; the listing returns it, and a backup from
// before sources were recorded, or with a record that is not one, is of an
// unknown source.
TEST_F(SlotBackupsTest, RecordsAndListsWhatMadeEachBackup)
{
    const BackupSource sources[] = {BackupSource::EditorSave, BackupSource::ToolSave,
                                    BackupSource::GameWrite, BackupSource::Restore};
    std::vector<BackupSource> made;
    for (const BackupSource source : sources)
    {
        writeBytes(slotFile, backupSourceName(source));
        backups.keep(slotFile, source);
        made.insert(made.begin(), source);
    }
    // Equal bytes make no new backup, and the newest keeps its source.
    backups.keep(slotFile, BackupSource::EditorSave);
    const fs::path own = backups.folderOf(slotFile);
    // An older backup without a record, and records that are none of ours.
    const struct
    {
        const char* name;
        const char* record;
    } older[] = {
        {"2020-01-01_00-00-04.save", nullptr},
        {"2020-01-01_00-00-03.save", "editor"},
        {"2020-01-01_00-00-02.save", "somebody\n"},
        {"2020-01-01_00-00-01.save", "editor\nand more\n"},
    };
    for (const auto& o : older)
    {
        writeBytes(own / o.name, "old");
        if (o.record != nullptr)
        {
            writeBytes(SlotBackups::sourceRecordOf(own / o.name), o.record);
        }
        made.push_back(BackupSource::Unknown);
    }
    writeBytes(backups.folder() / "gameInProgress.2019-01-01_00-00-00.save", "earliest");
    writeBytes(
        SlotBackups::sourceRecordOf(backups.folder() / "gameInProgress.2019-01-01_00-00-00.save"),
        "editor\n");
    made.push_back(BackupSource::Unknown);

    std::vector<BackupSource> listed;
    for (const SlotBackup& backup : backups.list(slotFile))
    {
        listed.push_back(backup.source);
    }
    EXPECT_EQ(listed, made);
    for (const BackupSource source : sources)
    {
        EXPECT_EQ(backupSourceNamed(backupSourceName(source)), source);
    }
    EXPECT_EQ(readBytes(SlotBackups::sourceRecordOf(backups.list(slotFile).front().path)),
              "restore\n");

    // Removing a backup removes its record; one that cannot be removed says why.
    std::error_code error;
    const fs::path newest = backups.list(slotFile).front().path;
    EXPECT_TRUE(SlotBackups::removeBackup(newest, error)) << error.message();
    EXPECT_FALSE(fs::exists(newest));
    EXPECT_FALSE(fs::exists(SlotBackups::sourceRecordOf(newest)));
    const fs::path stuck = folder / "stuck.save";
    fs::create_directory(stuck);
    writeBytes(stuck / "inside", "x");
    EXPECT_FALSE(SlotBackups::removeBackup(stuck, error));
    EXPECT_TRUE(error);
}

// A backup's moment, taken from its UTC name, is shown in the local zone with
// its offset, across a daylight-saving change too.
TEST(SlotBackupTimes, LocalTimeWithItsOffset)
{
    const char* const former = std::getenv("TZ");
    const std::string kept = former == nullptr ? "" : former;
    const struct
    {
        const char* zone;
        std::time_t when;
        const char* text;
        const char* iso;
    } cases[] = {
        {"UTC0", SampleTime, "2026-12-15 17:42:09 +00:00", "2026-12-15T17:42:09+00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", SampleTime, "2026-12-15 18:42:09 +01:00",
         "2026-12-15T18:42:09+01:00"},
        // 2026-07-01 12:00:00 UTC, in summer time.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1782907200, "2026-07-01 14:00:00 +02:00",
         "2026-07-01T14:00:00+02:00"},
        {"<-0330>3:30", SampleTime, "2026-12-15 14:12:09 -03:30", "2026-12-15T14:12:09-03:30"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.zone);
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        EXPECT_EQ(localTimeText(c.when), c.text);
        EXPECT_EQ(isoLocalTime(c.when), c.iso);
    }
    if (former == nullptr)
    {
        ::unsetenv("TZ");
    }
    else
    {
        ::setenv("TZ", kept.c_str(), 1);
    }
    ::tzset();

    // The moment a listed backup names, whatever the zone.
    TempFolder folder;
    SlotBackups backups{folder / BackupsDirectory};
    writeBytes(folder / "a.save", "x");
    const fs::path own = backups.keep(folder / "a.save", BackupSource::EditorSave).parent_path();
    writeBytes(own / SlotBackups::backupName(SampleTime, 3), "y");
    const std::vector<SlotBackup> listed = backups.list(folder / "a.save");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].when, SampleTime);
    EXPECT_EQ(listed[1].sequence, 3u);
}

TEST_F(SlotBackupsTest, KeepsOnlyTheTwentyNewestPerSlot)
{
    const fs::path otherSlot = folder / "newGame.save";
    writeBytes(otherSlot, "other slot");
    backups.keep(otherSlot, BackupSource::EditorSave);
    for (int i = 0; i < 25; ++i)
    {
        writeBytes(slotFile, "version " + std::to_string(i));
        backups.keep(slotFile, BackupSource::EditorSave);
    }
    const std::vector<SlotBackup> listed = backups.list(slotFile);
    ASSERT_EQ(listed.size(), BackupsKeptPerSlot);
    for (std::size_t i = 0; i < listed.size(); ++i)
    {
        EXPECT_EQ(readBytes(listed[i].path), "version " + std::to_string(24 - i));
    }
    // Another slot's backups are not counted with them, and no record of
    // a removed backup's source is left behind.
    EXPECT_EQ(backups.list(otherSlot).size(), 1u);
    EXPECT_EQ(folderEntries(backups.folderOf(slotFile)).size(), 2 * BackupsKeptPerSlot + 1);
}

// Slots are known by their full path, their folder resolved through links:
// one name in two folders is two slots, one folder reached two ways is one.
// What stays is backupsToKeep's answer (a table in backupRetentionTests.cpp):
// here, that keeping asks it with what each backup is, read from the files.
TEST_F(SlotBackupsTest, GameWritesPushOutNeitherTheNewestSaveNorASlotForAFileThatIsNone)
{
    const auto slotBytes = [](std::uint32_t value)
    {
        GameSlotData record;
        record.objectValue3 = value;
        return gameSaving::encodeSlot(record);
    };
    writeBytes(slotFile, slotBytes(1));
    const fs::path saved = backups.keep(slotFile, BackupSource::EditorSave);
    for (std::uint32_t value = 2; value <= BackupsKeptPerSlot + 5; ++value)
    {
        writeBytes(slotFile, slotBytes(value));
        backups.keep(slotFile, BackupSource::GameWrite);
    }
    std::vector<SlotBackup> listed = backups.list(slotFile);
    ASSERT_EQ(listed.size(), BackupsKeptPerSlot);
    EXPECT_EQ(listed.back().path, saved);
    EXPECT_EQ(readBytes(listed.front().path), slotBytes(BackupsKeptPerSlot + 5));

    // Cut files, as a game writing in pieces leaves: no slot goes for them,
    // and an older one goes for a newer one.
    const std::vector<SlotBackup> slots = listed;
    writeBytes(slotFile, slotBytes(7).substr(0, 10));
    const fs::path firstCut = backups.keep(slotFile, BackupSource::GameWrite);
    writeBytes(slotFile, slotBytes(7).substr(0, 20));
    const fs::path secondCut = backups.keep(slotFile, BackupSource::GameWrite);
    listed = backups.list(slotFile);
    ASSERT_EQ(listed.size(), BackupsKeptPerSlot + 1);
    EXPECT_EQ(listed.front().path, secondCut);
    EXPECT_FALSE(fs::exists(firstCut));
    for (const SlotBackup& slot : slots)
    {
        EXPECT_TRUE(fs::exists(slot.path)) << slot.path;
    }
    // The next slot takes the cut file's place.
    writeBytes(slotFile, slotBytes(99));
    backups.keep(slotFile, BackupSource::GameWrite);
    listed = backups.list(slotFile);
    ASSERT_EQ(listed.size(), BackupsKeptPerSlot);
    EXPECT_FALSE(fs::exists(secondCut));
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_TRUE(fs::exists(fs::path(saved.string() + ".source")));
}

TEST_F(SlotBackupsTest, OneNameInTwoFoldersIsTwoSlots)
{
    const fs::path other = folder / "other" / "gameInProgress.save";
    fs::create_directory(other.parent_path());
    fs::create_directory_symlink(folder.path(), folder / "linked");
    writeBytes(slotFile, "here");
    writeBytes(other, "there");
    backups.keep(slotFile, BackupSource::EditorSave);
    backups.keep(other, BackupSource::EditorSave);
    writeBytes(slotFile, "here again");
    backups.keep(folder / "linked" / "gameInProgress.save", BackupSource::EditorSave);

    const std::vector<SlotBackup> here = backups.list(slotFile);
    ASSERT_EQ(here.size(), 2u);
    EXPECT_EQ(readBytes(here[0].path), "here again");
    EXPECT_EQ(readBytes(here[1].path), "here");
    EXPECT_EQ(namesOf(backups.list(folder / "linked" / "." / "gameInProgress.save")),
              namesOf(here));
    const std::vector<SlotBackup> there = backups.list(other);
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(readBytes(there[0].path), "there");
    EXPECT_NE(backups.folderOf(slotFile), backups.folderOf(other));
    EXPECT_EQ(SlotBackups::slotPath(folder / "other" / ".." / "linked" / "gameInProgress.save"),
              SlotBackups::slotPath(slotFile));
    // A slot that is itself a link keeps its own name.
    fs::create_symlink(slotFile, folder / "alias.save");
    EXPECT_EQ(SlotBackups::slotPath(folder / "alias.save").filename(), "alias.save");
}

// A folder named as the slot's but whose record names another path (two
// paths sharing a hash, or a folder put there) is another slot's: it is
// left alone and the slot gets the next name.
TEST_F(SlotBackupsTest, AFolderOfAnotherPathIsPassedOver)
{
    const fs::path taken =
        backups.folder() / SlotBackups::slotFolderName(SlotBackups::slotPath(slotFile));
    fs::create_directories(taken);
    writeBytes(taken / SlotRecordName, "/elsewhere/gameInProgress.save\n");
    writeBytes(taken / "2025-01-01_00-00-00.save", "not this slot's");
    EXPECT_TRUE(backups.list(slotFile).empty());

    writeBytes(slotFile, "own");
    const fs::path backup = backups.keep(slotFile, BackupSource::EditorSave);
    EXPECT_EQ(backup.parent_path().filename().string(),
              SlotBackups::slotFolderName(SlotBackups::slotPath(slotFile), 2));
    EXPECT_EQ(namesOf(backups.list(slotFile)), Names{backup.filename().string()});
    EXPECT_EQ(folderEntries(taken), (Names{"2025-01-01_00-00-00.save", SlotRecordName}));
}

// A slot folder that is there but cannot be read is said, with the reason,
// by listing and by keeping alike; it is never passed over for a second
// folder. Root reads a folder of mode 000, so that case runs as nobody; a
// folder in place of the record fails for root too.
TEST_F(SlotBackupsTest, AnUnreadableSlotFolderIsSaidAndNeverPassedOver)
{
    struct Case
    {
        const char* name;
        std::function<void(const fs::path& own)> spoil;
        bool asNobody;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"the record is a folder",
         [](const fs::path& own)
         {
             fs::remove(own / SlotRecordName);
             fs::create_directory(own / SlotRecordName);
         },
         false, "Is a directory"},
        {"mode 000, read by nobody",
         [](const fs::path& own) { ASSERT_EQ(::chmod(own.c_str(), 0), 0); }, true,
         "Permission denied"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder root;
        const fs::path slot = root / "gameInProgress.save";
        const SlotBackups kept(root / "prefs" / BackupsDirectory);
        writeBytes(slot, "first");
        const fs::path own = kept.keep(slot, BackupSource::EditorSave).parent_path();
        writeBytes(slot, "second");
        if (c.asNobody)
        {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root.path()))
            {
                ASSERT_EQ(::lchown(entry.path().c_str(), NobodyUser, NobodyGroup), 0);
            }
            ASSERT_EQ(::chown(root.path().c_str(), NobodyUser, NobodyGroup), 0);
        }
        c.spoil(own);
        {
            std::optional<UnprivilegedScope> unprivileged;
            if (c.asNobody && !unprivileged.emplace().active())
            {
                GTEST_SKIP() << "cannot drop root rights";
            }
            const std::function<void()> uses[] = {[&] { kept.list(slot); }, [&]
                                                  { kept.keep(slot, BackupSource::EditorSave); }};
            for (const auto& use : uses)
            {
                try
                {
                    use();
                    ADD_FAILURE() << "no error";
                }
                catch (const BackupError& error)
                {
                    const std::string what = error.what();
                    EXPECT_NE(what.find(quoted(own)), std::string::npos) << what;
                    EXPECT_NE(what.find(c.reason), std::string::npos) << what;
                }
            }
            if (!c.asNobody)
            {
                EXPECT_THROW(kept.folderOf(slot), BackupError);
            }
        }
        EXPECT_EQ(folderEntries(kept.folder()), Names{own.filename().string()});
        ::chmod(own.c_str(), 0700);
    }
}

// A slot folder that is a link to a folder elsewhere is followed by keeping
// and listing alike; a link that names nothing is said, not passed over.
TEST_F(SlotBackupsTest, ALinkedSlotFolderIsFollowedEverywhere)
{
    writeBytes(slotFile, "first");
    const fs::path own = backups.keep(slotFile, BackupSource::EditorSave).parent_path();
    const fs::path elsewhere = folder / "elsewhere";
    fs::rename(own, elsewhere);
    fs::create_directory_symlink(elsewhere, own);
    writeBytes(slotFile, "second");
    const fs::path second = backups.keep(slotFile, BackupSource::EditorSave);
    EXPECT_EQ(second.parent_path(), own);
    EXPECT_EQ(backups.folderOf(slotFile), own);
    const std::vector<SlotBackup> listed = backups.list(slotFile);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(readBytes(listed.front().path), "second");
    EXPECT_EQ(readBytes(listed.back().path), "first");
    EXPECT_EQ(folderEntries(elsewhere).size(), 5u)
        << "two backups, what made each, and the slot's record";

    fs::remove_all(elsewhere);
    for (const auto& use :
         std::vector<std::function<void()>>{[&] { backups.list(slotFile); }, [&]
                                            { backups.keep(slotFile, BackupSource::EditorSave); }})
    {
        try
        {
            use();
            ADD_FAILURE() << "no error";
        }
        catch (const BackupError& error)
        {
            EXPECT_NE(std::string(error.what()).find(quoted(own)), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("does not exist"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(folderEntries(backups.folder()), Names{own.filename().string()});
}

// The backups from before slots had folders of their own are listed after
// the slot's own, for every slot of their file name, flagged so; foreign
// names are not taken for backups.
TEST_F(SlotBackupsTest, ListsTheSlotsOwnThenThoseOfItsNameFromAnUnknownFolder)
{
    writeBytes(slotFile, "own");
    const fs::path own = backups.keep(slotFile, BackupSource::EditorSave);
    const Names foreign = {
        "gameInProgress.save",
        "gameInProgress.save.2026-12-15_17-42-09",
        "gameInProgress.2026-12-15_17-42-09.sav",
        "gameInProgress.2026-12-15_17-42-9.save",
        "gameInProgress.2026-12-15_17-42-09-1.save",
        "gameInProgress.2026-12-15_17-42-09-02.save",
        "gameInProgress.2026-12-15 17-42-09.save",
        "other.gameInProgress.2026-12-15_17-42-09.save",
        "gameInProgressX.2026-12-15_17-42-09.save",
        "2026-12-15_17-42-09.save",
        ".incomplete-abcdef",
    };
    for (const std::string& name : foreign)
    {
        writeBytes(backups.folder() / name, "x");
    }
    for (const char* name : {"2026-12-15_17-42-9.save", "2026-12-15_17-42-09-1.save",
                             "2026-12-15_17-42-09.sav", "x2026-12-15_17-42-09.save"})
    {
        writeBytes(own.parent_path() / name, "x");
    }
    const Names earlier = {
        "gameInProgress.2026-12-15_17-42-09-10.save", "gameInProgress.2026-12-15_17-42-09-2.save",
        "gameInProgress.2026-12-15_17-42-09.save", "gameInProgress.2025-01-31_23-59-59.save"};
    for (const std::string& name : earlier)
    {
        writeBytes(backups.folder() / name, "x");
    }
    fs::create_directory(backups.folder() / "gameInProgress.2027-01-01_00-00-00.save");

    const std::vector<SlotBackup> listed = backups.list(slotFile);
    Names expected = {own.filename().string()};
    expected.insert(expected.end(), earlier.begin(), earlier.end());
    EXPECT_EQ(namesOf(listed), expected);
    for (std::size_t i = 0; i < listed.size(); ++i)
    {
        EXPECT_EQ(listed[i].folderKnown, i == 0) << listed[i].path;
    }
    // A slot of that name elsewhere has none of its own, the earlier ones too.
    const std::vector<SlotBackup> elsewhere = backups.list(folder / "x" / "gameInProgress.save");
    EXPECT_EQ(elsewhere.size(), earlier.size());
    EXPECT_TRUE(SlotBackups(folder / "missing").list(slotFile).empty());
}

TEST_F(SlotBackupsTest, BackupIsReadableByWhoeverCouldReadTheSlot)
{
    for (const mode_t mode : {0600, 0644, 0640})
    {
        SCOPED_TRACE(mode);
        writeBytes(slotFile, "mode " + std::to_string(mode));
        ASSERT_EQ(::chmod(slotFile.c_str(), mode), 0);
        EXPECT_EQ(permissionsOf(backups.keep(slotFile, BackupSource::EditorSave)), mode);
    }
}

// Bytes the caller has already read are kept as read, with the mode the
// file had then, whatever the file holds now; equal bytes are kept once.
TEST_F(SlotBackupsTest, BytesAlreadyReadAreKeptAsReadWithTheModeTheFileHadThen)
{
    for (const mode_t mode : {0600, 0644, 0640})
    {
        SCOPED_TRACE(mode);
        const std::string bytes = "read with mode " + std::to_string(mode);
        writeBytes(slotFile, bytes);
        ASSERT_EQ(::chmod(slotFile.c_str(), mode), 0);
        const FileIdentity read = identifyFile(slotFile);
        writeBytes(slotFile, "written since");
        ASSERT_EQ(::chmod(slotFile.c_str(), 0600), 0);

        const fs::path kept = backups.keepRead(slotFile, bytes, read, BackupSource::GameWrite);
        EXPECT_EQ(readBytes(kept), bytes);
        EXPECT_EQ(permissionsOf(kept), mode);
        EXPECT_EQ(SlotBackups::sourceOf(kept), BackupSource::GameWrite);
        EXPECT_EQ(backups.keepRead(slotFile, bytes, read, BackupSource::GameWrite), kept);
    }
    EXPECT_EQ(backups.list(slotFile).size(), 3u);
}

// The folders are made owner-only whatever the umask, as the editor makes
// its preference folder, so that nobody else can list or read the backups.
TEST_F(SlotBackupsTest, FoldersItMakesAreOwnerOnly)
{
    writeBytes(slotFile, "private");
    const mode_t formerMask = ::umask(022);
    const SlotBackups deep(folder / "data" / "maker" / BackupsDirectory);
    deep.keep(slotFile, BackupSource::EditorSave);
    ::umask(formerMask);
    for (const fs::path& level : {folder / "data", folder / "data" / "maker", deep.folder()})
    {
        EXPECT_EQ(permissionsOf(level), 0700u) << level;
    }
}

// Another group than the slot's would be a new set of readers: the backup is
// then its owner's alone.
TEST_F(SlotBackupsTest, ABackupInAnotherGroupIsTheOwnersAlone)
{
    const gid_t own = ::getegid();
    gid_t other = own == 0 ? 1 : 0;
    if (::geteuid() != 0)
    {
        std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)));
        groups.resize(
            static_cast<std::size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
        const auto found =
            std::find_if(groups.begin(), groups.end(), [&](gid_t group) { return group != own; });
        if (found == groups.end())
        {
            GTEST_SKIP() << "needs a second group or root to give the slot another group";
        }
        other = *found;
    }
    const struct
    {
        mode_t slotMode;
        gid_t slotGroup;
        mode_t backupMode;
    } cases[] = {
        {0640, other, 0600}, {0644, other, 0600}, {0660, other, 0600},
        {0640, own, 0640},   {0644, own, 0644},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.slotMode) + " group " + std::to_string(c.slotGroup));
        writeBytes(slotFile, "mode " + std::to_string(c.slotMode) + std::to_string(c.slotGroup));
        ASSERT_EQ(::chown(slotFile.c_str(), static_cast<uid_t>(-1), c.slotGroup), 0);
        ASSERT_EQ(::chmod(slotFile.c_str(), c.slotMode), 0);
        const fs::path backup = backups.keep(slotFile, BackupSource::EditorSave);
        struct stat status;
        ASSERT_EQ(::stat(backup.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.backupMode) << "group " << status.st_gid;
    }
}

// Only what this program certainly made is removed from the backups
// folder: a half-written backup of its own, an hour old.
// Only what this program certainly made is removed, from the backups
// folder or a slot's: a half-written backup of its own, an hour old.
TEST_F(SlotBackupsTest, RemovesOnlyItsOwnOldLeftovers)
{
    writeBytes(slotFile, "first");
    const fs::path own = backups.keep(slotFile, BackupSource::EditorSave).parent_path();
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const struct
    {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {".incomplete-thesis.txt", true, false},
        {".incomplete-abcdef", true, false},
        {".velmorra-backup-tmp.thesis.txt", true, false},
        {".velmorra-backup-tmp.abc", true, false},
        {".velmorra-backup-tmp.a1B2c3", false, false},
        {".velmorra-backup-tmp.a1B2c4", true, true},
    };
    for (const fs::path& place : {backups.folder(), own})
    {
        for (const auto& c : cases)
        {
            writeBytes(place / c.name, "user's own");
            if (c.old)
            {
                fs::last_write_time(place / c.name, old);
            }
        }
    }
    writeBytes(slotFile, "second");
    backups.keep(slotFile, BackupSource::EditorSave);
    for (const fs::path& place : {backups.folder(), own})
    {
        for (const auto& c : cases)
        {
            EXPECT_EQ(fs::exists(place / c.name), !c.removed) << place / c.name;
        }
    }
}

// A former file far larger than any slot is refused with its size and the
// bound, before a byte is copied; up to the bound it is kept whole.
TEST_F(SlotBackupsTest, AFormerFileFarLargerThanASlotIsNotBackedUp)
{
    GameSlotData largest;
    largest.bagBonuses.assign(slotFormat::MaxCounters, 7);
    largest.campaignInfos.assign(slotFormat::MaxTextBytes, 'c');
    largest.scoreAndCoinsInfos.assign(slotFormat::MaxTextBytes, 's');
    EXPECT_EQ(bytesOfSlot(largest).size(), slotFormat::MaxSlotBytes);

    const struct
    {
        std::uintmax_t size;
        bool kept;
    } cases[] = {
        {MaxBackupBytes, true},
        {MaxBackupBytes + 1, false},
        {std::uintmax_t{256} << 20, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        const fs::path file = folder / ("former" + std::to_string(c.size) + ".save");
        writeBytes(file, "VLMS");
        // Sparse: the test takes no disk space for it.
        fs::resize_file(file, c.size);
        if (c.kept)
        {
            const fs::path backup = backups.keep(file, BackupSource::EditorSave);
            EXPECT_EQ(fs::file_size(backup), c.size);
            EXPECT_EQ(readBytes(backup), readBytes(file));
            continue;
        }
        try
        {
            backups.keep(file, BackupSource::EditorSave);
            ADD_FAILURE() << "backed up";
        }
        catch (const BackupError& error)
        {
            const std::string text = error.what();
            EXPECT_NE(text.find(quoted(file)), std::string::npos) << text;
            EXPECT_NE(text.find(std::to_string(c.size) + " bytes"), std::string::npos) << text;
            EXPECT_NE(text.find(std::to_string(slotFormat::MaxSlotBytes)), std::string::npos)
                << text;
        }
        EXPECT_TRUE(backups.list(file).empty());
    }
}

TEST_F(SlotBackupsTest, FailuresNameTheFileAndLeaveNothing)
{
    writeBytes(slotFile, "former");
    // The backups folder's place is taken by a file: it cannot be made, even by root.
    const fs::path blocked = folder / "blocked";
    writeBytes(blocked, "not a folder");
    try
    {
        SlotBackups(blocked / BackupsDirectory).keep(slotFile, BackupSource::EditorSave);
        ADD_FAILURE() << "no error";
    }
    catch (const BackupError& error)
    {
        EXPECT_NE(std::string(error.what()).find(blocked.string()), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(backups.keep(folder / "missing.save", BackupSource::EditorSave), BackupError);
    EXPECT_THROW(backups.keep(folder.path(), BackupSource::EditorSave), BackupError);
    EXPECT_TRUE(backups.list(slotFile).empty());
}

class BackedUpWritingTest : public SaveTest
{
protected:
    fs::path target = folder / "slot.save";
    SlotBackups backups{folder / "prefs" / BackupsDirectory};
};

TEST_F(BackedUpWritingTest, TheFormerFileIsKeptBeforeItIsReplaced)
{
    writeBytes(target, "former bytes");
    const fs::path backup =
        writeSlotFileWithBackup(slot, target, backups, BackupSource::EditorSave);
    EXPECT_EQ(readBytes(backup), "former bytes");
    EXPECT_EQ(readBytes(target), bytesOfSlot(slot));
    EXPECT_EQ(folderEntries(folder.path()), (Names{"prefs", "slot.save"}));

    // A new file replaces nothing: no backup, no folder made for it.
    const fs::path fresh = folder / "fresh.save";
    EXPECT_EQ(writeSlotFileWithBackup(slot, fresh, SlotBackups(folder / "unused"),
                                      BackupSource::EditorSave),
              fs::path());
    EXPECT_FALSE(fs::exists(folder / "unused"));
}

// Every legal file name (up to 255 bytes) can be saved over, twice within a
// second too: the backup's name does not grow with the slot's.
TEST_F(BackedUpWritingTest, EveryLegalSlotNameCanBeSavedOverTwice)
{
    std::string accented;
    for (int i = 0; i < 125; ++i)
    {
        accented += "\xC3\xA9"; // é
    }
    for (const std::string& name :
         {std::string(230, 'a') + ".save", std::string(231, 'b') + ".save",
          std::string(250, 'c') + ".save", accented + ".save"})
    {
        SCOPED_TRACE(name.size());
        const fs::path file = folder / name;
        writeBytes(file, "former " + name);
        const fs::path first =
            writeSlotFileWithBackup(slot, file, backups, BackupSource::EditorSave);
        slot.objectValue3 += 1;
        const fs::path second =
            writeSlotFileWithBackup(slot, file, backups, BackupSource::EditorSave);
        EXPECT_EQ(readBytes(first), "former " + name);
        EXPECT_NE(first, second);
        EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
    }
}

TEST_F(BackedUpWritingTest, ALinkIsBackedUpUnderItsOwnName)
{
    const fs::path real = folder / "real.save";
    writeBytes(real, "linked former");
    fs::create_symlink(real, target);
    const fs::path backup =
        writeSlotFileWithBackup(slot, target, backups, BackupSource::EditorSave);
    EXPECT_EQ(readBytes(backup), "linked former");
    EXPECT_EQ(backup.parent_path(), backups.folderOf(target));
    EXPECT_EQ(backup.parent_path().filename().string().rfind("slot.save-", 0), 0u) << backup;
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(readBytes(real), bytesOfSlot(slot));
}

TEST_F(BackedUpWritingTest, NoBackupNoReplace)
{
    writeBytes(target, "former bytes");
    writeBytes(folder / "prefs", "a file where the folder should be");
    const std::string expected = "Error while saving file: '" + target.string() +
                                 "' was not replaced, because its former content couldn't be "
                                 "kept as a backup: ";

    EXPECT_FALSE(saveGameSlot(*log, slot, target.string(), backups));

    const std::string line = logText();
    EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    EXPECT_NE(line.find((folder / "prefs").string()), std::string::npos) << line;
    EXPECT_EQ(readBytes(target), "former bytes");
    EXPECT_EQ(folderEntries(folder.path()), (Names{"prefs", "slot.save"}));
}

// A save over a huge file writes nothing and says why, in one line.
TEST_F(BackedUpWritingTest, NoSaveOverAFileFarLargerThanASlot)
{
    writeBytes(target, "VLMS");
    const std::uintmax_t size = std::uintmax_t{1} << 30;
    fs::resize_file(target, size);

    EXPECT_FALSE(saveGameSlot(*log, slot, target.string(), backups));

    const std::string line = logText();
    EXPECT_EQ(line.rfind("Error while saving file: '" + target.string() +
                             "' was not replaced, because its former content couldn't be kept "
                             "as a backup: ",
                         0),
              0u)
        << line;
    EXPECT_NE(line.find(std::to_string(size) + " bytes"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    EXPECT_EQ(fs::file_size(target), size);
    EXPECT_TRUE(backups.list(target).empty());
}

// Where backups lie nothing else is written: which files lie there, and the
// slot each of a slot's backups belongs to.
TEST_F(SlotBackupsTest, KnowsTheFilesThatLieInABackupsFolder)
{
    writeBytes(slotFile, "former");
    const fs::path backup = backups.keep(slotFile, BackupSource::EditorSave);
    fs::create_directory_symlink(backup.parent_path(), folder / "through a link");
    fs::create_directories(folder / "elsewhere" / BackupsDirectory / "deeper");
    const struct
    {
        fs::path file;
        bool holds;
        fs::path slot;
    } cases[] = {
        {backup, true, SlotBackups::slotPath(slotFile)},
        {backup.parent_path() / "new.save", true, SlotBackups::slotPath(slotFile)},
        {folder / "through a link" / backup.filename(), true, SlotBackups::slotPath(slotFile)},
        {backups.folder() / "gameInProgress.2026-12-15_17-42-09.save", true, {}},
        {backups.folder() / "other" / "x.save", true, {}},
        {folder / "elsewhere" / BackupsDirectory / "deeper" / "x.save", true, {}},
        {slotFile, false, {}},
        {folder / "prefs" / "gameSaves" / "x.save", false, {}},
        {folder / "savesEditorBackupsX" / "x.save", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(backups.holds(c.file), c.holds);
        EXPECT_EQ(SlotBackups::slotOfBackup(c.file), c.slot);
    }
    // A record that is not one names no slot.
    writeBytes(backup.parent_path() / SlotRecordName, "relative/path\n");
    EXPECT_EQ(SlotBackups::slotOfBackup(backup), fs::path());
}

// Save refuses a target in a backups folder in one line, and writes nothing.
TEST_F(BackedUpWritingTest, NothingIsSavedIntoABackupsFolder)
{
    writeBytes(target, "former bytes");
    ASSERT_TRUE(saveGameSlot(*log, slot, target.string(), backups));
    const fs::path backup = backups.list(target).front().path;
    const struct
    {
        fs::path path;
        std::string slotNamed;
    } cases[] = {
        {backup, "; its slot is '" + SlotBackups::slotPath(target).string() + "'"},
        {backup.parent_path() / "new.save", "; its slot is"},
        {backups.folder() / "flat.save", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        clearLog();
        EXPECT_FALSE(saveGameSlot(*log, slot, c.path.string(), backups));
        const std::string line = logText();
        EXPECT_EQ(line.rfind("Error while saving file: '" + c.path.string() +
                                 "' was not written, because it lies in a backups folder, "
                                 "whose backups are never saved over",
                             0),
                  0u)
            << line;
        EXPECT_NE(line.find(c.slotNamed), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    }
    EXPECT_EQ(readBytes(backup), "former bytes");
    EXPECT_FALSE(fs::exists(backup.parent_path() / "new.save"));
    EXPECT_FALSE(fs::exists(backups.folder() / "flat.save"));
    EXPECT_EQ(backups.list(target).size(), 1u);
}

TEST_F(BackedUpWritingTest, SuccessLineThenTheBackupLine)
{
    writeBytes(target, "former bytes");
    EXPECT_TRUE(saveGameSlot(*log, slot, target.string(), backups));
    const std::vector<SlotBackup> kept = backups.list(target);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(logText(), savedLine(target.string()) + "The former file was kept as '" +
                             kept.front().path.string() + "'.\n");

    // A new file: the fixed line alone.
    clearLog();
    const fs::path fresh = folder / "fresh.save";
    EXPECT_TRUE(saveGameSlot(*log, slot, fresh.string(), backups));
    EXPECT_EQ(logText(), savedLine(fresh.string()));

    // The fixed failure line stays as it is, its reason on the next line.
    clearLog();
    const fs::path unopenable = folder / "none" / "slot.save";
    EXPECT_FALSE(saveGameSlot(*log, slot, unopenable.string(), backups));
    EXPECT_EQ(logText(),
              unopenableLines(unopenable.string(), "couldn't create a temporary file in '" +
                                                       unopenable.parent_path().string() +
                                                       "': No such file or directory"));
}
} // namespace
