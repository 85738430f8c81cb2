// Backups from the command line: every write of a slot keeps the file it
// replaces, `backups` lists them newest first, `restore` puts one back and
// keeps the replaced state too.
#include "programRun.h"

#include "slotJson/slotJson.h"

#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The paths of `backups` lines: "local time<TAB>source<TAB>path".
std::vector<std::string> backupPaths(const std::string& text)
{
    std::vector<std::string> paths;
    for (const std::string& line : lines(text))
    {
        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        paths.push_back(second == std::string::npos ? "(not a backups line) " + line
                                                    : line.substr(second + 1));
    }
    return paths;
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
    const std::vector<std::string> backups = backupPaths(listed.out);
    ASSERT_EQ(backups.size(), 1u) << listed.out;
    EXPECT_EQ(std::filesystem::path(backups[0]).parent_path().parent_path(), backupsFolder());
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

// `backups` shows each backup's moment in the local zone with its offset,
// what made it, and its path; the JSON keeps the moment in ISO 8601 with the
// offset. The names stay in UTC.
TEST_F(SlotToolBackups, ListsLocalTimesAndWhatMadeEachBackup)
{
    ASSERT_EQ(run({"set", slot.string(), "skillLevel=2"}).status, 0);
    ASSERT_EQ(run({"restore", slot.string()}).status, 0);
    environment.push_back("TZ=<+0530>-5:30");
    const std::vector<std::string> listed = lines(run({"backups", slot.string()}).out);
    ASSERT_EQ(listed.size(), 2u);
    const ProgramRun json = run({"backups", "--json", slot.string()});
    ASSERT_EQ(json.status, 0) << json.err;
    const slotJson::Json document = slotJson::Json::parse(json.out);
    const char* const sources[] = {"restore", "velmorra-slot"};
    for (std::size_t i = 0; i < listed.size(); ++i)
    {
        SCOPED_TRACE(listed[i]);
        const slotJson::Json& backup = document.at("backups").at(i);
        const std::string name = backup.at("name").get<std::string>();
        // The name's UTC moment, five and a half hours on.
        std::tm parts{};
        ASSERT_NE(::strptime(name.c_str(), "%Y-%m-%d_%H-%M-%S", &parts), nullptr) << name;
        constexpr std::time_t Offset = std::time_t{5} * 3600 + std::time_t{30} * 60;
        const std::time_t when = ::timegm(&parts) + Offset;
        std::tm local{};
        ::gmtime_r(&when, &local);
        char expected[64];
        std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S +05:30", &local);
        EXPECT_EQ(listed[i], std::string(expected) + "\t" + sources[i] + "\t" +
                                 backup.at("path").get<std::string>());
        std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%S+05:30", &local);
        EXPECT_EQ(backup.at("time"), expected);
        EXPECT_EQ(backup.at("source"), sources[i]);
    }
}

// Backups are history: no command writes over one or into a backups folder
// (exit 2, the reason, and for a slot's backup the restore that puts it
// back); the backups stay byte for byte, and nothing new appears there.
TEST_F(SlotToolBackups, NoCommandWritesIntoABackupsFolder)
{
    ASSERT_EQ(run({"set", slot.string(), "skillLevel=2"}).status, 0);
    const std::string backup = backupPaths(run({"backups", slot.string()}).out).at(0);
    const std::filesystem::path own = std::filesystem::path(backup).parent_path();
    const std::string json = runSlotTool({"export", NewGame}).out;
    const std::filesystem::path chosen = folder / "chosen";
    ASSERT_EQ(run({"--backups", chosen.string(), "set", slot.string(), "skillLevel=1"}).status, 0);
    const std::string restoreHint =
        "restore it into its slot with 'velmorra-slot restore '" + slot.string() + "' '";
    const struct
    {
        std::vector<std::string> arguments;
        std::string input;
        std::string said;
    } cases[] = {
        {{"set", backup, "skillLevel=0"}, "", restoreHint},
        {{"set", slot.string(), "skillLevel=0", "-o", backup}, "", restoreHint},
        {{"set", slot.string(), "skillLevel=0", "-o", (own / "new.save").string()},
         "",
         restoreHint},
        {{"set", slot.string(), "skillLevel=0", "-o", (backupsFolder() / "flat.save").string()},
         "",
         "write the slot itself"},
        {{"import", "-", "-o", backup}, json, restoreHint},
        {{"restore", backup}, "", restoreHint},
        {{"--backups", chosen.string(), "set", slot.string(), "skillLevel=0", "-o",
          (chosen / "x.save").string()},
         "",
         "lies in a backups folder"},
    };
    const std::string before = fileBytes(backup);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments.back());
        const ProgramRun refused = runSlotTool(c.arguments, c.input, {}, environment);
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(
            refused.err.find("lies in a backups folder, whose backups are never written over"),
            std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    }
    EXPECT_EQ(fileBytes(backup), before);
    EXPECT_FALSE(std::filesystem::exists(own / "new.save"));
    EXPECT_FALSE(std::filesystem::exists(backupsFolder() / "flat.save"));
    EXPECT_FALSE(std::filesystem::exists(chosen / "x.save"));
    EXPECT_EQ(backupPaths(run({"backups", slot.string()}).out).size(), 1u);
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
    const std::vector<std::string> backups = backupPaths(run({"backups", slot.string()}).out);
    ASSERT_EQ(backups.size(), 20u);
    // The newest holds the state before the last set, the oldest kept one
    // the state before the sixth. Compared where no page texts are found,
    // so that members are named by their keys alone.
    const ProgramRun newest =
        runSlotTool({"diff", backups.front(), slot.string()}, "", folder.path());
    EXPECT_EQ(newest.out, "objectValue3: 24 -> 25\n");
    const ProgramRun oldest =
        runSlotTool({"diff", backups.back(), slot.string()}, "", folder.path());
    EXPECT_EQ(oldest.out, "objectValue3: 5 -> 25\n");
}

