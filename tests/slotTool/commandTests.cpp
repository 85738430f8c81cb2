// velmorra-slot run as a process: each command's output, exit code and
// messages.
#include "programRun.h"

#include <gtest/gtest.h>

namespace
{
// SLOT_SAMPLES_DIR comes from the build; the round-trip test below runs over every entry of this
// folder, so each file in it must be a slot that exports and imports back unchanged.
const std::filesystem::path Samples = SLOT_SAMPLES_DIR;
const std::string InProgress = (Samples / "gameInProgress.save").string();
const std::string NewGame = (Samples / "newGame.save").string();

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Help and version exit 0 with their text on standard output; every usage error exits 2, prints
// nothing on standard output and something on standard error.
TEST(SlotToolProgram, HelpVersionAndUsageErrors)
{
    const ProgramRun version = runSlotTool({"--version"});
    EXPECT_EQ(version.status, 0);
    // SLOT_TOOL_VERSION is a string literal from the build joined to its neighbours by literal
    // concatenation, so the version line must match it exactly.
    EXPECT_EQ(version.out, "velmorra-slot " SLOT_TOOL_VERSION "\n");

    // Each command's own help goes to standard output only and names the command after the program
    // name.
    for (const char* command : {"show", "export", "import", "set", "check", "diff"})
    {
        SCOPED_TRACE(command);
        const ProgramRun help = runSlotTool({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(contains(help.out, std::string("velmorra-slot ") + command)) << help.out;
        EXPECT_EQ(help.err, "");
    }
    const ProgramRun help = runSlotTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, "Exit codes"));

    // Each line is wrong in its own way: no command, an unknown command, show without a file, an
    // unknown option, import given only its input, diff with one file, set with no assignment.
    const std::vector<std::vector<std::string>> wrongLines = {
        {},
        {"frobnicate"},
        {"show"},
        {"show", InProgress, "--colour"},
        {"import", "slot.json"},
        {"diff", InProgress},
        {"set", InProgress},
    };
    for (const auto& arguments : wrongLines)
    {
        const ProgramRun run = runSlotTool(arguments);
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

TEST(SlotToolProgram, ShowUsesThePageLabelsWhenFoundAndMemberNamesOtherwise)
{
    // With the page texts found through VELMORRA_SLOT_TEXTS, a member shows its label followed by
    // its key in parentheses, and a counter its index.
    const ProgramRun labelled = runSlotTool(
        {"show", InProgress}, "", {},
        {"VELMORRA_SLOT_TEXTS=" + std::string(SAVES_EDITOR_SOURCE_DIR) + "/data/savesEditor"});
    EXPECT_EQ(labelled.status, 0);
    EXPECT_TRUE(contains(labelled.out, "Skill level (skillLevel)              2\n"))
        << labelled.out;
    EXPECT_TRUE(contains(labelled.out, "Laser racket (bagBonuses[5])          3\n"));
    EXPECT_TRUE(contains(labelled.out,
                         "Score and coins (scoreAndCoinsInfos)  \"Score: 48210 - Coins: 375\"\n"));
    // The editor has no row for it, so it keeps its name alone.
    EXPECT_TRUE(contains(labelled.out, "leadingValue                          1\n"));

    // Run from an empty folder, where no page texts are found, so every member shows by its key
    // alone, in slot order.
    const TempFolder elsewhere;
    const ProgramRun bare = runSlotTool({"show", InProgress}, "", elsewhere.path());
    EXPECT_EQ(bare.status, 0);
    // The value column begins two spaces after the longest name: scoreAndCoinsInfos has 18
    // characters, so values start at column 20 and leadingValue, 12 long, is padded with 8 spaces.
    EXPECT_EQ(bare.out, "leadingValue        1\n"
                        "campaignType        1\n"
                        "skillLevel          2\n"
                        "objectValue3        375\n"
                        "objectValue4        1.75\n"
                        "racketSize          2\n"
                        "objectValue6        7\n"
                        "objectValue7        2\n"
                        "rimCount            1\n"
                        "objectValue1        48210\n"
                        "bagBonuses[0]       2\n"
                        "bagBonuses[1]       0\n"
                        "bagBonuses[2]       1\n"
                        "bagBonuses[3]       4\n"
                        "bagBonuses[4]       0\n"
                        "bagBonuses[5]       3\n"
                        "campaignInfos       \"Campaign without shop - 2026-11-28 21:14\"\n"
                        "scoreAndCoinsInfos  \"Score: 48210 - Coins: 375\"\n");
}

TEST(SlotToolProgram, ExportThenImportGivesTheSameBytesForEverySample)
{
    const TempFolder folder;
    // For each sample the JSON export must import back to identical bytes, once through standard
    // input and output and again through files.
    for (const auto& entry : std::filesystem::directory_iterator(Samples))
    {
        SCOPED_TRACE(entry.path().string());
        const ProgramRun exported = runSlotTool({"export", entry.path().string()});
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.err, "");
        const std::filesystem::path copy = folder / entry.path().filename();
        // '-' reads the JSON from standard input, here the export's output; the slot goes to the
        // -o file and nothing is printed.
        const ProgramRun imported = runSlotTool({"import", "-", "-o", copy.string()}, exported.out);
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out, "");
        EXPECT_EQ(fileBytes(copy), fileBytes(entry.path()));

        // The same through files.
        const std::filesystem::path json = folder / "slot.json";
        // -o and --output both name the output file, and the exported file must equal what export
        // printed.
        ASSERT_EQ(runSlotTool({"export", entry.path().string(), "-o", json.string()}).status, 0);
        EXPECT_EQ(fileBytes(json), exported.out);
        ASSERT_EQ(runSlotTool({"import", json.string(), "--output", copy.string()}).status, 0);
        EXPECT_EQ(fileBytes(copy), fileBytes(entry.path()));
    }
}

TEST(SlotToolProgram, ExportKeepsTheMemberNamesAndExactValues)
{
    // Export names members by their keys and prints each value unchanged, the real member keeping
    // its fraction and the text its exact characters.
    const ProgramRun run = runSlotTool({"export", InProgress});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(contains(run.out, "\"objectValue1\": 48210,\n"));
    EXPECT_TRUE(contains(run.out, "\"objectValue4\": 1.75,\n"));
    EXPECT_TRUE(
        contains(run.out, "\"campaignInfos\": \"Campaign without shop - 2026-11-28 21:14\""));
}

TEST(SlotToolProgram, ReadFailuresNameTheFileAndExitWithThree)
{
    // Any file that cannot be opened, read as a slot or written makes the command exit 3 with
    // nothing on standard output.
    const TempFolder folder;
    // A valid slot cut to its first 50 bytes serves as the damaged file.
    writeFile(folder / "damaged.save", fileBytes(InProgress).substr(0, 50));
    struct Case
    {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string damaged = (folder / "damaged.save").string();
    const std::string missing = (folder / "missing.save").string();
    const Case cases[] = {
        {{"show", missing}, "velmorra-slot: show: '" + missing + "': cannot open: No such file"},
        {{"export", damaged}, "velmorra-slot: export: '" + damaged + "' is not a valid slot: "},
        {{"diff", InProgress, folder.path().string()},
         "velmorra-slot: diff: '" + folder.path().string() + "': is a directory"},
        {{"set", missing, "skillLevel=1"}, "velmorra-slot: set: '" + missing + "': cannot open"},
        {{"import", missing, "-o", damaged},
         "velmorra-slot: import: '" + missing + "': cannot open: No such file"},
        {{"export", InProgress, "-o", (folder / "no/such/folder.json").string()},
         "velmorra-slot: export: "},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.message);
        const ProgramRun run = runSlotTool(test.arguments);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.out, "");
        // rfind from position 0 matches only at the start, so this checks that the error text
        // begins with the message; what follows it, such as the system's error wording, may vary.
        EXPECT_EQ(run.err.rfind(test.message, 0), 0u) << run.err;
    }
    // damaged.save was the -o target of the import whose input is missing; it keeps its bytes, so
    // a failed read writes nothing.
    EXPECT_EQ(fileBytes(damaged), fileBytes(InProgress).substr(0, 50));
}

