#include "saveTestFixture.h"
#include "saves/backedUpWriting.h"
#include "saves/fileSaving.h"
#include "saves/slotBackups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

TEST(SlotBackupNames, TellSlotAndTimeApart)
{
    const struct
    {
        const char* slot;
        unsigned sequence;
        const char* name;
    } cases[] = {
        {"gameInProgress.save", 1, "gameInProgress.2026-12-15_17-42-09.save"},
        {"gameInProgress.save", 2, "gameInProgress.2026-12-15_17-42-09-2.save"},
        {"my.slot.save", 12, "my.slot.2026-12-15_17-42-09-12.save"},
        {"slot", 1, "slot.2026-12-15_17-42-09"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SlotBackups::backupName(c.slot, SampleTime, c.sequence), c.name);
    }
    EXPECT_EQ(backupsFolderIn("/home/u/.local/share/Quillstead/Velmorra"),
              fs::path("/home/u/.local/share/Quillstead/Velmorra/savesEditorBackups"));
}

TEST_F(SlotBackupsTest, KeepsTheBytesUnderUniqueNamesNewestFirst)
{
    Names made;
    for (const char* content : {"first", "second", "third"})
    {
        writeBytes(slotFile, content);
        const fs::path backup = backups.keep(slotFile);
        EXPECT_EQ(backup.parent_path(), backups.folder());
        EXPECT_EQ(readBytes(backup), content);
        made.insert(made.begin(), backup.filename().string());
    }
    const std::vector<SlotBackup> listed = backups.list("gameInProgress.save");
    EXPECT_EQ(namesOf(listed), made);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(readBytes(listed.front().path), "third");
    // Three backups in at most a few seconds: distinct names, same slot prefix.
    for (const std::string& name : made)
    {
        EXPECT_EQ(name.rfind("gameInProgress.20", 0), 0u) << name;
    }
    // Nothing half-written is left in the folder.
    EXPECT_EQ(folderEntries(backups.folder()).size(), 3u);
}

TEST_F(SlotBackupsTest, EqualBytesAreNotKeptTwice)
{
    writeBytes(slotFile, "same");
    const fs::path first = backups.keep(slotFile);
    const fs::path second = backups.keep(slotFile);
    EXPECT_EQ(first, second);
    EXPECT_EQ(backups.list("gameInProgress.save").size(), 1u);

    // Only the newest counts: going back to older bytes is a new backup.
    writeBytes(slotFile, "other");
    backups.keep(slotFile);
    writeBytes(slotFile, "same");
    backups.keep(slotFile);
    EXPECT_EQ(backups.list("gameInProgress.save").size(), 3u);
}

TEST_F(SlotBackupsTest, KeepsOnlyTheTwentyNewestPerSlot)
{
    const fs::path otherSlot = folder / "newGame.save";
    writeBytes(otherSlot, "other slot");
    backups.keep(otherSlot);
    for (int i = 0; i < 25; ++i)
    {
        writeBytes(slotFile, "version " + std::to_string(i));
        backups.keep(slotFile);
    }
    const std::vector<SlotBackup> listed = backups.list("gameInProgress.save");
    ASSERT_EQ(listed.size(), BackupsKeptPerSlot);
    for (std::size_t i = 0; i < listed.size(); ++i)
    {
        EXPECT_EQ(readBytes(listed[i].path), "version " + std::to_string(24 - i));
    }
    // Another slot's backups are not counted with them.
    EXPECT_EQ(backups.list("newGame.save").size(), 1u);
}

TEST_F(SlotBackupsTest, ListsOnlyTheBackupsOfThatSlot)
{
    fs::create_directories(backups.folder());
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
        ".incomplete-abcdef",
    };
    for (const std::string& name : foreign)
    {
        writeBytes(backups.folder() / name, "x");
    }
    const Names own = {
        "gameInProgress.2026-12-15_17-42-09-10.save", "gameInProgress.2026-12-15_17-42-09-2.save",
        "gameInProgress.2026-12-15_17-42-09.save", "gameInProgress.2025-01-31_23-59-59.save"};
    for (const std::string& name : own)
    {
        writeBytes(backups.folder() / name, "x");
    }
    fs::create_directory(backups.folder() / "gameInProgress.2027-01-01_00-00-00.save");

    EXPECT_EQ(namesOf(backups.list("gameInProgress.save")), own);
    EXPECT_TRUE(SlotBackups(folder / "missing").list("gameInProgress.save").empty());
}