TEST_F(SlotToolBackups, RestorePutsTheNewestBackBackingUpTheCurrentFile)
{
    ASSERT_EQ(run({"set", slot.string(), "skillLevel=2"}).status, 0);
    const std::string edited = fileBytes(slot);

    const ProgramRun restored = run({"restore", slot.string()});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(fileBytes(slot), fileBytes(NewGame));
    const std::vector<std::string> backups = backupPaths(run({"backups", slot.string()}).out);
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

// `history` lists the slot file, then every backup newest first, each with
// what made it, its size and the fields it changed against the version before
// it, under the pages' labels; the JSON has the same and each change apart.
TEST_F(SlotToolBackups, HistoryListsEachVersionWithWhatItChanged)
{
    const std::string texts = std::string(SAVES_EDITOR_SOURCE_DIR) + "/data/savesEditor";
    ASSERT_EQ(run({"set", slot.string(), "skillLevel=2", "objectValue1=950"}).status, 0);
    ASSERT_EQ(run({"set", slot.string(), "objectValue3=7"}).status, 0);
    ASSERT_EQ(run({"restore", slot.string()}).status, 0);
    const ProgramRun listed = run({"history", "--texts", texts, slot.string()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.err, "");
    const std::vector<std::string> backups = backupPaths(run({"backups", slot.string()}).out);
    ASSERT_EQ(backups.size(), 3u);

    const std::string size = std::to_string(std::filesystem::file_size(slot));
    const struct
    {
        const char* source;
        std::string path;
        const char* summary;
    } expected[] = {
        {"current", slot.string(), "Coins 7 \u2192 0"},
        {"restore", backups[0], "Coins 0 \u2192 7"},
        {"velmorra-slot", backups[1], "Skill level 1 \u2192 2, Score 0 \u2192 950"},
        {"velmorra-slot", backups[2], "first version kept"},
    };
    const std::vector<std::string> rows = lines(listed.out);
    const ProgramRun json = run({"history", "--json", "--texts", texts, slot.string()});
    ASSERT_EQ(json.status, 0) << json.err;
    const slotJson::Json versions = slotJson::Json::parse(json.out).at("versions");
    ASSERT_EQ(rows.size(), std::size(expected)) << listed.out;
    ASSERT_EQ(versions.size(), std::size(expected)) << json.out;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(rows[i]);
        const std::string fields = std::string("\t") + expected[i].source + "\t" + size + "\t" +
                                   expected[i].summary + "\t" + expected[i].path;
        ASSERT_GT(rows[i].size(), fields.size());
        EXPECT_EQ(rows[i].substr(rows[i].size() - fields.size()), fields);
        EXPECT_EQ(versions[i].at("source"), expected[i].source);
        EXPECT_EQ(versions[i].at("path"), expected[i].path);
        EXPECT_EQ(versions[i].at("summary"), expected[i].summary);
        EXPECT_EQ(versions[i].at("current"), i == 0);
        EXPECT_EQ(versions[i].at("slot"), true);
    }
    EXPECT_EQ(versions[2].at("changes"),
              slotJson::Json::parse(R"([{"label": "Skill level", "before": "1", "after": "2"},
                                        {"label": "Score", "before": "0", "after": "950"}])"));

    // A slot with neither file nor backups has an empty history, and says so.
    const std::filesystem::path none = folder / "none.save";
    const ProgramRun empty = run({"history", none.string()});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err.find("history: no version of '" + none.string() + "'"), std::string::npos)
        << empty.err;
}

