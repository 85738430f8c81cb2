// A slot's bytes cut into its parts: every byte of every slot in exactly one
// part, in file order, at the offsets the reader itself names; the values as
// text; the checksum stored and recomputed; the bytes two slots differ in.
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "gameSave/slotFormat.h"
#include "gameSave/slotParts.h"
#include "slotPartsCheck.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A record of random values: counters and strings of random lengths up to
// their bounds, strings of any bytes, the real number any bit pattern.
GameSlotData randomSlot(std::mt19937& random)
{
    // draw returns a uniform value from 0 to most, both ends included.
    const auto draw = [&random](std::uint32_t most)
    { return std::uniform_int_distribution<std::uint32_t>(0, most)(random); };
    // A string of random length up to most, with each byte drawn from 0 to 255.
    const auto bytes = [&](std::uint32_t most)
    {
        std::string text(draw(most), '\0');
        for (char& byte : text)
        {
            byte = static_cast<char>(draw(255));
        }
        return text;
    };
    GameSlotData slot;
    // Fields are drawn in a fixed order, so the seed alone fixes every record; fields not set here
    // keep a new record's values.
    slot.leadingValue = slotFormat::fromBits(draw(std::numeric_limits<std::uint32_t>::max()));
    slot.skillLevel = draw(std::numeric_limits<std::uint32_t>::max());
    // The upper 32 bits are random, while the lower bits only range from 0 to 7.
    slot.objectValue4 = slotFormat::doubleFromBits(
        std::uint64_t{draw(std::numeric_limits<std::uint32_t>::max())} << 32 | draw(7));
    slot.rimCount = slotFormat::fromBits(draw(std::numeric_limits<std::uint32_t>::max()));
    // Only the upper 32 bits are random; the lower 32 stay zero.
    slot.objectValue1 = std::uint64_t{draw(std::numeric_limits<std::uint32_t>::max())} << 32;
    slot.bagBonuses.resize(draw(slotFormat::MaxCounters));
    for (std::uint32_t& counter : slot.bagBonuses)
    {
        counter = draw(std::numeric_limits<std::uint32_t>::max());
    }
    slot.campaignInfos = bytes(slotFormat::MaxTextBytes);
    // draw(1) picks the bound: half the time 0, giving an empty string, otherwise up to
    // MaxTextBytes.
    slot.scoreAndCoinsInfos = bytes(draw(1) == 0 ? 0 : slotFormat::MaxTextBytes);
    return slot;
}

// Returns the first part with that key; a missing key throws, which gtest reports as a failure of
// the calling test.
const SlotPart& partNamed(const SlotBytes& made, const std::string& key)
{
    for (const SlotPart& part : made.parts)
    {
        if (part.key == key)
        {
            return part;
        }
    }
    throw std::runtime_error("no part '" + key + "'");
}
} // namespace

