/*
 * Checks that saving and loading undo each other. Records with edge values are written to bytes,
 * read back into a marked record, compared, and written again, which must give the same bytes. The
 * committed samples must rewrite unchanged, and the makeSampleSaves program must regenerate them
 * exactly.
 */
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "gameSave/slotFormat.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>

namespace
{
// A case's name and the change it makes to a default record before the round trip.
struct RoundTripCase
{
    const char* name;
    std::function<void(GameSlotData&)> change;
};

const RoundTripCase roundTripCases[] = {
    {"new game", [](GameSlotData&) {}},
    {"extreme numbers",
     [](GameSlotData& s)
     {
         s.leadingValue = std::numeric_limits<std::int32_t>::min();
         s.campaignType = 0xFFFFFFFFu;
         s.skillLevel = 0x80000000u;
         s.objectValue3 = 0x7FFFFFFFu;
         // The smallest subnormal double must pass through the 8-byte field without turning into
         // zero.
         s.objectValue4 = std::numeric_limits<double>::denorm_min();
         s.rimCount = std::numeric_limits<std::int32_t>::max();
         s.objectValue1 = std::numeric_limits<unsigned long long>::max();
     }},
    {"negative zero and infinity",
     [](GameSlotData& s)
     {
         // -0.0 and +0.0 compare equal as doubles, but the byte-for-byte rewrite below tells them
         // apart.
         s.objectValue4 = -0.0;
         s.rimCount = -1;
         s.bagBonuses = {0xFFFFFFFFu};
         s.campaignInfos = std::to_string(std::numeric_limits<double>::infinity());
     }},
    {"NaN with a payload",
     [](GameSlotData& s) { s.objectValue4 = slotFormat::doubleFromBits(0xFFF4000000ABCDEFull); }},
    {"signalling NaN",
     [](GameSlotData& s) { s.objectValue4 = slotFormat::doubleFromBits(0x7FF0000000000001ull); }},
    {"empty strings and no counters",
     [](GameSlotData& s)
     {
         s.bagBonuses.clear();
         s.campaignInfos.clear();
         s.scoreAndCoinsInfos.clear();
     }},
    {"binary text bytes",
     [](GameSlotData& s)
     {
         // Nine bytes including a NUL, CR LF and bytes past ASCII; the explicit length keeps the
         // NUL from ending the string.
         s.campaignInfos = std::string("a\0b\r\n\x1A\xFF\xC3\xA9", 9);
         s.scoreAndCoinsInfos = "\n";
     }},
    {"largest allowed sizes",
     [](GameSlotData& s)
     {
         s.bagBonuses.assign(slotFormat::MaxCounters, 0);
         for (std::size_t i = 0; i < s.bagBonuses.size(); ++i)
         {
             // The cast keeps only the low 32 bits of the product, spreading the counters over the
             // 32-bit range.
             s.bagBonuses[i] = static_cast<std::uint32_t>(i * 2654435761u);
         }
         s.campaignInfos.assign(slotFormat::MaxTextBytes, 'c');
         s.scoreAndCoinsInfos.assign(slotFormat::MaxTextBytes, '\0');
     }},
};
} // namespace

TEST(ReadWrite, WrittenRecordsReadBackEqualAndRewriteIdentically)
{
    TempFolder dir;
    for (const RoundTripCase& tc : roundTripCases)
    {
        SCOPED_TRACE(tc.name);
        GameSlotData original;
        tc.change(original);
        const std::string bytes = saveToBytes(original, dir);

        // Marked target: a field the reader skipped would keep its mark and fail the comparison.
        GameSlotData read = markedSlot();
        loadFromBytes(bytes, read, dir);
        EXPECT_TRUE(sameSlot(original, read));
        // Writing the read record must give the same bytes, which also catches NaN payloads and
        // signs of zero that comparing values may miss.
        EXPECT_EQ(saveToBytes(read, dir), bytes);
    }
}

TEST(ReadWrite, SamplesRewriteByteForByte)
{
    TempFolder dir;
    for (const char* name : {"newGame.save", "gameInProgress.save"})
    {
        SCOPED_TRACE(name);
        const std::string bytes = sampleBytes(name);
        ASSERT_FALSE(bytes.empty());
        GameSlotData slot;
        loadFromBytes(bytes, slot, dir);
        EXPECT_EQ(saveToBytes(slot, dir), bytes);
    }
}

TEST(ReadWrite, GeneratorReproducesTheCommittedSamples)
{
    TempFolder dir;
    // Runs the generator with the folder quoted and its output discarded; a zero result requires a
    // successful exit, not the generator's usage code 2 or error code 1.
    const std::string command =
        std::string("\"") + MAKE_SAMPLE_SAVES + "\" \"" + dir.path().string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"newGame.save", "gameInProgress.save"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(readBytes(dir.file(name)), sampleBytes(name));
    }
}
