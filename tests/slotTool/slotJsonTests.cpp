// The JSON form of a slot: every record survives export and import exactly,
// whatever its values, and every slot file that reads comes back byte for byte.
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "gameSave/gameSlotData.h"
#include "gameSave/slotFormat.h"
#include "programRun.h"
#include "slotComparison.h"
#include "slotJson/slotJson.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using slotJson::Json;

// Sends the slot through the text form rather than only the Json value: toJson, dump with an
// indent of 2, then parse and fromJson. Any value the text cannot carry exactly, such as an
// integer above 2^53, NaN bits or bytes that are not UTF-8, shows up here as a difference.
GameSlotData throughJsonText(const GameSlotData& slot)
{
    GameSlotData back;
    slotJson::fromJson(slotJson::parse(slotJson::toJson(slot).dump(2)), back);
    return back;
}

// Writes `slot` into `file` with the game's own writer, truncating what was there, and returns the
// bytes. The inner block closes the stream before fileBytes reads, so the whole output is on disk.
// Comparing these bytes checks every bit the file stores, alongside sameSlot.
std::string slotBytes(const GameSlotData& slot, const std::filesystem::path& file)
{
    {
        std::ofstream out(file, std::ios::out | std::ios::trunc);
        gameSaving::writeDataToFile(out, slot);
    }
    return fileBytes(file);
}

// One case: a change applied to a default GameSlotData, with a name that SCOPED_TRACE reports when
// the case fails.
struct EdgeRecord
{
    const char* name;
    std::function<void(GameSlotData&)> change;
};

TEST(SlotJson, EdgeRecordsComeBackExactly)
{
    // Built from its bits so that the payload is exact. The lambdas below capture it by reference,
    // which holds because `records` is used only within this test.
    const double nanWithPayload = slotFormat::doubleFromBits(0x7FF0000000000123ull);
    const EdgeRecord records[] = {
        {"new game", [](GameSlotData&) {}},
        {"largest values",
         [](GameSlotData& slot)
         {
             // Each member at the largest value of its type, with the counter list and the
             // campaign text at their size limits.
             slot.leadingValue = std::numeric_limits<std::int32_t>::max();
             slot.campaignType = std::numeric_limits<std::uint32_t>::max();
             slot.objectValue1 = std::numeric_limits<unsigned long long>::max();
             slot.objectValue4 = std::numeric_limits<double>::max();
             slot.rimCount = std::numeric_limits<std::int32_t>::max();
             slot.bagBonuses.assign(slotFormat::MaxCounters, 4294967295u);
             slot.campaignInfos.assign(slotFormat::MaxTextBytes, 'x');
         }},
        {"smallest values",
         [](GameSlotData& slot)
         {
             slot.leadingValue = std::numeric_limits<std::int32_t>::min();
             slot.rimCount = std::numeric_limits<std::int32_t>::min();
             // The smallest subnormal, negated: the tiniest nonzero magnitude, so a decimal round
             // trip that lost a single bit, or the sign, would show.
             slot.objectValue4 = -std::numeric_limits<double>::denorm_min();
             // Empty list and empty strings: the lower bound of each size.
             slot.bagBonuses.clear();
             slot.campaignInfos.clear();
             slot.scoreAndCoinsInfos.clear();
         }},
        {"score beyond a double's integers",
         [](GameSlotData& slot) { slot.objectValue1 = 9007199254740993ull; }},
        {"negative zero", [](GameSlotData& slot) { slot.objectValue4 = -0.0; }},
        {"a third", [](GameSlotData& slot) { slot.objectValue4 = 1.0 / 3.0; }},
        {"positive infinity",
         [](GameSlotData& slot) { slot.objectValue4 = std::numeric_limits<double>::infinity(); }},
        {"negative infinity",
         [](GameSlotData& slot) { slot.objectValue4 = -std::numeric_limits<double>::infinity(); }},
        {"NaN with a payload", [&](GameSlotData& slot) { slot.objectValue4 = nanWithPayload; }},
        {"bytes that are not UTF-8",
         [](GameSlotData& slot)
         {
             // The lengths are given explicitly, so the string holds exactly the bytes of each
             // literal.
             slot.campaignInfos = std::string("Caf\xE9 \xFF\xFE", 7);
             slot.scoreAndCoinsInfos = std::string("\xED\xA0\x80 surrogate", 13);
         }},
        {"the most values a document holds: every counter, both strings as bytes, NaN bits",
         [&](GameSlotData& slot)
         {
             slot.bagBonuses.assign(slotFormat::MaxCounters, 1u);
             slot.campaignInfos.assign(slotFormat::MaxTextBytes, '\xFF');
             slot.scoreAndCoinsInfos.assign(slotFormat::MaxTextBytes, '\xFE');
             slot.objectValue4 = nanWithPayload;
         }},
        {"UTF-8, control bytes and NUL",
         [](GameSlotData& slot)
         {
             slot.campaignInfos = "Caf\xC3\xA9 \xE2\x82\xAC \t\n\x1B[31m";
             // The length 5 keeps the embedded NUL and the bytes after it. Built from the literal
             // alone, the string would stop after "a".
             slot.scoreAndCoinsInfos = std::string("a\0b\"\\", 5);
         }},
    };
    // One folder serves every case, since slotBytes truncates before.save and after.save on each
    // write.
    const TempFolder folder;
    for (const EdgeRecord& record : records)
    {
        SCOPED_TRACE(record.name);
        GameSlotData slot;
        record.change(slot);
        const GameSlotData back = throughJsonText(slot);
        // sameSlot compares the records, and the byte comparison below also catches differences
        // that only the written file shows.
        EXPECT_TRUE(sameSlot(slot, back));
        EXPECT_EQ(slotBytes(slot, folder / "before.save"), slotBytes(back, folder / "after.save"));
    }
}