// Two slots of one name in two folders keep two histories: neither lists
// nor restores the other's backups, and a folder reached through a link is
// the same slot.
TEST_F(SlotToolBackups, SlotsOfOneNameInTwoFoldersKeepTheirOwnBackups)
{
    const std::filesystem::path cli = folder / "cli" / "gameInProgress.save";
    const std::filesystem::path other = folder / "other" / "gameInProgress.save";
    for (const auto& file : {cli, other})
    {
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(NewGame, file);
    }
    std::filesystem::create_directory_symlink(folder / "cli", folder / "linked");
    ASSERT_EQ(run({"set", cli.string(), "objectValue3=1"}).status, 0);
    ASSERT_EQ(run({"set", cli.string(), "objectValue3=2"}).status, 0);
    ASSERT_EQ(
        run({"set", (folder / "linked/gameInProgress.save").string(), "objectValue3=3"}).status, 0);
    const std::string otherBefore = fileBytes(other);

    EXPECT_EQ(backupPaths(run({"backups", cli.string()}).out).size(), 3u);
    const ProgramRun listed = run({"backups", other.string()});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "");

    const ProgramRun restored = run({"restore", other.string()});
    EXPECT_EQ(restored.status, 3);
    EXPECT_NE(restored.err.find("no backup of '" + other.string() + "'"), std::string::npos)
        << restored.err;
    EXPECT_EQ(fileBytes(other), otherBefore);

    // The other slot's first save starts its own history.
    ASSERT_EQ(run({"set", other.string(), "objectValue3=9"}).status, 0);
    const std::vector<std::string> own = backupPaths(run({"backups", other.string()}).out);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(fileBytes(own[0]), otherBefore);
    ASSERT_EQ(run({"restore", other.string()}).status, 0);
    EXPECT_EQ(fileBytes(other), otherBefore);
}