TEST(SlotParts, CoverEveryByteOfEverySlotOnceInOrderAtTheReadersOffsets)
{
    // Two samples, records encoded here, both size extremes and 40 random records from a fixed
    // seed, so any failure repeats from run to run.
    std::vector<std::pair<std::string, std::string>> slots = {
        {"newGame.save", sampleBytes("newGame.save")},
        {"gameInProgress.save", sampleBytes("gameInProgress.save")},
        {"a new game's record", gameSaving::encodeSlot(GameSlotData())},
        {"the marked record", gameSaving::encodeSlot(markedSlot())},
    };
    GameSlotData full;
    full.bagBonuses.assign(slotFormat::MaxCounters, 7);
    full.campaignInfos.assign(slotFormat::MaxTextBytes, 'c');
    full.scoreAndCoinsInfos.assign(slotFormat::MaxTextBytes, '\0');
    slots.emplace_back("every counter and string at its bound", gameSaving::encodeSlot(full));
    GameSlotData empty;
    empty.bagBonuses.clear();
    empty.campaignInfos.clear();
    empty.scoreAndCoinsInfos.clear();
    slots.emplace_back("no counter and empty strings", gameSaving::encodeSlot(empty));
    std::mt19937 random(20261217);
    for (int fuzzed = 0; fuzzed < 40; ++fuzzed)
    {
        slots.emplace_back("random slot " + std::to_string(fuzzed),
                           gameSaving::encodeSlot(randomSlot(random)));
    }

    for (const auto& [name, bytes] : slots)
    {
        SCOPED_TRACE(name);
        // The parts are those of the record the reader made of the bytes.
        GameSlotData read;
        // The parts are made from the record the reader produced; both problem checks return an
        // empty string when the parts fit the bytes and describe the mismatch otherwise.
        gameLoading::readDataFromBytes(bytes, read);
        const SlotBytes made = slotBytesOf(read);
        EXPECT_EQ(partsCoverageProblem(made, bytes), "");
        EXPECT_EQ(partsOffsetProblem(made), "");
        // 2 header parts, 10 fixed fields, the count, one part per counter, two lengths, two texts
        // and the checksum: newGame.save with 6 counters gives 24 parts.
        EXPECT_EQ(made.parts.size(), 2 + 10 + 1 + read.bagBonuses.size() + 4 + 1);
    }
}

TEST(SlotParts, ShowEachValueWithItsTypeAsTheRecordHoldsIt)
{
    // Edge values for each type of part, with 2 counters so the offsets trace easily: count at 56,
    // counters at 60 and 64, campaign length at 68 with 12 text bytes from 72, score length at 84
    // and its empty text at 88.
    GameSlotData slot;
    slot.rimCount = -1;
    slot.objectValue4 = slotFormat::doubleFromBits(0x7ff8000000000001u);
    slot.objectValue1 = 18446744073709551615u;
    slot.bagBonuses = {0, 4294967295u};
    // Quotes, a backslash, a control byte, a byte past ASCII and a NUL.
    slot.campaignInfos = std::string("say \"hi\"\\\x01\xe9\0", 12);
    slot.scoreAndCoinsInfos = "";
    const SlotBytes made = slotBytesOf(slot);
    const struct
    {
        const char* key;
        std::size_t offset;
        std::size_t size;
        SlotPartType type;
        std::string value;
    } parts[] = {
        {"magic", 0, 4, SlotPartType::Magic, "VLMS"},
        {"version", 4, 4, SlotPartType::U32, "1"},
        {"leadingValue", 8, 4, SlotPartType::I32, "1"},
        {"objectValue4", 24, 8, SlotPartType::F64, "nan (0x7ff8000000000001)"},
        {"rimCount", 44, 4, SlotPartType::I32, "-1"},
        {"objectValue1", 48, 8, SlotPartType::U64, "18446744073709551615"},
        {"bagBonuses count", 56, 4, SlotPartType::Count, "2"},
        {"bagBonuses[1]", 64, 4, SlotPartType::U32, "4294967295"},
        {"campaignInfos length", 68, 4, SlotPartType::Length, "12"},
        {"campaignInfos", 72, 12, SlotPartType::Text, "\"say \\\"hi\\\"\\\\\\x01\\xe9\\x00\""},
        {"scoreAndCoinsInfos", 88, 0, SlotPartType::Text, "\"\""},
        {"checksum", 88, 4, SlotPartType::Checksum,
         "0x" +
             [&]
             {
                 // The checksum's value is computed here over the first 88 bytes and written as 0x
                 // plus eight lowercase hex digits, as %08x prints it.
                 char hex[9];
                 std::snprintf(hex, sizeof hex, "%08x",
                               slotFormat::crc32(made.bytes.substr(0, 88)));
                 return std::string(hex);
             }()},
    };
    // Each part is looked up by key, so the order of this list does not matter, and parts not
    // listed are not checked here.
    for (const auto& expected : parts)
    {
        SCOPED_TRACE(expected.key);
        const SlotPart& part = partNamed(made, expected.key);
        EXPECT_EQ(part.offset, expected.offset);
        EXPECT_EQ(part.size, expected.size);
        EXPECT_EQ(part.type, expected.type);
        EXPECT_EQ(part.value, expected.value);
    }
    // member names the record member a part comes from; the checksum has none.
    EXPECT_EQ(partNamed(made, "bagBonuses[1]").member, "bagBonuses");
    EXPECT_EQ(partNamed(made, "checksum").member, "");
    // An empty string's text holds no byte: the checksum's first byte is the checksum's.
    EXPECT_EQ(made.parts[partAt(made.parts, 88)].key, "checksum");
    // partAt returns the index of the part holding a byte, and the part count for an offset past
    // the last byte.
    EXPECT_EQ(partAt(made.parts, made.bytes.size()), made.parts.size());
}

