/*
 * Tests the byte-level helpers of the save format and pins the whole layout. CRC-32 is checked
 * against fixed values and computed in two pieces. Signed conversions are checked at the edges of
 * the 32-bit range. A fixture holds one record beside its exact bytes, so the writer and the
 * reader are each checked against the same table.
 */
#include "gameSave/slotFormat.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Crc32, MatchesTheStandardCheckValues)
{
    // Published check values of CRC-32 (zip, PNG).
    EXPECT_EQ(slotFormat::crc32(""), 0x00000000u);
    EXPECT_EQ(slotFormat::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(slotFormat::crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(slotFormat::crc32(std::string(1, '\xFF')), 0xFF000000u);
}

TEST(Crc32, PiecewiseEqualsWhole)
{
    const std::string text = "Velmorra save slot";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // The running value starts at Crc32Start, goes through any number of crc32Update calls, and
    // only crc32Final turns it into the checksum; splitting at byte 5 must not change the result.
    std::uint32_t crc = slotFormat::Crc32Start;
    crc = slotFormat::crc32Update(crc, bytes, 5);
    crc = slotFormat::crc32Update(crc, bytes + 5, text.size() - 5);
    EXPECT_EQ(slotFormat::crc32Final(crc), slotFormat::crc32(text));
}

TEST(SignedBits, RoundTripAtTheEdges)
{
    for (std::int32_t value : {0, 1, -1, -2, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()})
    {
        // toBits and fromBits reinterpret two's-complement bits, so every value comes back
        // unchanged; -1 is all ones and the minimum is the top bit alone.
        EXPECT_EQ(slotFormat::fromBits(slotFormat::toBits(value)), value);
    }
    EXPECT_EQ(slotFormat::toBits(-1), 0xFFFFFFFFu);
    EXPECT_EQ(slotFormat::fromBits(0x80000000u), std::numeric_limits<std::int32_t>::min());
}

// A record written out byte by byte, so that the layout cannot drift without a
// test noticing: every field has bytes that differ in order, and the checksum
// was computed with an independent CRC-32 implementation.
class LayoutFixture : public ::testing::Test
{
protected:
    static void fill(GameSlotData& slot)
    {
        slot.leadingValue = -2;
        slot.campaignType = 1;
        slot.skillLevel = 2;
        slot.objectValue3 = 0x01020304u;
        slot.objectValue4 = 1.75;
        slot.racketSize = 0;
        slot.objectValue6 = 7;
        slot.objectValue7 = 0x80000000u;
        slot.rimCount = -1;
        slot.objectValue1 = 0x0102030405060708ull;
        slot.bagBonuses = {5, 0xA0B0C0D0u};
        slot.campaignInfos = "Ab";
        slot.scoreAndCoinsInfos = "";
    }

    // Rows follow file order, one field each; the writer and reader tests below both compare
    // against this one table.
    const std::string bytes = fromHex(R"(
        56 4C 4D 53              magic "VLMS"
        01 00 00 00              version 1
        FE FF FF FF              leadingValue -2
        01 00 00 00              campaignType
        02 00 00 00              skillLevel
        04 03 02 01              objectValue3
        00 00 00 00 00 00 FC 3F  objectValue4 1.75
        00 00 00 00              racketSize
        07 00 00 00              objectValue6
        00 00 00 80              objectValue7
        FF FF FF FF              rimCount -1
        08 07 06 05 04 03 02 01  objectValue1
        02 00 00 00 05 00 00 00 D0 C0 B0 A0   bagBonuses
        02 00 00 00 41 62        campaignInfos "Ab"
        00 00 00 00              scoreAndCoinsInfos ""
        2C 1A 5E 41              CRC-32)");
    TempFolder dir;
};

TEST_F(LayoutFixture, WriterProducesTheDocumentedBytes)
{
    GameSlotData slot;
    fill(slot);
    // saveToBytes writes through the temporary folder; the result must match the table byte for
    // byte.
    EXPECT_EQ(saveToBytes(slot, dir), bytes);
}

TEST_F(LayoutFixture, ReaderDecodesTheDocumentedBytes)
{
    GameSlotData expected;
    fill(expected);
    // Reading into a marked record shows that every field is overwritten, not only the ones that
    // differ from defaults.
    GameSlotData slot = markedSlot();
    loadFromBytes(bytes, slot, dir);
    EXPECT_TRUE(sameSlot(expected, slot));
}
