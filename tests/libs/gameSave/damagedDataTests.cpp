/*
 * Feeds damaged save data to the loader and checks that each kind of damage is refused with a
 * precise message while the target record keeps its marked values. The fixture's failingLoad loads
 * the bytes with loadError and the temporary folder, then decodes the same bytes from memory. Both
 * paths must fail with identical text and leave their records equal to a fresh markedSlot().
 * newGameFields maps each offset of the 133-byte newGame.save sample to the field name the reader
 * reports, so the truncation message for every cut can be predicted.
 */
#include "gameSave/gameLoading.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Returns a copy of bytes with value written lowest byte first over the four bytes from at, so
// 1025 at 56 becomes 01 04 00 00 at offsets 56 to 59. The string is taken by value so the sample
// stays intact; at + 4 must not exceed its size, since operator[] checks nothing.
std::string patchedU32(std::string bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
    return bytes;
}

// Where each field of newGame.save starts (133 bytes in all).
struct FieldStart
{
    // Byte offset where the field begins; entries must stay in ascending order, since the
    // truncation test picks the last entry starting at or before the cut.
    std::size_t offset;
    // The field's name as the reader's messages quote it, quotes included.
    const char* what;
};
// The gaps between offsets give each field's width: 8 bytes at 24 and at 48, 18 bytes of campaign
// text from 88 to 106, 19 bytes of score text from 110 to 129, and a 4-byte checksum ending at
// 133.
const std::vector<FieldStart> newGameFields = {
    {0, "the magic tag"},
    {4, "the format version"},
    {8, "'leadingValue'"},
    {12, "'campaignType'"},
    {16, "'skillLevel'"},
    {20, "'objectValue3'"},
    {24, "'objectValue4'"},
    {32, "'racketSize'"},
    {36, "'objectValue6'"},
    {40, "'objectValue7'"},
    {44, "'rimCount'"},
    {48, "'objectValue1'"},
    {56, "'bagBonuses' count"},
    {60, "'bagBonuses[0]'"},
    {64, "'bagBonuses[1]'"},
    {68, "'bagBonuses[2]'"},
    {72, "'bagBonuses[3]'"},
    {76, "'bagBonuses[4]'"},
    {80, "'bagBonuses[5]'"},
    {84, "'campaignInfos' length"},
    {88, "'campaignInfos' text"},
    {106, "'scoreAndCoinsInfos' length"},
    {110, "'scoreAndCoinsInfos' text"},
    {129, "the checksum"},
};

