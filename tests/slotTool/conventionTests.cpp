// velmorra-slot behaving as the command-line tools beside it: one table of
// runs, each with its exit code, what it must write and what it must not.
#include "programRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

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

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The export of `file` with one change.
std::string changedExport(const std::string& file, const std::function<void(Json&)>& change)
{
    Json document = Json::parse(runSlotTool({"export", file}).out);
    change(document);
    return document.dump(2);
}

struct Case
{
    std::string name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    // Each must appear on the standard error (an empty list: it stays empty).
    std::vector<std::string> messages;
    // Further checks of the run, in the case's folder.
    std::function<void(const ProgramRun&, const std::filesystem::path&)> check = nullptr;
};

// Runs each case in a fresh folder holding "slot.save" (a copy of
// gameInProgress.save), with the page labels found through SAVES_EDITOR_SOURCE_DIR.
void runCases(const std::vector<Case>& cases)
{
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const TempFolder folder;
        std::filesystem::copy_file(InProgress, folder / "slot.save");
        std::vector<std::string> arguments = test.arguments;
        for (std::string& argument : arguments)
        {
            if (argument == "SLOT")
            {
                argument = (folder / "slot.save").string();
            }
            else if (argument == "OTHER")
            {
                argument = (folder / "other.save").string();
            }
        }
        const ProgramRun run = runSlotTool(arguments, test.input, folder.path());
        EXPECT_EQ(run.status, test.status) << run.err;
        if (test.messages.empty())
        {
            EXPECT_EQ(run.err, "");
        }
        for (const std::string& message : test.messages)
        {
            EXPECT_TRUE(contains(run.err, message)) << "missing: " << message << "\n" << run.err;
        }
        // Every line on the standard error is the program's, and a failure is one line.
        if (test.status >= 2)
        {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        std::size_t start = 0;
        while (start < run.err.size())
        {
            EXPECT_EQ(run.err.compare(start, 15, "velmorra-slot: "), 0)
                << run.err.substr(start, run.err.find('\n', start) - start);
            start = run.err.find('\n', start);
            start = start == std::string::npos ? run.err.size() : start + 1;
        }
        if (test.check)
        {
            test.check(run, folder.path());
        }
    }
}

// The slot was left as it was and no other slot was written.
void nothingWritten(const ProgramRun&, const std::filesystem::path& folder)
{
    EXPECT_EQ(fileBytes(folder / "slot.save"), fileBytes(InProgress));
    EXPECT_FALSE(std::filesystem::exists(folder / "other.save"));
}

std::function<void(const ProgramRun&, const std::filesystem::path&)>
exports(const std::string& file, const std::string& expected)
{
    return [file, expected](const ProgramRun&, const std::filesystem::path& folder)
    {
        const std::string json = runSlotTool({"export", (folder / file).string()}).out;
        EXPECT_TRUE(contains(json, expected)) << json;
    };
}

TEST(SlotToolConventions, ValuesAreWholeNumbersOfTheMembersTypeWithinTheGamesRanges)
{
    const std::string unsigned32 = "is not a whole number from 0 to 4294967295";
    const std::string forced = changedExport(InProgress, [](Json& d) { d["skillLevel"] = 7; });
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
TEST(SlotToolConventions, MessagesNameTheProgramAndOneLineTellsEachFailure)
{
    const auto quietWrite = [](const ProgramRun& run, const std::filesystem::path& folder)
    {
        EXPECT_EQ(run.err, "");
        EXPECT_NE(fileBytes(folder / "slot.save"), fileBytes(InProgress));
    };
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
        {"no command", {}, "", 2, {"velmorra-slot: A subcommand is required"}},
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
         {"velmorra-slot: "}},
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

TEST(SlotToolConventions, ProgramOptionsAreInEveryCommandsHelp)
{
    for (const char* command :
         {"show", "export", "import", "set", "check", "diff", "backups", "restore"})
    {
        SCOPED_TRACE(command);
        const ProgramRun help = runSlotTool({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(contains(help.out, "--backups DIR")) << help.out;
        EXPECT_TRUE(contains(help.out, "-q,--quiet")) << help.out;
    }
}

TEST(SlotToolConventions, AFullStandardOutputIsOneErrorLine)
{
    const TempFolder folder;
    const std::filesystem::path errors = folder / "errors.txt";
    const std::string line = "'" + std::string(SLOT_TOOL_PROGRAM) + "' export '" + NewGame +
                             "' >/dev/full 2>'" + errors.string() + "'";
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(fileBytes(errors), "velmorra-slot: export: cannot write to the standard output: No "
                                 "space left on device\n");
}
} // namespace