// Backups from before slots had folders of their own are listed last, with
// a note, and restored only when named, with a note again.
TEST_F(SlotToolBackups, BackupsOfAnUnknownFolderAreRestoredOnlyWhenNamed)
{
    const std::string earlierName = "slot1.2025-01-31_23-59-59.save";
    std::filesystem::create_directories(backupsFolder());
    // Made as an earlier version made it: velmorra-slot writes no file there.
    const std::filesystem::path made = folder / "made.save";
    ASSERT_EQ(
        runSlotTool({"set", NewGame, "objectValue3=5", "-o", made.string()}, "", {}, environment)
            .status,
        0);
    std::filesystem::copy_file(made, backupsFolder() / earlierName);
    const std::string earlier = fileBytes(backupsFolder() / earlierName);
    const std::string note = "note: the last 1 were kept before backups recorded their slot's "
                             "folder: they are of a slot named 'slot1.save', maybe in another "
                             "folder\n";

    ProgramRun listed = run({"backups", slot.string()});
    EXPECT_EQ(backupPaths(listed.out),
              std::vector<std::string>{(backupsFolder() / earlierName).string()});
    EXPECT_NE(listed.err.find(note), std::string::npos) << listed.err;

    const ProgramRun unnamed = run({"restore", slot.string()});
    EXPECT_EQ(unnamed.status, 3);
    EXPECT_NE(unnamed.err.find("1 of a slot of that name from an unknown folder are listed by "
                               "'velmorra-slot backups': name one to restore it"),
              std::string::npos)
        << unnamed.err;
    EXPECT_EQ(fileBytes(slot), fileBytes(NewGame));

    const ProgramRun named = run({"restore", slot.string(), earlierName});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(fileBytes(slot), earlier);
    EXPECT_NE(named.err.find("note: '" + (backupsFolder() / earlierName).string() +
                             "' was kept before backups recorded their slot's folder"),
              std::string::npos)
        << named.err;

    // The slot's own backup (of the state the restore replaced) comes first.
    listed = run({"backups", slot.string()});
    const std::vector<std::string> all = backupPaths(listed.out);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(fileBytes(all[0]), fileBytes(NewGame));
    EXPECT_EQ(all[1], (backupsFolder() / earlierName).string());
    EXPECT_NE(listed.err.find(note), std::string::npos) << listed.err;
    // A name that is none of the slot's backups restores nothing.
    const ProgramRun unknown = run({"restore", slot.string(), "other.save"});
    EXPECT_EQ(unknown.status, 3);
    EXPECT_NE(unknown.err.find("no backup named 'other.save'"), std::string::npos) << unknown.err;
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
    const std::string backup = backupPaths(run({"backups", slot.string()}).out).at(0);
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
    EXPECT_EQ(none.err, "velmorra-slot: restore: no backup of '" + lone.string() + "' in '" +
                            backupsFolder().string() + "'\n");
    const ProgramRun listed = run({"backups", lone.string()});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "");
    EXPECT_NE(listed.err.find("no backup of '" + lone.string() + "'"), std::string::npos);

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
}

// Without HOME and XDG_DATA_HOME the editor takes its home from the user
// database; velmorra-slot looks in that same folder, and only looking
// creates nothing there. (A user the database does not know is covered by
// homeless.sh.)
TEST_F(SlotToolBackups, WithoutHomeLooksWhereTheEditorDoes)
{
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
    {
        GTEST_SKIP() << "this user has no home in the user database";
    }
    const std::filesystem::path share = std::filesystem::path(entry->pw_dir) / ".local/share";
    const bool makerFolderExisted = std::filesystem::exists(share / "Quillstead");
    const std::filesystem::path expected = share / "Quillstead/Velmorra/savesEditorBackups";

    for (const std::vector<std::string>& unusable :
         {std::vector<std::string>{"HOME", "XDG_DATA_HOME"},
          std::vector<std::string>{"HOME=", "XDG_DATA_HOME=relative"}})
    {
        SCOPED_TRACE(unusable[0] + " " + unusable[1]);
        const ProgramRun listed = runSlotTool({"backups", slot.string()}, "", {}, unusable);
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_EQ(listed.out, "");
        EXPECT_EQ(listed.err, "velmorra-slot: backups: no backup of '" + slot.string() + "' in '" +
                                  expected.string() + "'\n");
        EXPECT_EQ(std::filesystem::exists(share / "Quillstead"), makerFolderExisted);
    }
}
} // namespace