// Runs the stream reader on a stream the caller opened and returns its runtime_error message, or
// an empty string when the data was accepted.
std::string streamError(std::ifstream& in, GameSlotData& slot)
{
    try
    {
        gameLoading::readDataFromFile(in, slot);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

class DamagedData : public ::testing::Test
{
protected:
    // Reads `bytes` into a marked record; returns the error and checks that
    // the record was not touched.
    std::string failingLoad(const std::string& bytes)
    {
        // The record starts with marked values, so any field a failed read wrote would show in the
        // comparison below.
        GameSlotData slot = markedSlot();
        std::string error = loadError(bytes, slot, dir);
        GameSlotData marked = markedSlot();
        EXPECT_TRUE(sameSlot(marked, slot)) << "after: " << error;
        EXPECT_FALSE(error.empty()) << "the damaged data was accepted";
        // The same bytes decoded from memory: the same words, the record untouched.
        GameSlotData fromBytes = markedSlot();
        try
        {
            gameLoading::readDataFromBytes(bytes, fromBytes);
            // Reached only if the in-memory decoder returned normally, which counts as a failure
            // here.
            ADD_FAILURE() << "the bytes were decoded from memory without error";
        }
        catch (const std::runtime_error& bytesError)
        {
            EXPECT_EQ(bytesError.what(), error);
        }
        EXPECT_TRUE(sameSlot(marked, fromBytes));
        // Returned so callers can check the exact text; an empty result means the load was
        // accepted, which is already flagged above.
        return error;
    }

    TempFolder dir;
};
} // namespace

// Cuts newGame.save at every length from 1 to 132 and checks that each message names the field the
// data ends in, with that field's start offset.
TEST_F(DamagedData, EveryTruncationNamesTheFieldAndItsOffset)
{
    const std::string bytes = sampleBytes("newGame.save");
    ASSERT_EQ(bytes.size(), 133u);
    // Zero bytes get their own message rather than a truncation inside the magic tag.
    EXPECT_EQ(failingLoad(""), "save data is empty: the file holds no byte");
    for (std::size_t cut = 1; cut < bytes.size(); ++cut)
    {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        // Walks to the last field starting at or before the cut, so a cut at a field's first byte
        // blames that field: cut 4 names the format version at offset 4 with none of its bytes
        // present.
        std::size_t field = 0;
        while (field + 1 < newGameFields.size() && newGameFields[field + 1].offset <= cut)
        {
            ++field;
        }
        // Only the text up to the opening parenthesis is fixed, since the count of bytes present
        // changes with each cut; rfind from position 0 tests for that prefix.
        const std::string expected = std::string("save data truncated while reading ") +
                                     newGameFields[field].what + " at byte offset " +
                                     std::to_string(newGameFields[field].offset) + " (";
        EXPECT_EQ(failingLoad(bytes.substr(0, cut)).rfind(expected, 0), 0u) << expected;
    }
    // Two full messages pin the byte count: 108 - 106 = 2 of the length's 4 bytes, and 120 - 110 =
    // 10 of the 19 text bytes that run up to the checksum at 129.
    EXPECT_EQ(failingLoad(bytes.substr(0, 108)),
              "save data truncated while reading 'scoreAndCoinsInfos' length at byte offset 106 "
              "(2 of 4 bytes present)");
    EXPECT_EQ(failingLoad(bytes.substr(0, 120)),
              "save data truncated while reading 'scoreAndCoinsInfos' text at byte offset 110 "
              "(10 of 19 bytes present)");
}

// Damages each byte of both samples with three masks (the lowest bit, the highest bit, all eight
// bits) and checks which rule refuses it.
TEST_F(DamagedData, EveryFlippedByteIsRejected)
{
    for (const char* name : {"newGame.save", "gameInProgress.save"})
    {
        const std::string bytes = sampleBytes(name);
        for (std::size_t at = 0; at < bytes.size(); ++at)
        {
            for (unsigned mask : {0x01u, 0x80u, 0xFFu})
            {
                SCOPED_TRACE(std::string(name) + " byte " + std::to_string(at) + " mask " +
                             std::to_string(mask));
                std::string damaged = bytes;
                damaged[at] = static_cast<char>(damaged[at] ^ mask);
                const std::string error = failingLoad(damaged);
                // Past the fixed-width values, a damaged length may also show as a
                // truncation or an over-limit length: any clear error will do there.
                const char* expected = at < 4    ? "not a Velmorra save"
                                       : at < 8  ? "unknown save format version"
                                       : at < 56 ? "checksum mismatch at byte offset"
                                                 : "";
                EXPECT_NE(error.find(expected), std::string::npos) << error;
            }
        }
    }
}

// The exhaustive sweep over both samples: every truncation and every single
// flipped bit is refused, from a file and from memory alike, with the record
// untouched (failingLoad checks all three). The window's load tests rest on
// this and keep a few representative cases.
TEST_F(DamagedData, EveryTruncationAndEveryFlippedBitOfTheSamplesIsRefused)
{
    for (const char* name : {"newGame.save", "gameInProgress.save"})
    {
        const std::string bytes = sampleBytes(name);
        for (std::size_t length = 0; length < bytes.size(); ++length)
        {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(length) + " bytes");
            failingLoad(bytes.substr(0, length));
            // Stops at the first failing case; with thousands of cases, one broken rule would
            // otherwise repeat its failure for each of them.
            if (HasFailure())
            {
                return;
            }
        }
        // The bit index runs over 8 bits per byte: bit / 8 picks the byte and bit % 8 the bit, so
        // bit 13 flips mask 0x20 of byte 1.
        for (std::size_t bit = 0; bit < 8 * bytes.size(); ++bit)
        {
            SCOPED_TRACE(std::string(name) + " bit " + std::to_string(bit % 8) + " of byte " +
                         std::to_string(bit / 8));
            std::string damaged = bytes;
            damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
            failingLoad(damaged);
            if (HasFailure())
            {
                return;
            }
        }
    }
}