TEST(SlotToolProgram, CheckAnswersPerFile)
{
    // check reports each file on its own line of standard output and goes on after a bad or
    // unreadable one; it exits 0 when all are ok, 1 when a slot fails its check, and 3 when a file
    // cannot be read.
    const TempFolder folder;
    const std::string bad = (folder / "bad.save").string();
    std::string bytes = fileBytes(NewGame);
    // Flipping the low bit of byte 20 keeps the size but breaks a checksum, so the file still
    // opens yet fails check.
    bytes[20] ^= 1;
    writeFile(bad, bytes);

    const ProgramRun good = runSlotTool({"check", NewGame, InProgress});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, NewGame + ": ok\n" + InProgress + ": ok\n");
    EXPECT_EQ(good.err, "");

    const ProgramRun mixed = runSlotTool({"check", NewGame, bad});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out.rfind(NewGame + ": ok\n" + bad +
                                  ": save data checksum mismatch at byte "
                                  "offset 129",
                              0),
              0u)
        << mixed.out;

    const std::string missing = (folder / "missing.save").string();
    // The bad file comes first, yet the status is 3: the unreadable file decides it over the
    // checksum failure, and the file after it is still checked.
    const ProgramRun unreadable = runSlotTool({"check", bad, missing, NewGame});
    EXPECT_EQ(unreadable.status, 3);
    EXPECT_TRUE(contains(unreadable.out, missing + ": cannot open: No such file or directory\n" +
                                             NewGame + ": ok\n"))
        << unreadable.out;
}