TEST(SlotJson, DocumentedFormsOfTheSpecialValues)
{
    GameSlotData slot;
    slot.objectValue4 = -std::numeric_limits<double>::infinity();
    slot.objectValue1 = std::numeric_limits<unsigned long long>::max();
    slot.campaignInfos = std::string("A\xFF", 2);
    const Json document = slotJson::toJson(slot);
    // Negative infinity is written as its bits, in upper-case hex.
    EXPECT_EQ(document["objectValue4"].dump(), R"({"bits":"0xFFF0000000000000"})");
    // 2^64 - 1 stays a plain integer in the text and is not rounded through a double.
    EXPECT_EQ(document["objectValue1"].dump(), "18446744073709551615");
    // A text that is not valid UTF-8 becomes a list of its byte values.
    EXPECT_EQ(document["campaignInfos"].dump(), R"({"bytes":[65,255]})");
    // Valid text, here the untouched default, stays a JSON string.
    EXPECT_EQ(document["scoreAndCoinsInfos"].dump(), R"("Score: 0 - Coins: 0")");

    // The keys are the member names, in file order.
    std::vector<std::string> keys;
    // The expected order below is not alphabetical, so this passes only if Json keeps keys in the
    // order toJson inserted them.
    for (const auto& item : document.items())
    {
        keys.push_back(item.key());
    }
    const std::vector<std::string> expected = {
        "leadingValue", "campaignType",  "skillLevel",        "objectValue3", "objectValue4",
        "racketSize",   "objectValue6",  "objectValue7",      "rimCount",     "objectValue1",
        "bagBonuses",   "campaignInfos", "scoreAndCoinsInfos"};
    EXPECT_EQ(keys, expected);

    // The bit form is read for any value, finite ones too, in either case.
    Json changed = document;
    changed["objectValue4"] = Json{{"bits", "0x3ff8000000000000"}};
    GameSlotData back;
    slotJson::fromJson(changed, back);
    EXPECT_EQ(back.objectValue4, 1.5);
}

// Every file of the fuzz corpora and every sample that the reader accepts
// goes through JSON and is written back to the very same bytes.
TEST(SlotJson, EveryReadableCorpusSlotComesBackByteForByte)
{
    const TempFolder folder;
    std::size_t readable = 0;
    for (const char* root : {SLOT_SAMPLES_DIR, SLOT_FUZZ_DIR})
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        {
            // Folders and other non-regular entries of the recursive walk are skipped.
            if (!entry.is_regular_file())
            {
                continue;
            }
            GameSlotData slot;
            // A file the reader rejects with std::runtime_error is skipped; any other exception
            // fails the test.
            try
            {
                std::ifstream in(entry.path(), std::ios::in);
                gameLoading::readDataFromFile(in, slot);
            }
            catch (const std::runtime_error&)
            {
                continue;
            }
            SCOPED_TRACE(entry.path().string());
            ++readable;
            // The comparison is against the original file, not a rewrite of `slot`, so the reader
            // and the writer together must reproduce each readable file exactly.
            EXPECT_EQ(slotBytes(throughJsonText(slot), folder / "back.save"),
                      fileBytes(entry.path()));
        }
    }
    // Guards against a vacuous pass when the folders are empty or every file is rejected.
    EXPECT_GE(readable, 2u) << "the samples at least must read";
}

TEST(SlotJson, Utf8ValidityFollowsTheJsonRules)
{
    // The empty string counts as valid.
    EXPECT_TRUE(slotJson::isValidUtf8(""));
    EXPECT_TRUE(slotJson::isValidUtf8("plain"));
    EXPECT_TRUE(slotJson::isValidUtf8("\xF0\x9F\x8E\xAE"));
    EXPECT_FALSE(slotJson::isValidUtf8("\xC0\xAF"));         // overlong "/"
    EXPECT_FALSE(slotJson::isValidUtf8("\xED\xA0\x80"));     // a surrogate
    EXPECT_FALSE(slotJson::isValidUtf8("\xF4\x90\x80\x80")); // beyond U+10FFFF
    EXPECT_FALSE(slotJson::isValidUtf8("\xE2\x82"));         // cut short
}
} // namespace
