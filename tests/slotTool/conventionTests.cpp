// velmorra-slot behaving as the command-line tools beside it: one table of
// runs, each with its exit code, what it must write and what it must not.
#include "programRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <regex>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>

namespace
{
using Json = nlohmann::ordered_json;

const std::filesystem::path Samples = SLOT_SAMPLES_DIR;
const std::string InProgress = (Samples / "gameInProgress.save").string();
const std::string NewGame = (Samples / "newGame.save").string();

// Plain substring search. An empty `part` is found in any text, because find of an empty string
// returns 0.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The export of `file` with one change.
std::string changedExport(const std::string& file, const std::function<void(Json&)>& change)
{
    // Parses what the export command writes. If the export fails, its output is not JSON and parse
    // throws, which fails the calling test. With ordered_json the members keep the program's
    // order, so the changed document differs from a fresh export only in the changed member.
    Json document = Json::parse(runSlotTool({"export", file}).out);
    // The change works on the parsed tree. For example, `d["skillLevel"] = 7` replaces one value
    // and `d["bagBonuses"].erase(5)` drops the array element at index 5.
    change(document);
    // Indented text, ready to be fed to `import -` as standard input.
    return document.dump(2);
}

// Cases are brace-initialised in member order. A case that needs `prepare` must therefore also
// give `check`, or nullptr in its place, and one that needs `environment` must give both before
// it.
struct Case
{
    std::string name;
    std::vector<std::string> arguments;
    // Bytes given to the program's standard input; empty when the case reads none.
    std::string input;
    // The expected exit status. runCases treats 2 and above, when messages are listed, as a
    // failure that must fit on one error line.
    int status;
    // Each must appear on the standard error (an empty list: it stays empty).
    std::vector<std::string> messages;
    // Further checks of the run, in the case's folder.
    std::function<void(const ProgramRun&, const std::filesystem::path&)> check = nullptr;
    // Run in the case's folder before the program.
    std::function<void(const std::filesystem::path&)> prepare = nullptr;
    // Environment variables ("NAME=value") beside those every case gets.
    std::vector<std::string> environment = {};
};

// The page texts of the source tree, which the build tree's program has not
// installed beside it.
const std::string SourceTexts = std::string(SAVES_EDITOR_SOURCE_DIR) + "/data/savesEditor";

// Runs each case in a fresh folder holding "slot.save" (a copy of
// gameInProgress.save), with VELMORRA_SLOT_TEXTS naming the source tree's
// page texts, so that members have their labels. "SLOT", "OTHER" and "NEW"
// in the arguments stand for slot.save, other.save and the sample newGame.save.
void runCases(const std::vector<Case>& cases)
{
    // Each case runs on its own, so a failing expectation in one case does not stop the cases
    // after it.
    for (const Case& test : cases)
    {
        // Every failure inside this iteration is reported with the case's name.
        SCOPED_TRACE(test.name);
        // A fresh folder per case, so one case's outputs and backup folders never reach another.
        const TempFolder folder;
        // The copy comes before `prepare`, so a prepare step can read or rewrite slot.save, as
        // withHeader does.
        std::filesystem::copy_file(InProgress, folder / "slot.save");
        if (test.prepare)
        {
            test.prepare(folder.path());
        }
        // The placeholders are replaced in a copy. Only whole arguments that equal a placeholder
        // are replaced, so names such as "x\ny.save" or "in.json" pass through as given.
        std::vector<std::string> arguments = test.arguments;
        for (std::string& argument : arguments)
        {
            if (argument == "SLOT")
            {
                // An absolute path, so it names the same file whatever working folder the program
                // runs in.
                argument = (folder / "slot.save").string();
            }
            else if (argument == "OTHER")
            {
                argument = (folder / "other.save").string();
            }
            else if (argument == "NEW")
            {
                argument = NewGame;
            }
        }
        // Every case gets the source tree's texts first. The case's own entries come after it, and
        // the "the environment variable" case relies on its later VELMORRA_SLOT_TEXTS=mine being
        // the one that takes effect.
        std::vector<std::string> environment = {"VELMORRA_SLOT_TEXTS=" + SourceTexts};
        environment.insert(environment.end(), test.environment.begin(), test.environment.end());
        // The case's folder is the working folder, so relative names in arguments and environment
        // (in.json, mine, kept, missing.save) resolve inside it.
        const ProgramRun run = runSlotTool(arguments, test.input, folder.path(), environment);
        // The standard error is printed with a wrong status, since it usually tells why.
        EXPECT_EQ(run.status, test.status) << run.err;
        // A case that expects a note on the standard error, such as the backup line without -q,
        // must list it, or this check fails.
        if (test.messages.empty())
        {
            EXPECT_EQ(run.err, "");
        }
        for (const std::string& message : test.messages)
        {
            // Each listed message only has to appear somewhere, so a case can give one whole line
            // or several fragments of it.
            EXPECT_TRUE(contains(run.err, message)) << "missing: " << message << "\n" << run.err;
        }
        // Every line on the standard error is the program's, and a failure is one line.
        if (test.status >= 2 && !test.messages.empty())
        {
            // Counting newlines checks that a failure, with status 2 or 3, is told in exactly one
            // terminated line. Runs with status 0 or 1 may write several lines, each of which the
            // loop below still checks.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        // Walks the standard error line by line and checks that each line starts with the
        // program's prefix.
        std::size_t start = 0;
        while (start < run.err.size())
        {
            // 15 is the length of "velmorra-slot: ": 13 for the name plus the colon and space. On
            // a wrong line the message shows that line only.
            EXPECT_EQ(run.err.compare(start, 15, "velmorra-slot: "), 0)
                << run.err.substr(start, run.err.find('\n', start) - start);
            start = run.err.find('\n', start);
            // A last line without a newline makes find return npos. start then jumps to the end
            // and the loop stops after checking that line.
            start = start == std::string::npos ? run.err.size() : start + 1;
        }
        // '-' is a stream or refused, never a file of that name.
        EXPECT_FALSE(std::filesystem::exists(folder / "-"));
        // The case's own checks run last, after the conventions every case shares.
        if (test.check)
        {
            test.check(run, folder.path());
        }
    }
}

// The slot was left as it was and no other slot was written.
void nothingWritten(const ProgramRun&, const std::filesystem::path& folder)
{
    // Compared byte for byte with the sample, so any rewrite counts, even one that keeps the same
    // values.
    EXPECT_EQ(fileBytes(folder / "slot.save"), fileBytes(InProgress));
    // Cases that name OTHER with -o use this to show that a refused write created no output file
    // either.
    EXPECT_FALSE(std::filesystem::exists(folder / "other.save"));
}

// Builds a check that exports a file of the case's folder and looks for `expected` in the text.
// Both strings are captured by value, because the check runs after the temporaries it was made
// from are gone.
std::function<void(const ProgramRun&, const std::filesystem::path&)>
exports(const std::string& file, const std::string& expected)
{
    return [file, expected](const ProgramRun&, const std::filesystem::path& folder)
    {
        // Expected strings that span two members rely on the export's two-space indentation and
        // its member order. For example, "\"objectValue3\": 12,\n  \"objectValue4\": -25.0" needs
        // objectValue4 to follow objectValue3.
        const std::string json = runSlotTool({"export", (folder / file).string()}).out;
        EXPECT_TRUE(contains(json, expected)) << json;
    };
}

TEST(SlotToolConventions, ValuesAreWholeNumbersOfTheMembersTypeWithinTheGamesRanges)
{
    // 4294967295 is 2^32 - 1, the largest unsigned 32-bit value. The same wording is expected for
    // the unsigned members and the counters.
    const std::string unsigned32 = "is not a whole number from 0 to 4294967295";
    // An export with a skillLevel outside the game's values, fed to import on standard input to
    // bring up the same warning as set.
    const std::string forced = changedExport(InProgress, [](Json& d) { d["skillLevel"] = 7; });
    // Each refused value must leave the slot unwritten. The accepted case traces "+12" to 12 and
    // "-2.5e1" to -25.0, with output going to OTHER so slot.save itself is not compared.
    runCases({
        {"a minus sign does not wrap around",
         {"set", "SLOT", "objectValue3=-1"},
         "",
         3,
         {"velmorra-slot: set: 'objectValue3': '-1' " + unsigned32},
         nothingWritten},
        {"trailing text is not ignored",
         {"set", "SLOT", "objectValue3=7apples"},
         "",
         3,
         {"velmorra-slot: set: 'objectValue3': '7apples' " + unsigned32},
         nothingWritten},
        {"nor leading space",
         {"set", "SLOT", "objectValue3= 7"},
         "",
         3,
         {"'objectValue3': ' 7' " + unsigned32},
         nothingWritten},
        {"a signed member takes no 32-bit pattern",
         {"set", "SLOT", "rimCount=4294967293"},
         "",
         3,
         {"'rimCount': '4294967293' is out of range (a whole number from -2147483648 to "
          "2147483647)"},
         nothingWritten},
        {"a counter",
         {"set", "SLOT", "bagBonuses[0]=1.5"},
         "",
         3,
         {"'bagBonuses[0]': '1.5' " + unsigned32},
         nothingWritten},
        {"the real member",
         {"set", "SLOT", "objectValue4=1.5x"},
         "",
         3,
         {"'objectValue4': '1.5x' is not a real number"},
         nothingWritten},
        {"above 64 bits",
         {"set", "SLOT", "objectValue1=18446744073709551616"},
         "",
         3,
         {"'objectValue1': '18446744073709551616' is out of range"},
         nothingWritten},
        {"whole numbers are taken, with a plus sign or a minus sign where the type has one",
         {"set", "SLOT", "objectValue3=+12", "rimCount=-1", "objectValue4=-2.5e1", "-o", "OTHER"},
         "",
         0,
         {},
         exports("other.save", "\"objectValue3\": 12,\n  \"objectValue4\": -25.0")},
        {"a value the game does not use is refused with the warning",
         {"set", "SLOT", "skillLevel=7", "-o", "OTHER"},
         "",
         3,
         {"velmorra-slot: set: warning: 'skillLevel': the game does not use 7 (the game uses 0 "
          "easy, 1 medium, 2 hard); nothing was written (--force writes it)"},
         nothingWritten},
        {"--force writes it without the warning",
         {"set", "SLOT", "skillLevel=7", "--force", "-o", "OTHER"},
         "",
         0,
         {},
         exports("other.save", "\"skillLevel\": 7,")},
        {"import: the same warning",
         {"import", "-", "-o", "OTHER"},
         forced,
         3,
         {"velmorra-slot: import: standard input: warning: 'skillLevel': the game does not use 7"},
         nothingWritten},
        {"import --force",
         {"import", "--force", "-", "-o", "OTHER"},
         forced,
         0,
         {},
         exports("other.save", "\"skillLevel\": 7,")},
        {"import: a value of the wrong sign",
         {"import", "-", "-o", "OTHER"},
         changedExport(InProgress, [](Json& d) { d["objectValue3"] = -1; }),
         3,
         {"velmorra-slot: import: standard input: 'objectValue3': -1 is out of range"},
         nothingWritten},
    });
}
// The help went to the standard output, with the usage line of the program
// or of the command; nothing else was done.
void helpShown(const ProgramRun& run, const std::filesystem::path& folder)
{
    // helpShown serves both the program's help and a command's help, since both usage lines begin
    // this way.
    EXPECT_TRUE(contains(run.out, "Usage: velmorra-slot ")) << run.out;
    // The help flag is joined with -q in "-qh", and the slot must stay untouched whichever flag is
    // handled.
    EXPECT_EQ(fileBytes(folder / "slot.save"), fileBytes(InProgress));
}

TEST(SlotToolConventions, MessagesNameTheProgramAndOneLineTellsEachFailure)
{
    // With -q the write still happens, so the slot differs from the sample, but the standard error
    // stays empty.
    const auto quietWrite = [](const ProgramRun& run, const std::filesystem::path& folder)
    {
        EXPECT_EQ(run.err, "");
        EXPECT_NE(fileBytes(folder / "slot.save"), fileBytes(InProgress));
    };
    // Statuses here: 2 for usage errors found in the arguments, 3 for a refused value, 0 for help
    // and writes. Several messages end in "\n" to prove that nothing follows them on the line.
    runCases({
        {"an unknown command is named as such",
         {"bogus", "SLOT"},
         "",
         2,
         {"velmorra-slot: 'bogus' is not a command; see --help\n"}},
        {"after a program option too",
         {"-q", "bogus"},
         "",
         2,
         {"velmorra-slot: 'bogus' is not a command; see --help\n"}},
        {"an unknown option", {"-V"}, "", 2, {"velmorra-slot: '-V' is not an option"}},
        {"a mistyped program option: the nearest within two edits",
         {"--qiuet", "show", "SLOT"},
         "",
         2,
         {"velmorra-slot: '--qiuet' is not an option of velmorra-slot (did you mean --quiet?); "
          "see --help\n"}},
        {"no command, in the program's words",
         {},
         "",
         2,
         {"velmorra-slot: no command given (one of show, export, import, set, check, diff, "
          "backups, restore, history, list); see --help\n"}},
        {"a mistyped command: the nearest within two edits",
         {"shwo", "SLOT"},
         "",
         2,
         {"velmorra-slot: 'shwo' is not a command (did you mean show?); see --help\n"}},
        {"none further than two edits",
         {"shoooow"},
         "",
         2,
         {"velmorra-slot: 'shoooow' is not a command; see --help\n"}},
        {"an unknown option of a command is named, not taken for a missing argument",
         {"show", "-dash.save"},
         "",
         2,
         {"velmorra-slot: show: '-dash.save' is not an option of show; a file of that name is "
          "'./-dash.save' (see 'velmorra-slot show --help')\n"}},
        {"a mistyped option: the nearest within two edits",
         {"show", "SLOT", "--jsno"},
         "",
         2,
         {"velmorra-slot: show: '--jsno' is not an option of show; did you mean --json? (see "
          "'velmorra-slot show --help')\n"}},
        {"a missing argument, in the program's words",
         {"diff", "SLOT"},
         "",
         2,
         {"velmorra-slot: diff: B is missing (see 'velmorra-slot diff --help')\n"}},
        {"an argument too many, in the program's words",
         {"diff", "SLOT", "NEW", "third"},
         "",
         2,
         {"velmorra-slot: diff: 'third' is one argument too many (see 'velmorra-slot diff "
          "--help')\n"}},
        {"flags joined, the help among them", {"-qh"}, "", 0, {}, helpShown},
        {"after a command too", {"check", "-qh"}, "", 0, {}, helpShown},
        {"a usage error found while parsing names the command",
         {"show", "SLOT", "--colour"},
         "",
         2,
         {"velmorra-slot: show: ", "--colour", "(see 'velmorra-slot show --help')"}},
        {"a usage error found by the command, on the same line",
         {"set", "SLOT", "skill"},
         "",
         2,
         {"velmorra-slot: set: 'skill' is not of the form key=value (see 'velmorra-slot set "
          "--help')\n"}},
        {"a missing value of a program option",
         {"show", "SLOT", "--backups"},
         "",
         2,
         {"velmorra-slot: show: '--backups' needs a value (see 'velmorra-slot show --help')\n"}},
        {"without -q the backup is named",
         {"set", "SLOT", "skillLevel=0"},
         "",
         0,
         {"velmorra-slot: set: the former '"}},
        {"-q silences the backup line",
         {"set", "SLOT", "skillLevel=0", "-q"},
         "",
         0,
         {},
         quietWrite},
        {"before the command too",
         {"--quiet", "set", "SLOT", "skillLevel=0"},
         "",
         0,
         {},
         quietWrite},
        {"-q silences the note that no backup exists", {"backups", "SLOT", "-q"}, "", 0, {}},
        {"but not an error",
         {"-q", "set", "SLOT", "skillLevel=9"},
         "",
         3,
         {"velmorra-slot: set: warning: 'skillLevel'"},
         nothingWritten},
    });
}

// The standard output holds a slot whose export has `expected`; the slot in
// the folder is unchanged and no backup was named.
std::function<void(const ProgramRun&, const std::filesystem::path&)>
slotOnOutput(const std::string& expected)
{
    // A slot is binary, so the bytes on the standard output are saved and exported again to be
    // compared as text.
    return [expected](const ProgramRun& run, const std::filesystem::path& folder)
    {
        // Written in the case's folder, which is removed with the folder after the case.
        writeFile(folder / "written.save", run.out);
        const ProgramRun exported = runSlotTool({"export", (folder / "written.save").string()});
        // A failed export here means the program put something on the standard output that is not
        // a valid slot.
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_TRUE(contains(exported.out, expected)) << exported.out;
        // Proves the result went only to the standard output and the input slot was not rewritten
        // in place.
        EXPECT_EQ(fileBytes(folder / "slot.save"), fileBytes(InProgress));
    };
}

// Exact equality. outputIs("") checks that nothing at all was written.
std::function<void(const ProgramRun&, const std::filesystem::path&)>
outputIs(const std::string& expected)
{
    return [expected](const ProgramRun& run, const std::filesystem::path&)
    { EXPECT_EQ(run.out, expected); };
}

std::function<void(const ProgramRun&, const std::filesystem::path&)>
outputHas(const std::vector<std::string>& expected)
{
    // Each part is looked for on its own, so their order in the output is not checked.
    return [expected](const ProgramRun& run, const std::filesystem::path&)
    {
        for (const std::string& part : expected)
        {
            EXPECT_TRUE(contains(run.out, part)) << "missing: " << part << "\n" << run.out;
        }
    };
}

// The standard output parses as JSON, which `check` looks into.
std::function<void(const ProgramRun&, const std::filesystem::path&)>
jsonOutput(const std::function<void(const Json&)>& check)
{
    // Parse errors are caught so that non-JSON output is reported as a failure showing that
    // output, instead of throwing out of the case loop.
    return [check](const ProgramRun& run, const std::filesystem::path&)
    {
        Json document;
        try
        {
            document = Json::parse(run.out);
        }
        catch (const Json::exception& error)
        {
            ADD_FAILURE() << "not JSON: " << error.what() << "\n" << run.out;
            // Without a document, `check` is skipped, since its at() calls would only throw on the
            // empty value.
            return;
        }
        // Any expectation failing inside `check` is still reported under the case's SCOPED_TRACE.
        check(document);
    };
}

TEST(SlotToolConventions, DashIsTheStandardInputOrOutputWhereverASlotOrJsonGoes)
{
    // The sample's raw bytes, used as standard input wherever a case reads a slot through "-".
    const std::string slot = fileBytes(InProgress);
    // The reference export. outputIs(json) checks that export through "-" is byte for byte the
    // export of the file.
    const std::string json = runSlotTool({"export", InProgress}).out;
    const std::string onlyOnce = "velmorra-slot: ";
    // The status follows the command. check gives 1 when a file is no valid slot, diff gives 1
    // when the slots differ, and giving "-" twice or a "-" where a real path is needed is a usage
    // error with 2. A slot with 20000 zero bytes appended must be refused as too long.
    runCases({
        {"show -", {"show", "-"}, slot, 0, {}, outputHas({"Coins (objectValue3)", "375\n"})},
        {"show - of what is not a slot",
         {"show", "-"},
         json,
         3,
         {"velmorra-slot: show: standard input is not a valid slot: "}},
        {"show - of more than a slot can be",
         {"show", "-"},
         slot + std::string(20000, '\0'),
         3,
         {"velmorra-slot: show: standard input is not a valid slot: longer than the largest slot"}},
        {"export -", {"export", "-"}, slot, 0, {}, outputIs(json)},
        {"export - -o -", {"export", "-", "-o", "-"}, slot, 0, {}, outputIs(json)},
        {"check - among files",
         {"check", "SLOT", "-"},
         slot.substr(0, 50),
         1,
         {},
         outputHas({"slot.save: ok\n", "-: save data truncated while reading"})},
        {"check - - reads the standard input twice",
         {"check", "-", "SLOT", "-"},
         slot,
         2,
         {"velmorra-slot: check: '-' is given more than once"}},
        {"diff - FILE",
         {"diff", "-", "NEW"},
         slot,
         1,
         {},
         outputHas({"Skill level (skillLevel): 2 -> 1\n"})},
        {"diff FILE -",
         {"diff", "NEW", "-"},
         slot,
         1,
         {},
         outputHas({"Skill level (skillLevel): 1 -> 2\n"})},
        {"diff - -", {"diff", "-", "-"}, slot, 2, {"velmorra-slot: diff: A and B are both '-'"}},
        {"import - -o - writes the slot to the standard output, no backup",
         {"import", "-", "-o", "-"},
         json,
         0,
         {},
         outputIs(slot)},
        {"import FILE -o -",
         {"import", "in.json", "-o", "-"},
         "",
         0,
         {},
         outputIs(slot),
         [&json](const std::filesystem::path& folder) { writeFile(folder / "in.json", json); }},
        {"set FILE -o -",
         {"set", "SLOT", "skillLevel=1", "-o", "-"},
         "",
         0,
         {},
         slotOnOutput("\"skillLevel\": 1,")},
        {"set - filters the standard input to the standard output",
         {"set", "-", "skillLevel=0"},
         slot,
         0,
         {},
         slotOnOutput("\"skillLevel\": 0,")},
        {"set - -o FILE",
         {"set", "-", "skillLevel=0", "-o", "OTHER"},
         slot,
         0,
         {},
         exports("other.save", "\"skillLevel\": 0,")},
        {"restore - has no path to find backups by",
         {"restore", "-"},
         slot,
         2,
         {"velmorra-slot: restore: '-' names no slot file"},
         nothingWritten},
        {"restore FILE - names no backup",
         {"restore", "SLOT", "-"},
         slot,
         2,
         {"velmorra-slot: restore: '-' names no backup"},
         nothingWritten},
        {"backups -", {"backups", "-"}, "", 2, {"velmorra-slot: backups: '-' names no slot file"}},
    });
}

TEST(SlotToolConventions, ATerminalIsNeitherReadNorWrittenAsASlot)
{
    // Reading a slot from a terminal is refused as a usage error, 2, before anything is read.
    const ProgramRun in = runSlotToolOnTerminal(TerminalStream::Input, {"show", "-"});
    EXPECT_EQ(in.status, 2);
    EXPECT_TRUE(contains(in.err, "velmorra-slot: show: the standard input is a terminal"))
        << in.err;

    // The export is given as the data to read, so the refusal comes from the standard output being
    // a terminal.
    const ProgramRun out = runSlotToolOnTerminal(TerminalStream::Output, {"import", "-", "-o", "-"},
                                                 runSlotTool({"export", InProgress}).out);
    EXPECT_EQ(out.status, 2);
    EXPECT_TRUE(contains(out.err, "velmorra-slot: import: the standard output is a terminal"))
        << out.err;

    // JSON is text: it is read from a terminal as from any stream (the terminal
    // here ends at once, so the document is empty).
    const ProgramRun json = runSlotToolOnTerminal(TerminalStream::Output, {"export", InProgress});
    // Status 0: JSON may go to a terminal, where a binary slot may not.
    EXPECT_EQ(json.status, 0) << json.err;
}

TEST(SlotToolConventions, ShowAndDiffNameMembersByLabelAndKeyAndSpeakJson)
{
    const std::string slot = fileBytes(InProgress);
    // Labels come from the texts named by VELMORRA_SLOT_TEXTS. A member without a label is shown
    // by its key alone, and the spacing in the expected lines checks the column that values are
    // aligned to.
    runCases({
        {"show: label and key, the key alone without a label",
         {"show", "SLOT"},
         "",
         0,
         {},
         outputHas({"\nSkill level (skillLevel)              2\n",
                    "Laser racket (bagBonuses[5])          3\n",
                    "leadingValue                          1\n"})},
        {"diff: label and key",
         {"diff", "NEW", "SLOT"},
         "",
         1,
         {},
         outputHas({"Coins (objectValue3): 0 -> 375\n", "Laser racket (bagBonuses[5]): 0 -> 3\n"})},
        {"show --json",
         {"show", "--json", "SLOT"},
         "",
         0,
         {},
         jsonOutput(
             [](const Json& document)
             {
                 // The JSON form lists every member in slot order. Index 0 has a null label, 3 is
                 // Coins, 4 holds a real value and 17 a string.
                 const Json& members = document.at("members");
                 // ASSERT stops this check before the indexed lookups below could go past a
                 // shorter array.
                 ASSERT_EQ(members.size(), 18u);
                 EXPECT_EQ(members[0],
                           Json({{"key", "leadingValue"}, {"label", nullptr}, {"value", 1}}));
                 EXPECT_EQ(members[3],
                           Json({{"key", "objectValue3"}, {"label", "Coins"}, {"value", 375}}));
                 EXPECT_EQ(members[4].at("value"), 1.75);
                 EXPECT_EQ(members[17].at("value"), "Score: 48210 - Coins: 375");
             })},
        {"diff --json, a counter one slot lacks as null",
         {"diff", "--json", "-", "SLOT"},
         runSlotTool({"import", "-", "-o", "-"},
                     changedExport(InProgress, [](Json& d) { d["bagBonuses"].erase(5); }))
             .out,
         1,
         {},
         jsonOutput(
             [](const Json& document)
             {
                 // Names are given back as they were passed, so the standard input appears as "-".
                 EXPECT_EQ(document.at("a"), "-");
                 EXPECT_TRUE(contains(document.at("b").get<std::string>(), "slot.save"));
                 // Exactly one difference. "a" is null because slot A, built by erasing
                 // bagBonuses[5] from an export and importing it, has no such counter.
                 EXPECT_EQ(document.at("differences"), Json::array({{{"key", "bagBonuses[5]"},
                                                                     {"label", "Laser racket"},
                                                                     {"a", nullptr},
                                                                     {"b", 3}}}));
             })},
        {"diff --json of equal slots",
         {"diff", "--json", "SLOT", "-"},
         slot,
         0,
         {},
         jsonOutput([](const Json& document)
                    { EXPECT_EQ(document.at("differences"), Json::array()); })},
        {"check --json: each result, a name that is not UTF-8 made valid",
         {"check", "--json", "SLOT", "-", "\xFF.save"},
         "not a slot",
         3,
         {},
         jsonOutput(
             [](const Json& document)
             {
                 // One result per file, in argument order: the slot, the standard input holding
                 // "not a slot", and a file that does not exist.
                 ASSERT_EQ(document.size(), 3u);
                 EXPECT_EQ(document[0].at("result"), "ok");
                 EXPECT_EQ(document[0].at("reason"), nullptr);
                 EXPECT_EQ(document[1].at("file"), "-");
                 EXPECT_EQ(document[1].at("result"), "invalid");
                 EXPECT_TRUE(document[1].at("reason").is_string());
                 // The byte 0xFF is not valid UTF-8, and the JSON writes U+REPLACEMENT CHARACTER
                 // (EF BF BD in UTF-8) in its place. Status 3 reflects the unreadable third file.
                 EXPECT_EQ(document[2].at("file"), "\xEF\xBF\xBD.save");
                 EXPECT_EQ(document[2].at("result"), "unreadable");
             })},
        {"backups --json",
         {"backups", "--json", "--backups", "kept", "SLOT"},
         "",
         0,
         {},
         jsonOutput(
             [](const Json& document)
             {
                 EXPECT_TRUE(contains(document.at("slot").get<std::string>(), "slot.save"));
                 EXPECT_TRUE(contains(document.at("folder").get<std::string>(), "kept"));
                 const Json& backups = document.at("backups");
                 // Two backups, one from each set in the case's prepare step.
                 ASSERT_EQ(backups.size(), 2u);
                 for (const Json& backup : backups)
                 {
                     // "name" must be the last component of "path", whatever form the folder
                     // takes.
                     EXPECT_EQ(backup.at("name"),
                               std::filesystem::path(backup.at("path").get<std::string>())
                                   .filename()
                                   .string());
                     EXPECT_EQ(backup.at("folderKnown"), true);
                     // ISO 8601 in local time with its offset.
                     EXPECT_TRUE(std::regex_match(
                         backup.at("time").get<std::string>(),
                         std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")))
                         << backup.at("time");
                     // Backups written by this program are marked with its name as their source.
                     EXPECT_EQ(backup.at("source"), "velmorra-slot");
                 }
             }),
         [](const std::filesystem::path& folder)
         {
             // Two writes to the same slot, each with -q and backups in "kept". Relative names
             // resolve against the case folder, which is passed as the working folder.
             for (const char* level : {"skillLevel=0", "skillLevel=1"})
             {
                 // A failed ASSERT here leaves only this lambda, so runCases still runs the case
                 // and reports its own failures.
                 ASSERT_EQ(
                     runSlotTool({"set", "-q", "--backups", "kept", "slot.save", level}, "", folder)
                         .status,
                     0);
             }
         }},
        {"backups --json without backups: an empty list, the note as before",
         {"backups", "--json", "SLOT"},
         "",
         0,
         {"velmorra-slot: backups: no backup of"},
         jsonOutput([](const Json& document)
                    { EXPECT_EQ(document.at("backups"), Json::array()); })},
    });
}

// What velmorra-slot writes as text never carries a character that a
// terminal takes for a command or a line break, whether it comes from a
// header string or a file name: values get JSON escapes, names the shell's
// quoting (as the core utilities show them), and each file keeps one line.
TEST(SlotToolConventions, ControlCharactersNeverReachTheTerminal)
{
    // ESC, CSI (U+009B), OSC's end (U+009D), NEL (U+0085), LINE SEPARATOR, DEL.
    const std::string header = "a\x1b[2J\xc2\x9b"
                               "31m\xc2\x9d\xc2\x85\xe2\x80\xa8\x7fz";
    const std::string shown = "a\\u001b[2J\\u009b31m\\u009d\\u0085\\u2028\\u007fz";
    // The header string has to be put in by import. Each prepare step rewrites slot.save from an
    // export with campaignInfos replaced, and -q keeps the backup note out.
    const auto withHeader = [&](const std::filesystem::path& folder)
    {
        const std::string json = changedExport((folder / "slot.save").string(), [&](Json& document)
                                               { document["campaignInfos"] = header; });
        ASSERT_EQ(
            runSlotTool({"-q", "import", "-", "-o", (folder / "slot.save").string()}, json).status,
            0);
    };
    // Checks that no raw control sequence reached the standard output.
    const auto noRawControls = [&](const ProgramRun& run, const std::filesystem::path&)
    {
        // Each entry is a whole UTF-8 sequence, so a two-byte control is matched only as a pair.
        for (const std::string raw :
             {"\x1b", "\xc2\x9b", "\xc2\x9d", "\xc2\x85", "\xe2\x80\xa8", "\x7f"})
        {
            EXPECT_FALSE(contains(run.out, raw)) << run.out;
        }
        // Requiring the escaped form as well keeps the check from passing on output that omits the
        // header altogether.
        EXPECT_TRUE(contains(run.out, shown)) << run.out;
    };
    // A file name holding ESC and a line break. The check case copies the slot to this name, so
    // the file exists and is reported "ok".
    const std::string oddName = "bad\x1b[31m\nname.save";
    // The quoting the shell reads back as the same name: plain parts in single quotes, each
    // control as an escape inside $'...'.
    const std::string oddShown = "'bad'$'\\033''[31m'$'\\n''name.save'";
    runCases({
        {"show", {"show", "SLOT"}, "", 0, {}, noRawControls, withHeader},
        {"diff", {"diff", "SLOT", "NEW"}, "", 1, {}, noRawControls, withHeader},
        {"check names each file on one line",
         {"check", oddName, "x\ny.save"},
         "",
         3,
         {},
         [&](const ProgramRun& run, const std::filesystem::path&)
         {
             // Two results, each on exactly one line. The status is 3 because the second name does
             // not exist.
             EXPECT_EQ(run.out, oddShown + ": ok\n'x'$'\\n''y.save': cannot open: No such file "
                                           "or directory\n");
         },
         [&](const std::filesystem::path& folder)
         { std::filesystem::copy_file(folder / "slot.save", folder / oddName); }},
        {"an error names the file on the error's one line",
         {"show", "x\ny.save"},
         "",
         3,
         {"velmorra-slot: show: 'x'$'\\n''y.save': cannot open: No such file or directory\n"}},
        {"a name that is not UTF-8",
         {"show", "x\x9b.save"},
         "",
         3,
         {"velmorra-slot: show: 'x'$'\\233''.save': cannot open: No such file or directory\n"}},
    });
}

// Copies the source tree's page texts into `folder`/`name`, Coins renamed Gold.
void goldTexts(const std::filesystem::path& folder, const std::string& name)
{
    // Creates nested folders too, as "data/savesEditor" needs.
    std::filesystem::create_directories(folder / name);
    // Only the top level of the source texts is copied.
    for (const auto& entry : std::filesystem::directory_iterator(SourceTexts))
    {
        // The translated labels lie in a folder per language beside them.
        if (!entry.is_regular_file())
        {
            continue;
        }
        std::string texts = fileBytes(entry.path());
        // Only the first "Coins" in each file is changed. That is enough for the label of
        // objectValue3 to read Gold.
        const std::size_t coins = texts.find("Coins");
        if (coins != std::string::npos)
        {
            // 5 is the length of "Coins".
            texts.replace(coins, 5, "Gold");
        }
        writeFile(folder / name / entry.path().filename(), texts);
    }
}

TEST(SlotToolConventions, LabelsComeFromTheInstalledTextsUnlessOthersAreNamed)
{
    // Two spaces after the key prove the label sits in the show table and is not just some text in
    // the output.
    const auto coins = outputHas({"\nCoins (objectValue3)  "});
    const auto gold = outputHas({"\nGold (objectValue3)  "});
    // A named folder or the variable takes precedence over the installed texts. --texts takes
    // precedence over the variable. A named folder lacking the three files is status 3, not a
    // table without labels.
    runCases({
        {"texts in the working folder are not read, wherever the program is run",
         {"show", "SLOT"},
         "",
         0,
         {},
         coins,
         [](const std::filesystem::path& folder) { goldTexts(folder, "data/savesEditor"); }},
        {"--texts DIR",
         {"show", "--texts", "mine", "SLOT"},
         "",
         0,
         {},
         gold,
         [](const std::filesystem::path& folder) { goldTexts(folder, "mine"); }},
        {"the environment variable",
         {"show", "SLOT"},
         "",
         0,
         {},
         gold,
         [](const std::filesystem::path& folder) { goldTexts(folder, "mine"); },
         {"VELMORRA_SLOT_TEXTS=mine"}},
        {"--texts before the variable, and for diff",
         {"--texts", "mine", "diff", "NEW", "SLOT"},
         "",
         1,
         {},
         outputHas({"Gold (objectValue3): 0 -> 375\n"}),
         [](const std::filesystem::path& folder) { goldTexts(folder, "mine"); },
         {"VELMORRA_SLOT_TEXTS=nowhere"}},
        {"a named folder without the texts is an error, not a table without labels",
         {"show", "SLOT", "--texts", "nowhere"},
         "",
         3,
         {"velmorra-slot: show: cannot read the page texts (savesEditorHeaders.txt, "
          "savesEditorGameObjects.txt, savesEditorBagBonuses.txt) from 'nowhere' (--texts)\n"}},
    });
}

TEST(SlotToolConventions, CheckCanWriteOnlyTheFailures)
{
    const std::string slot = fileBytes(InProgress);
    // --failures lists only what is no valid slot or cannot be read, in text and in JSON alike.
    runCases({
        {"only the files that are no valid slot",
         {"check", "--failures", "SLOT", "-", "NEW"},
         slot.substr(0, 50),
         1,
         {},
         [](const ProgramRun& run, const std::filesystem::path&)
         {
             // rfind with position 0 checks that the output starts with the standard input's
             // result.
             EXPECT_EQ(run.out.rfind("-: ", 0), 0u) << run.out;
             // One line: the valid slot.save and newGame.save are left out.
             EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
         }},
        {"nothing when all are", {"check", "--failures", "SLOT", "NEW"}, "", 0, {}, outputIs("")},
        {"unreadable files are failures too",
         {"check", "--failures", "SLOT", "missing.save"},
         "",
         3,
         {},
         outputIs("missing.save: cannot open: No such file or directory\n")},
        {"in the JSON array as well",
         {"check", "--failures", "--json", "SLOT", "-"},
         "not a slot",
         1,
         {},
         jsonOutput(
             [](const Json& document)
             {
                 ASSERT_EQ(document.size(), 1u);
                 EXPECT_EQ(document[0].at("file"), "-");
                 EXPECT_EQ(document[0].at("result"), "invalid");
             })},
    });
}

// The help in the program's words (translated like the rest): no type names
// or "REQUIRED" of the command-line library, the usage line telling what may
// be left out.
TEST(SlotToolConventions, HelpIsInTheProgramsOwnWords)
{
    // The program's help and each command's help, each checked for wording that belongs to the
    // command-line library rather than to the program.
    for (const std::vector<std::string>& line :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"show", "--help"},
                                               {"export", "--help"},
                                               {"import", "--help"},
                                               {"set", "--help"},
                                               {"check", "--help"},
                                               {"diff", "--help"},
                                               {"backups", "--help"},
                                               {"restore", "--help"}})
    {
        SCOPED_TRACE(line.front());
        const ProgramRun help = runSlotTool(line);
        EXPECT_EQ(help.status, 0);
        // A match in any one help fails the test and names the word found.
        for (const char* foreign : {" TEXT ", " TEXT\n", "REQUIRED", "Positionals", "Subcommands",
                                    "SUBCOMMAND", "Print this help message", "Display program"})
        {
            EXPECT_FALSE(contains(help.out, foreign)) << foreign << " in\n" << help.out;
        }
        // --texts DIR appears in every help, so the option is offered for every command as well as
        // before it.
        EXPECT_TRUE(contains(help.out, "--texts DIR")) << help.out;
    }
    const ProgramRun program = runSlotTool({"--help"});
    // The usage line marks the options as optional and the command as required.
    EXPECT_TRUE(contains(program.out, "Usage: velmorra-slot [OPTIONS] COMMAND\n")) << program.out;
    EXPECT_TRUE(contains(program.out, "\nCommands:\n  show ")) << program.out;
    const ProgramRun set = runSlotTool({"set", "--help"});
    EXPECT_TRUE(contains(set.out, "Usage: velmorra-slot set [OPTIONS] FILE ASSIGNMENTS...\n"))
        << set.out;
    // Positional arguments are listed under the program's own heading, in upper case.
    EXPECT_TRUE(contains(set.out, "\nArguments:\n  FILE  ")) << set.out;
    EXPECT_TRUE(contains(set.out, "\n  ASSIGNMENTS ...  ")) << set.out;
    EXPECT_TRUE(contains(set.out, "\n  -o,--output FILE  ")) << set.out;
    const ProgramRun restore = runSlotTool({"restore", "--help"});
    // BACKUP is shown in brackets because restore can be run without it.
    EXPECT_TRUE(contains(restore.out, "Usage: velmorra-slot restore [OPTIONS] FILE [BACKUP]\n"))
        << restore.out;
}

TEST(SlotToolConventions, ProgramOptionsAreInEveryCommandsHelp)
{
    // Covers every command that has its own help.
    for (const char* command :
         {"show", "export", "import", "set", "check", "diff", "backups", "restore"})
    {
        SCOPED_TRACE(command);
        const ProgramRun help = runSlotTool({command, "--help"});
        EXPECT_EQ(help.status, 0);
        // Program options are listed in each command's help too, so they can be given after the
        // command.
        EXPECT_TRUE(contains(help.out, "--backups DIR")) << help.out;
        EXPECT_TRUE(contains(help.out, "-q,--quiet")) << help.out;
    }
}

TEST(SlotToolConventions, AFullStandardOutputIsOneErrorLine)
{
    const TempFolder folder;
    const std::filesystem::path errors = folder / "errors.txt";
    // The command goes through the shell, which is why each path is quoted. /dev/full fails every
    // write for lack of space, and the standard error goes to a file so it can be read back.
    const std::string line = "'" + std::string(SLOT_TOOL_PROGRAM) + "' export '" + NewGame +
                             "' >/dev/full 2>'" + errors.string() + "'";
    const int status = std::system(line.c_str());
    // The run must have ended with an exit, not a signal, before its status is read.
    ASSERT_TRUE(WIFEXITED(status));
    // Status 3: failing to write the export is an error and not a success.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // The whole standard error is one prefixed line, with the system's reason for the failed
    // write.
    EXPECT_EQ(fileBytes(errors), "velmorra-slot: export: cannot write to the standard output: No "
                                 "space left on device\n");
}
} // namespace