TEST(SlotToolProgram, DiffListsTheMembersThatDiffer)
{
    // diff prints nothing and exits 0 for matching slots, and one line per differing member with
    // exit 1 otherwise.
    const ProgramRun same = runSlotTool({"diff", InProgress, InProgress});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");

    const TempFolder folder;
    const std::string changed = (folder / "changed.save").string();
    // -o may stand before the assignments. A lone \xE9 is not valid UTF-8, so the text member then
    // holds bytes that diff prints as a byte list rather than a string.
    ASSERT_EQ(runSlotTool({"set", NewGame, "-o", changed, "bagBonuses[4]=9", "objectValue4=-0",
                           "campaignInfos=Caf\xE9"})
                  .status,
              0);
    // Run where no page texts are found: members are named by their keys.
    const ProgramRun run = runSlotTool({"diff", NewGame, changed}, "", folder.path());
    EXPECT_EQ(run.status, 1);
    // Lines follow the slot's member order, not the assignment order, and negative zero shows its
    // sign as -0.0.
    EXPECT_EQ(run.out, "objectValue4: 1.0 -> -0.0\n"
                       "bagBonuses[4]: 0 -> 9\n"
                       "campaignInfos: \"Campaign with shop\" -> {\"bytes\":[67,97,102,233]}\n");

    // Slots with different numbers of counters.
    const std::string json = runSlotTool({"export", NewGame}).out;
    const std::string fewer = (folder / "fewer.save").string();
    // The bagBonuses array of the export is replaced by one of five counters: the cut runs from
    // the key up to its closing bracket, which json.substr(end) keeps.
    const std::size_t start = json.find("\"bagBonuses\"");
    const std::size_t end = json.find(']', start);
    ASSERT_EQ(
        runSlotTool({"import", "-", "-o", fewer},
                    json.substr(0, start) + "\"bagBonuses\": [0, 0, 0, 0, 7" + json.substr(end))
            .status,
        0);
    const ProgramRun counters = runSlotTool({"diff", fewer, NewGame}, "", folder.path());
    EXPECT_EQ(counters.status, 1);
    // A counter that only the second slot has shows as (absent) on the first side.
    EXPECT_EQ(counters.out, "bagBonuses[4]: 7 -> 0\nbagBonuses[5]: (absent) -> 0\n");
}

