// Backups from the command line: every write of a slot keeps the file it
// replaces, `backups` lists them newest first, `restore` puts one back and
// keeps the replaced state too.
#include "programRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
const std::string NewGame = std::string(SLOT_SAMPLES_DIR) + "/newGame.save";

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find('\n', start);
        result.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return result;
}

class SlotToolBackups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(NewGame, slot);
        environment = {"XDG_DATA_HOME=" + (folder / "data").string()};
    }

    ProgramRun run(const std::vector<std::string>& arguments)
    {
        return runSlotTool(arguments, "", {}, environment);
    }

    const std::filesystem::path backupsFolder() const
    {
        return folder / "data/Quillstead/Velmorra/savesEditorBackups";
    }

    TempFolder folder;
    std::filesystem::path slot = folder / "slot1.save";
    std::vector<std::string> environment;
};

TEST_F(SlotToolBackups, SetKeepsTheFormerFileAndBackupsListsIt)
{
    const ProgramRun set = run({"set", slot.string(), "skillLevel=2"});
    ASSERT_EQ(set.status, 0) << set.err;

    const ProgramRun listed = run({"backups", slot.string()});
    EXPECT_EQ(listed.status, 0);
    const std::vector<std::string> backups = lines(listed.out);
    ASSERT_EQ(backups.size(), 1u) << listed.out;
    EXPECT_EQ(std::filesystem::path(backups[0]).parent_path(), backupsFolder());
    EXPECT_EQ(fileBytes(backups[0]), fileBytes(NewGame));
    EXPECT_EQ(set.err, "velmorra-slot: set: the former '" + slot.string() + "' was kept as '" +
                           backups[0] + "'\n");

    // A new file replaces nothing, so nothing is kept.
    const std::filesystem::path other = folder / "other.save";
    const ProgramRun fresh = runSlotTool({"import", "-", "-o", other.string()},
                                         runSlotTool({"export", NewGame}).out, {}, environment);
    EXPECT_EQ(fresh.status, 0);
    EXPECT_EQ(fresh.err, "");
    EXPECT_EQ(run({"backups", other.string()}).out, "");
}

// What the safe save could not keep as it was reaches the user, as in the
// editor: a slot with a second name is written in place, so both names see it.
TEST_F(SlotToolBackups, SaysWhenASlotWithSeveralNamesIsWrittenInPlace)
{
    const std::filesystem::path second = folder / "second name.save";
    std::filesystem::create_hard_link(slot, second);

    const ProgramRun set = run({"set", slot.string(), "skillLevel=2"});
    ASSERT_EQ(set.status, 0) << set.err;
    const std::vector<std::string> messages = lines(set.err);
    ASSERT_EQ(messages.size(), 2u) << set.err;
    EXPECT_EQ(messages[1], "velmorra-slot: set: note: '" + slot.string() +
                               "' has 2 names (hard links): it was written in place, so every "
                               "name holds the new slot");
    EXPECT_EQ(fileBytes(second), fileBytes(slot));
    EXPECT_NE(fileBytes(second), fileBytes(NewGame));
}

TEST_F(SlotToolBackups, KeepsTheTwentyNewestNewestFirst)
{
    for (int value = 1; value <= 25; ++value)
    {
        ASSERT_EQ(run({"set", slot.string(), "objectValue3=" + std::to_string(value)}).status, 0);
    }
    const std::vector<std::string> backups = lines(run({"backups", slot.string()}).out);
    ASSERT_EQ(backups.size(), 20u);
    // The newest holds the state before the last set, the oldest kept one
    // the state before the sixth.
    const ProgramRun newest = run({"diff", backups.front(), slot.string()});
    EXPECT_EQ(newest.out, "objectValue3: 24 -> 25\n");
    const ProgramRun oldest = run({"diff", backups.back(), slot.string()});
    EXPECT_EQ(oldest.out, "objectValue3: 5 -> 25\n");
}

TEST_F(SlotToolBackups, RestorePutsTheNewestBackBackingUpTheCurrentFile)
{
    ASSERT_EQ(run({"set", slot.string(), "skillLevel=2"}).status, 0);
    const std::string edited = fileBytes(slot);

    const ProgramRun restored = run({"restore", slot.string()});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(fileBytes(slot), fileBytes(NewGame));
    const std::vector<std::string> backups = lines(run({"backups", slot.string()}).out);
    ASSERT_EQ(backups.size(), 2u);
    // The state the restore replaced is itself kept, so the restore can be undone.
    EXPECT_EQ(fileBytes(backups.front()), edited);
    EXPECT_NE(restored.err.find("was kept as '" + backups.front() + "'"), std::string::npos)
        << restored.err;

    // Undo it by name, as `backups` lists the files.
    const std::string name = std::filesystem::path(backups.front()).filename().string();
    ASSERT_EQ(run({"restore", slot.string(), name}).status, 0);
    EXPECT_EQ(fileBytes(slot), edited);
}

