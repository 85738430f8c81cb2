#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Byte layout of a save slot, shared by the reader and the writer. FORMAT.md
// describes the same layout as a table.
namespace slotFormat
{
// "VLMS": Velmorra slot.
constexpr char Magic[4] = {'V', 'L', 'M', 'S'};
constexpr std::uint32_t Version = 1;
// Bounds that keep a reader's memory small whatever a damaged file claims; the
// writer refuses records beyond them so that every written slot reads back.
constexpr std::uint32_t MaxTextBytes = 4096;
constexpr std::uint32_t MaxCounters = 1024;
// The largest file a slot can be: the fixed fields, every counter and both
// strings at their bounds, and the checksum.
constexpr std::uint32_t MaxSlotBytes = 72 + 4 * MaxCounters + 2 * MaxTextBytes;

static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "the slot stores its real number as IEEE-754 binary64 bits");
static_assert(std::numeric_limits<unsigned long long>::digits == 64,
              "the slot stores objectValue1 as 64 bits");

// CRC-32 with the reflected 0xEDB88320 polynomial (the one of zip and PNG).
// Feed the bytes piecewise: crc = crc32Update(crc, ...), starting from
// Crc32Start, then take crc32Final(crc).
constexpr std::uint32_t Crc32Start = 0xFFFFFFFFu;
std::uint32_t crc32Update(std::uint32_t crc, const unsigned char* data, std::size_t size);
inline std::uint32_t crc32Final(std::uint32_t crc)
{
    return crc ^ 0xFFFFFFFFu;
}
std::uint32_t crc32(const std::string& bytes);

// Signed values travel as their two's complement bit pattern.
inline std::uint32_t toBits(std::int32_t value)
{
    return static_cast<std::uint32_t>(value);
}
inline std::int32_t fromBits(std::uint32_t bits)
{
    if (bits <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    {
        return static_cast<std::int32_t>(bits);
    }
    return -static_cast<std::int32_t>(~bits) - 1;
}
std::uint64_t toBits(double value);
double doubleFromBits(std::uint64_t bits);

// Little-endian decoding of the first 4 or 8 bytes of `bytes`.
std::uint32_t loadU32(const unsigned char* bytes);
std::uint64_t loadU64(const unsigned char* bytes);

// Calls the visitor once per member of the slot, in file order, with the
// member's name: number() for the fixed-width values, counters() for the
// counted vector, text() for the length-prefixed strings. Reader and writer
// both walk the record through this one list, so they cannot disagree.
template <class Slot, class Visitor> void visitFields(Slot& slot, Visitor& visitor)
{
    visitor.number("leadingValue", slot.leadingValue);
    visitor.number("campaignType", slot.campaignType);
    visitor.number("skillLevel", slot.skillLevel);
    visitor.number("objectValue3", slot.objectValue3);
    visitor.number("objectValue4", slot.objectValue4);
    visitor.number("racketSize", slot.racketSize);
    visitor.number("objectValue6", slot.objectValue6);
    visitor.number("objectValue7", slot.objectValue7);
    visitor.number("rimCount", slot.rimCount);
    visitor.number("objectValue1", slot.objectValue1);
    visitor.counters("bagBonuses", slot.bagBonuses);
    visitor.text("campaignInfos", slot.campaignInfos);
    visitor.text("scoreAndCoinsInfos", slot.scoreAndCoinsInfos);
}
} // namespace slotFormat
