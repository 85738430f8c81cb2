// What import refuses: each fault is reported with the key it is about (and
// the line and column for text that is not JSON), exit code 3, and no slot
// file is written.
#include "programRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace
{
using Json = nlohmann::ordered_json;

// The sample slot that `changed` exports to get a good document, and that the second test copies
// as a target which must stay untouched.
const std::string NewGame = std::string(SLOT_SAMPLES_DIR) + "/newGame.save";

// One refused input: `name` labels the case in SCOPED_TRACE, and `text` is fed to import on
// standard input.
struct BadInput
{
    std::string name;
    std::string text;
    // Each must appear on the standard error.
    std::vector<std::string> messages;
};

// A good document with one change.
std::string changed(const std::function<void(Json&)>& change)
{
    // Exporting the sample through the tool itself gives a document with exactly the keys export
    // writes, and ordered_json keeps their order when the document is dumped again.
    Json document = Json::parse(runSlotTool({"export", NewGame}).out);
    change(document);
    return document.dump(2);
}

// {"bagBonuses": [0, 0, ...]} with `count` counters.
std::string counters(std::size_t count)
{
    // The first counter is written here and each further one adds ",0", so there is no trailing
    // comma: counters(3) gives {"bagBonuses": [0,0,0]}, and any count below 2 gives one counter.
    std::string text = R"({"bagBonuses": [0)";
    for (std::size_t i = 1; i < count; ++i)
    {
        text += ",0";
    }
    return text + "]}";
}

std::vector<BadInput> badInputs()
{
    // Each of these thirteen keys gets two cases, removed and replaced by a boolean, so this loop
    // makes 26 cases.
    const std::vector<std::string> keys = {
        "leadingValue", "campaignType",  "skillLevel",        "objectValue3", "objectValue4",
        "racketSize",   "objectValue6",  "objectValue7",      "rimCount",     "objectValue1",
        "bagBonuses",   "campaignInfos", "scoreAndCoinsInfos"};
    std::vector<BadInput> inputs;
    for (const std::string& key : keys)
    {
        // The lambdas capture `key` by reference, which holds because `changed` calls them at
        // once, inside this loop step.
        inputs.push_back({key + " missing",
                          changed([&](Json& d) { d.erase(key); }),
                          {"missing key '" + key + "'"}});
        // Only the start and the end of the message are checked, since the expected type named
        // between them differs from key to key.
        inputs.push_back({key + " a boolean",
                          changed([&](Json& d) { d[key] = true; }),
                          {"'" + key + "': expected ", "found a boolean"}});
    }
    // The 32-bit limits quoted by range errors. 4294967296 is one above the unsigned maximum, and
    // 2147483648 is one above the signed maximum.
    const std::string unsigned32 = "is out of range (0 to 4294967295)";
    const std::string signed32 = "is out of range (-2147483648 to 2147483647)";
    // Cases given as raw text cannot be built as a Json value: the duplicate key, the NUL bytes,
    // the bad UTF-8, the cut text and the numbers too big for 64 bits or for a double.
    // 18446744073709551616 is reported in double form, 1.8446744073709552e+19.
    const std::vector<BadInput> more = {
        {"campaignType negative",
         changed([](Json& d) { d["campaignType"] = -1; }),
         {"'campaignType': -1 " + unsigned32}},
        {"skillLevel above 32 bits",
         changed([](Json& d) { d["skillLevel"] = 4294967296ull; }),
         {"'skillLevel': 4294967296 " + unsigned32}},
        {"leadingValue above int32",
         changed([](Json& d) { d["leadingValue"] = 2147483648ll; }),
         {"'leadingValue': 2147483648 " + signed32}},
        {"rimCount below int32",
         changed([](Json& d) { d["rimCount"] = -2147483649ll; }),
         {"'rimCount': -2147483649 " + signed32}},
        {"objectValue1 negative",
         changed([](Json& d) { d["objectValue1"] = -1; }),
         {"'objectValue1': -1 is out of range (0 to 18446744073709551615)"}},
        {"objectValue1 above 64 bits",
         R"({"objectValue1": 18446744073709551616})",
         {"'objectValue1': 1.8446744073709552e+19 is out of range"}},
        {"a fraction in an integer",
         changed([](Json& d) { d["objectValue7"] = 2.5; }),
         {"'objectValue7': expected an integer", "found the number 2.5"}},
        {"objectValue4 beyond a double",
         R"({"objectValue4": 1e400})",
         {"'objectValue4': number overflow parsing '1e400'"}},
        {"objectValue4 a string",
         changed([](Json& d) { d["objectValue4"] = "1.5"; }),
         {"'objectValue4': expected a number or an object", "found a string"}},
        {"objectValue4 bits malformed",
         changed(
             [](Json& d) {
                 // Three hexadecimal digits where the message asks for sixteen.
                 d["objectValue4"] = Json{{"bits", "0x7FF"}};
             }),
         {"'objectValue4.bits': \"0x7FF\" is not \"0x\" followed by 16 hexadecimal digits"}},
        {"objectValue4 bits with another key",
         changed(
             [](Json& d) {
                 // A well-formed 'bits' value, but the extra 'sign' key gives the object two keys.
                 d["objectValue4"] = Json{{"bits", "0x0"}, {"sign", 1}};
             }),
         {"'objectValue4': expected an object with the one key 'bits'"}},
        {"a counter out of range",
         changed([](Json& d) { d["bagBonuses"][3] = 4294967296ull; }),
         {"'bagBonuses[3]': 4294967296 " + unsigned32}},
        {"a counter a string",
         changed([](Json& d) { d["bagBonuses"][0] = "1"; }),
         {"'bagBonuses[0]': expected an integer"}},
        {"too many counters",
         changed([](Json& d) { d["bagBonuses"] = std::vector<int>(1025, 0); }),
         {"'bagBonuses': 1025 counters are more than the 1024 a slot holds"}},
        {"string too long",
         changed([](Json& d) { d["campaignInfos"] = std::string(4097, 'x'); }),
         {"'campaignInfos': 4097 bytes are more than the 4096 a slot holds"}},
        {"byte out of range",
         changed(
             [](Json& d) {
                 // 65 is in range and 256 is one above the byte maximum, so the error names index
                 // 1.
                 d["scoreAndCoinsInfos"] = Json{{"bytes", {65, 256}}};
             }),
         {"'scoreAndCoinsInfos.bytes[1]': 256 is out of range (0 to 255)"}},
        {"bytes not an array",
         changed(
             [](Json& d) {
                 // The bytes are given as one string instead of an array.
                 d["scoreAndCoinsInfos"] = Json{{"bytes", "AAE="}};
             }),
         {"'scoreAndCoinsInfos.bytes': expected an array of integers 0 to 255"}},
        {"unknown key", changed([](Json& d) { d["skilLevel"] = 1; }), {"unknown key 'skilLevel'"}},
        {"key given twice",
         R"({"skillLevel": 1, "skillLevel": 2})",
         {"key 'skillLevel' given twice in one object"}},
        {"truncated JSON",
         changed([](Json&) {}).substr(0, 40),
         {"not valid JSON: parse error at line 3, column"}},
        {"not JSON at all",
         std::string("VLMS\x01\x00", 6),
         {"not valid JSON: parse error at line 1, column 1"}},
        {"empty input", "", {"not valid JSON: parse error at line 1, column 1"}},
        {"an array",
         "[1, 2]",
         {"expected a JSON object with one key per slot member, found an array"}},
        {"a NUL byte after a good document",
         changed([](Json&) {}) + std::string(1, '\0') + R"({"skillLevel": 3})",
         {"not valid JSON: a NUL byte at line "}},
        {"a NUL byte after the document's line",
         "{}\n" + std::string(1, '\0'),
         {"not valid JSON: a NUL byte at line 2, column 1"}},
        {"arrays nested 33 deep",
         R"({"bagBonuses": )" + std::string(32, '[') + std::string(32, ']') + "}",
         {"'bagBonuses': arrays and objects nested deeper than 32 levels"}},
        {"more values than a slot's document can hold",
         counters(65536),
         {"'bagBonuses': more than 65536 values"}},
        {"invalid UTF-8 in a string",
         "{\"campaignInfos\": \"\xFF\"}",
         {"not valid JSON: parse error at line 1, column"}},
    };
    // The fixed cases come after the 26 per-key ones.
    inputs.insert(inputs.end(), more.begin(), more.end());
    return inputs;
}

// Each input goes in on standard input ("-") with the same target path. Because no case may create
// the target, checking that it does not exist after each case shows that this case wrote nothing.
TEST(SlotToolImport, RefusesEachBadInputNamingWhatIsWrong)
{
    const TempFolder folder;
    const std::filesystem::path target = folder / "slot.save";
    for (const BadInput& input : badInputs())
    {
        SCOPED_TRACE(input.name);
        const ProgramRun run = runSlotTool({"import", "-", "-o", target.string()}, input.text);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.out, "");
        // rfind(..., 0) == 0 is a prefix test: the error must begin with the program name, the
        // subcommand and the unquoted source name "standard input".
        EXPECT_EQ(run.err.rfind("velmorra-slot: import: standard input: ", 0), 0u) << run.err;
        for (const std::string& message : input.messages)
        {
            EXPECT_NE(run.err.find(message), std::string::npos)
                << "expected '" << message << "' in:\n"
                << run.err;
        }
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

// One file with three faults of different kinds. All of them are reported in a fixed order
// (unknown key, out of range, missing key), and a target that already exists keeps its bytes.
TEST(SlotToolImport, ReportsEveryProblemOnItsOwnLineAndKeepsTheTarget)
{
    const TempFolder folder;
    const std::filesystem::path json = folder / "slot.json";
    writeFile(json, changed(
                        [](Json& d)
                        {
                            d.erase("rimCount");
                            d["skillLevel"] = -1;
                            d["extra"] = 0;
                        }));
    const std::filesystem::path target = folder / "slot.save";
    std::filesystem::copy_file(NewGame, target);
    const ProgramRun run = runSlotTool({"import", json.string(), "-o", target.string()});
    EXPECT_EQ(run.status, 3);
    // A source read from a file is named in quotes, unlike standard input.
    const std::string prefix = "velmorra-slot: import: '" + json.string() + "': ";
    EXPECT_EQ(run.err, prefix + "unknown key 'extra'\n" + prefix +
                           "'skillLevel': -1 is out of range (0 to 4294967295)\n" + prefix +
                           "missing key 'rimCount'\n");
    // Byte comparison with the sample shows the copied target was not rewritten.
    EXPECT_EQ(fileBytes(target), fileBytes(NewGame));
}
} // namespace