TEST_F(SlotBackupsTest, BackupIsReadableByWhoeverCouldReadTheSlot)
{
    for (const mode_t mode : {0600, 0644, 0640})
    {
        SCOPED_TRACE(mode);
        writeBytes(slotFile, "mode " + std::to_string(mode));
        ASSERT_EQ(::chmod(slotFile.c_str(), mode), 0);
        EXPECT_EQ(permissionsOf(backups.keep(slotFile)), mode);
    }
}

// The folders are made owner-only whatever the umask, as the editor makes
// its preference folder, so that nobody else can list or read the backups.
TEST_F(SlotBackupsTest, FoldersItMakesAreOwnerOnly)
{
    writeBytes(slotFile, "private");
    const mode_t formerMask = ::umask(022);
    const SlotBackups deep(folder / "data" / "maker" / BackupsDirectory);
    deep.keep(slotFile);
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
        const fs::path backup = backups.keep(slotFile);
        struct stat status;
        ASSERT_EQ(::stat(backup.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.backupMode) << "group " << status.st_gid;
    }
}

// Only what this program certainly made is removed from the backups
// folder: a half-written backup of its own, an hour old.
TEST_F(SlotBackupsTest, RemovesOnlyItsOwnOldLeftovers)
{
    fs::create_directories(backups.folder());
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
    for (const auto& c : cases)
    {
        writeBytes(backups.folder() / c.name, "user's own");
        if (c.old)
        {
            fs::last_write_time(backups.folder() / c.name, old);
        }
    }
    writeBytes(slotFile, "slot");
    const fs::path backup = backups.keep(slotFile);
    for (const auto& c : cases)
    {
        const fs::path leftover = backup.parent_path() / c.name;
        EXPECT_EQ(fs::exists(backups.folder() / c.name) || fs::exists(leftover), !c.removed)
            << c.name;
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
        SlotBackups(blocked / BackupsDirectory).keep(slotFile);
        ADD_FAILURE() << "no error";
    }
    catch (const BackupError& error)
    {
        EXPECT_NE(std::string(error.what()).find(blocked.string()), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(backups.keep(folder / "missing.save"), BackupError);
    EXPECT_THROW(backups.keep(folder.path()), BackupError);
    EXPECT_TRUE(backups.list("gameInProgress.save").empty());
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
    const fs::path backup = writeSlotFileWithBackup(slot, target, backups);
    EXPECT_EQ(readBytes(backup), "former bytes");
    EXPECT_EQ(readBytes(target), bytesOfSlot(slot));
    EXPECT_EQ(folderEntries(folder.path()), (Names{"prefs", "slot.save"}));

    // A new file replaces nothing: no backup, no folder made for it.
    const fs::path fresh = folder / "fresh.save";
    EXPECT_EQ(writeSlotFileWithBackup(slot, fresh, SlotBackups(folder / "unused")), fs::path());
    EXPECT_FALSE(fs::exists(folder / "unused"));
}

TEST_F(BackedUpWritingTest, ALinkIsBackedUpUnderItsOwnName)
{
    const fs::path real = folder / "real.save";
    writeBytes(real, "linked former");
    fs::create_symlink(real, target);
    const fs::path backup = writeSlotFileWithBackup(slot, target, backups);
    EXPECT_EQ(readBytes(backup), "linked former");
    EXPECT_EQ(backup.filename().string().rfind("slot.", 0), 0u) << backup;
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

TEST_F(BackedUpWritingTest, SuccessLineThenTheBackupLine)
{
    writeBytes(target, "former bytes");
    EXPECT_TRUE(saveGameSlot(*log, slot, target.string(), backups));
    const std::vector<SlotBackup> kept = backups.list("slot.save");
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