TEST(SlotToolProgram, SetReadsWholeNumbersOfEachMembersType)
{
    const TempFolder folder;
    const std::filesystem::path slot = folder / "slot.save";
    std::filesystem::copy_file(NewGame, slot);
    // Each value is read as its member's type: a leading plus is accepted, rimCount and
    // leadingValue take negatives, the largest unsigned 32- and 64-bit values fit their members, a
    // real takes an exponent, and only the first '=' splits key from value, so the text becomes
    // 'a=b'.
    const ProgramRun run = runSlotTool(
        {"set", slot.string(), "skillLevel=2", "campaignType=+1", "rimCount=-1",
         "objectValue3=4294967295", "objectValue1=18446744073709551615", "objectValue4=1e3",
         "bagBonuses[5]=+12", "leadingValue=-5", "scoreAndCoinsInfos=a=b"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const ProgramRun exported = runSlotTool({"export", slot.string()});
    for (const char* expected :
         {"\"skillLevel\": 2,", "\"campaignType\": 1,", "\"rimCount\": -1,",
          "\"objectValue3\": 4294967295,", "\"objectValue1\": 18446744073709551615,",
          "\"objectValue4\": 1000.0,", "\"leadingValue\": -5,", "\"scoreAndCoinsInfos\": \"a=b\""})
    {
        EXPECT_TRUE(contains(exported.out, expected)) << expected;
    }
    // The last counter, bagBonuses[5], set from +12, closes the array after the 0 before it.
    EXPECT_TRUE(contains(exported.out, "0,\n    12\n  ]"));
}

TEST(SlotToolProgram, SetRefusesBadArgumentsAndChangesNothing)
{
    const TempFolder folder;
    const std::filesystem::path slot = folder / "slot.save";
    std::filesystem::copy_file(InProgress, slot);
    const std::filesystem::path other = folder / "other.save";
    struct Case
    {
        std::string assignment;
        // 2 for a wrong argument, 3 for a value its member cannot take.
        int status;
        std::string message;
    };
    // Blanks are not trimmed, 1e999 overflows a real, index 6 lies past the six counters of this
    // slot, and an array key needs an index.
    const Case cases[] = {
        {"skillLevel", 2, "'skillLevel' is not of the form key=value"},
        {"=3", 2, "'=3' is not of the form key=value"},
        {"skill=3", 2, "unknown key 'skill'"},
        {"skillLevel=seven", 3, "'skillLevel': 'seven' is not a whole number"},
        {"skillLevel=   ", 3, "'skillLevel': '   ' is not a whole number"},
        {"objectValue3=4294967296", 3, "'objectValue3': '4294967296' is out of range"},
        {"objectValue1=18446744073709551616", 3, "'objectValue1': '18446744073709551616' is out"},
        {"objectValue4=1e999", 3, "'objectValue4': '1e999' is out of range"},
        {"objectValue4=fast", 3, "'objectValue4': 'fast' is not a real number"},
        {"bagBonuses[6]=1", 2, "'bagBonuses[6]': no such counter"},
        {"bagBonuses[x]=1", 2, "'bagBonuses[x]': no such counter"},
        {"bagBonuses=1", 2, "'bagBonuses': give one counter by its index"},
        {"campaignInfos=" + std::string(4097, 'x'), 3, "'campaignInfos': 4097 bytes are more than"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.message);
        // A good assignment first: nothing is written when a later one fails.
        const ProgramRun run = runSlotTool(
            {"set", slot.string(), "skillLevel=0", test.assignment, "-o", other.string()});
        EXPECT_EQ(run.status, test.status);
        EXPECT_EQ(run.err.rfind("velmorra-slot: set: " + test.message, 0), 0u) << run.err;
        EXPECT_FALSE(std::filesystem::exists(other));
    }
    // After all cases the source slot is also untouched.
    EXPECT_EQ(fileBytes(slot), fileBytes(InProgress));
}

TEST(SlotToolProgram, SetWritesInPlaceOrIntoAnotherFile)
{
    const TempFolder folder;
    const std::filesystem::path slot = folder / "slot.save";
    std::filesystem::copy_file(NewGame, slot);
    const std::filesystem::path other = folder / "other.save";
    // With -o the source keeps its bytes, and the other file differs only in the assigned member.
    ASSERT_EQ(runSlotTool({"set", slot.string(), "skillLevel=2", "-o", other.string()}).status, 0);
    EXPECT_EQ(fileBytes(slot), fileBytes(NewGame));
    EXPECT_EQ(runSlotTool({"diff", slot.string(), other.string()}, "", folder.path()).out,
              "skillLevel: 1 -> 2\n");

    // Without -o the slot is written in place, byte for byte the same as the -o copy.
    ASSERT_EQ(runSlotTool({"set", slot.string(), "skillLevel=2"}).status, 0);
    EXPECT_EQ(fileBytes(slot), fileBytes(other));
}
} // namespace