// Patches counts and lengths just past their limits and to the largest 32-bit value, and expects
// the limit message rather than an attempt to read that many items.
TEST_F(DamagedData, LengthsAndCountsOverTheLimitsAreRefused)
{
    const std::string bytes = sampleBytes("newGame.save");
    const struct
    {
        std::size_t at;
        std::uint32_t value;
        const char* error;
    } cases[] = {
        {56, 1025, "'bagBonuses' count 1025 at byte offset 56 is over the limit of 1024 counters"},
        {56, 0xFFFFFFFFu,
         "'bagBonuses' count 4294967295 at byte offset 56 is over the limit of 1024 counters"},
        {84, 4097, "'campaignInfos' length 4097 at byte offset 84 is over the limit of 4096 bytes"},
        {106, 0xFFFFFFFFu,
         "'scoreAndCoinsInfos' length 4294967295 at byte offset 106 is over the limit of 4096 "
         "bytes"},
    };
    for (const auto& tc : cases)
    {
        EXPECT_EQ(failingLoad(patchedU32(bytes, tc.at, tc.value)), tc.error);
    }
    // Within the limits, a count larger than the data is a truncation.
    EXPECT_EQ(failingLoad(patchedU32(bytes, 56, 1024))
                  .rfind("save data truncated while reading 'bagBonuses[", 0),
              0u);
}

// Appends one zero byte, then a whole second sample, after a complete slot; both are refused at
// offset 133, the slot's own length.
TEST_F(DamagedData, BytesAfterTheChecksumAreRefused)
{
    const std::string bytes = sampleBytes("newGame.save");
    EXPECT_EQ(failingLoad(bytes + '\0'),
              "unexpected data after the checksum at byte offset 133 (the slot ends there)");
    EXPECT_EQ(failingLoad(bytes + sampleBytes("gameInProgress.save")),
              "unexpected data after the checksum at byte offset 133 (the slot ends there)");
}

TEST_F(DamagedData, ForeignHeadersAreRefused)
{
    const std::string bytes = sampleBytes("newGame.save");
    EXPECT_EQ(failingLoad("vlms" + bytes.substr(4)),
              "not a Velmorra save: the magic tag at byte offset 0 is 76 6C 6D 73, expected 56 4C "
              "4D 53 ('VLMS')");
    // Three bytes cannot hold the tag, so the reader reports a truncation instead of comparing the
    // tag.
    EXPECT_EQ(failingLoad("VLM"),
              "save data truncated while reading the magic tag at byte offset 0 (3 of 4 bytes "
              "present)");
    // Versions on either side of the one accepted version are both refused.
    EXPECT_EQ(failingLoad(patchedU32(bytes, 4, 2)),
              "unknown save format version 2 at byte offset 4 (this program reads version 1)");
    EXPECT_EQ(failingLoad(patchedU32(bytes, 4, 0)),
              "unknown save format version 0 at byte offset 4 (this program reads version 1)");
}

// /dev/zero never ends, so this test finishes only if the reader refuses the zero tag after its
// first four bytes instead of reading on; it needs a system that provides that device.
TEST_F(DamagedData, EndlessZerosStopAtTheMagicTag)
{
    std::ifstream in("/dev/zero");
    ASSERT_TRUE(in.is_open());
    GameSlotData slot = markedSlot();
    EXPECT_EQ(streamError(in, slot), "not a Velmorra save: the magic tag at byte offset 0 is 00 00 "
                                     "00 00, expected 56 4C 4D 53 ('VLMS')");
    GameSlotData marked = markedSlot();
    EXPECT_TRUE(sameSlot(marked, slot));
}

// Covers streams that cannot be read at all: a folder, a stream never opened, and one whose
// failbit is set before the call.
TEST_F(DamagedData, UnreadableStreamsReportWhy)
{
    GameSlotData slot;
    // On this system a folder opens as an ifstream, but reading it fails, and the message carries
    // the system's reason text.
    std::ifstream folder(dir.path());
    ASSERT_TRUE(folder.is_open()) << "a folder opens as a stream on this system";
    EXPECT_EQ(streamError(folder, slot),
              "cannot read the save data (the magic tag at byte offset 0): Is a directory");
    // The same words where the reading is done before the decoding (a folder
    // refused by the slot file reader, a read error).
    EXPECT_EQ(gameLoading::readFailureText(0, "Is a directory"),
              "cannot read the save data (the magic tag at byte offset 0): Is a directory");
    // readFailureText words reads done outside the decoder the same way: offset 0 names the magic
    // tag, while any other offset is given only as a number.
    EXPECT_EQ(gameLoading::readFailureText(61, "Input/output error"),
              "cannot read the save data (at byte offset 61): Input/output error");

    // A default-constructed stream has no file attached.
    std::ifstream closed;
    EXPECT_EQ(streamError(closed, slot), "cannot read the save data: the file is not open");

    std::ifstream failed(samplePath("newGame.save"));
    // A failbit set before the call is reported as an earlier failure, not as damaged data.
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(streamError(failed, slot),
              "cannot read the save data: the stream had already failed");
}