TEST(SlotParts, TheChecksumStoredAndRecomputed)
{
    // Byte 20 lies inside a fixed-width field, so flipping bit 4 there changes the computed
    // checksum but not the stored one.
    const std::string sound = gameSaving::encodeSlot(markedSlot());
    std::string damaged = sound;
    damaged[20] = static_cast<char>(damaged[20] ^ 0x10);
    const struct
    {
        const char* bytes;
        std::string data;
        bool present;
        bool matches;
    } cases[] = {
        {"sound", sound, true, true},
        {"a byte before the checksum flipped", damaged, true, false},
        {"too short to hold one", "VLM", false, false},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.bytes);
        // The computed value covers all bytes but the last four; 'VLM' is too short to hold a
        // checksum, so it counts as absent and not matching.
        const SlotChecksum checksum = checksumOfBytes(each.data);
        EXPECT_EQ(checksum.present, each.present);
        EXPECT_EQ(checksum.matches(), each.matches);
    }
    const SlotChecksum soundSum = checksumOfBytes(sound);
    const SlotChecksum damagedSum = checksumOfBytes(damaged);
    EXPECT_EQ(damagedSum.stored, soundSum.stored);
    EXPECT_EQ(damagedSum.computed, slotFormat::crc32(damaged.substr(0, damaged.size() - 4)));
    EXPECT_EQ(soundSum.computed, soundSum.stored);
}

// The record as applied against the file on disk: the bytes that differ are
// those of the edited values and of the checksum, no other.
TEST(SlotParts, TheBytesThatDifferAreThoseOfTheEditedPartsAndTheChecksum)
{
    const std::string disk = sampleBytes("gameInProgress.save");
    GameSlotData onDisk;
    gameLoading::readDataFromBytes(disk, onDisk);
    // differingBytes lists each offset where the strings differ, plus every offset that only the
    // longer string has.
    EXPECT_TRUE(differingBytes(disk, disk).empty());
    EXPECT_EQ(differingBytes("abc", "abcde"), (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(differingBytes("axc", "abc"), (std::vector<std::size_t>{1}));

    GameSlotData applied = onDisk;
    // One changed fixed field and one extra counter make the new bytes four bytes longer than the
    // file.
    applied.skillLevel = onDisk.skillLevel + 1;
    applied.bagBonuses.push_back(5);
    const SlotBytes made = slotBytesOf(applied);
    std::vector<std::string> parts;
    // Runs of differing bytes in the same part collapse into one entry, giving the changed parts
    // in file order; an offset with no part would be named 'past the end'.
    for (const std::size_t at : differingBytes(made.bytes, disk))
    {
        const std::size_t index = partAt(made.parts, at);
        const std::string key = index < made.parts.size() ? made.parts[index].key : "past the end";
        if (parts.empty() || parts.back() != key)
        {
            parts.push_back(key);
        }
    }
    // A counter more moves every byte after it: the strings and the checksum
    // lie four bytes further on.
    ASSERT_GE(parts.size(), 3u);
    EXPECT_EQ(parts[0], "skillLevel");
    EXPECT_EQ(parts[1], "bagBonuses count");
    EXPECT_EQ(parts.back(), "checksum");
}