// Run before the editor ever ran, velmorra-slot makes the preference
// folders as the editor does: owner-only, so no one else reads the backups.
TEST_F(SlotToolBackups, MakesThePreferenceFoldersOwnerOnly)
{
    const ProgramRun set = run({"set", slot.string(), "skillLevel=2"});
    ASSERT_EQ(set.status, 0) << set.err;
    for (const std::filesystem::path& level :
         {folder / "data", folder / "data/Quillstead", folder / "data/Quillstead/Velmorra",
          backupsFolder()})
    {
        struct stat status;
        ASSERT_EQ(::stat(level.c_str(), &status), 0) << level;
        EXPECT_EQ(status.st_mode & 07777, 0700u) << level;
    }
}

// A name without a slash is a backup, even when the working folder holds a
// file of that name; a path is that file.
TEST_F(SlotToolBackups, RestoreTakesABareNameAsABackupAndAPathAsAPath)
{
    ASSERT_EQ(run({"set", slot.string(), "skillLevel=2"}).status, 0);
    const std::string backup = lines(run({"backups", slot.string()}).out).at(0);
    const std::string name = std::filesystem::path(backup).filename().string();
    const std::filesystem::path working = folder / "working";
    std::filesystem::create_directory(working);
    ASSERT_EQ(runSlotTool({"set", NewGame, "objectValue3=77", "-o", (working / name).string()}, "",
                          {}, environment)
                  .status,
              0);
    const struct
    {
        std::string argument;
        std::string expected;
    } cases[] = {
        {name, fileBytes(backup)},
        {"./" + name, fileBytes(working / name)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.argument);
        const ProgramRun restored =
            runSlotTool({"restore", slot.string(), c.argument}, "", working, environment);
        ASSERT_EQ(restored.status, 0) << restored.err;
        EXPECT_EQ(fileBytes(slot), c.expected);
    }
}

TEST_F(SlotToolBackups, BackupsFolderOptionAndFailures)
{
    const std::filesystem::path chosen = folder / "chosen";
    const ProgramRun set =
        run({"set", slot.string(), "skillLevel=2", "--backups", chosen.string()});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(lines(run({"--backups", chosen.string(), "backups", slot.string()}).out).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(backupsFolder()));

    // No backup to restore.
    const std::filesystem::path lone = folder / "lone.save";
    std::filesystem::copy_file(NewGame, lone);
    const ProgramRun none = run({"restore", lone.string()});
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(none.err, "velmorra-slot: restore: no backup of 'lone.save' in '" +
                            backupsFolder().string() + "'\n");
    const ProgramRun listed = run({"backups", lone.string()});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "");
    EXPECT_NE(listed.err.find("no backup of 'lone.save'"), std::string::npos);

    // A backup that is not a valid slot replaces nothing.
    writeFile(folder / "damaged.save", "VLMS");
    const ProgramRun damaged = run({"restore", lone.string(), (folder / "damaged.save").string()});
    EXPECT_EQ(damaged.status, 3);
    EXPECT_NE(damaged.err.find("is not a valid slot"), std::string::npos) << damaged.err;
    EXPECT_EQ(fileBytes(lone), fileBytes(NewGame));

    // A backups folder that cannot be made: nothing is replaced.
    writeFile(folder / "blocker", "");
    const std::string before = fileBytes(slot);
    const ProgramRun blocked =
        run({"set", slot.string(), "skillLevel=0", "--backups", (folder / "blocker/sub").string()});
    EXPECT_EQ(blocked.status, 3);
    EXPECT_NE(blocked.err.find("nothing was written"), std::string::npos) << blocked.err;
    EXPECT_EQ(fileBytes(slot), before);

    // Neither XDG_DATA_HOME nor HOME usable: the commands that need the
    // folder say so; the others work.
    const std::vector<std::string> homeless = {"XDG_DATA_HOME=", "HOME="};
    const ProgramRun lost = runSlotTool({"set", slot.string(), "skillLevel=0"}, "", {}, homeless);
    EXPECT_EQ(lost.status, 3);
    EXPECT_NE(lost.err.find("cannot find the preference folder"), std::string::npos) << lost.err;
    EXPECT_EQ(runSlotTool({"check", slot.string()}, "", {}, homeless).status, 0);
}
} // namespace
