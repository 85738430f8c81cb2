#pragma once

#include "gameSave/gameSlotData.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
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

// A fixed-width member of the slot: its name in messages and JSON, and where
// the record holds it.
template <class Value> struct NumberMember
{
    const char* name;
    Value GameSlotData::*member;
};
template <class Value>
constexpr NumberMember<Value> numberMember(const char* name, Value GameSlotData::*member)
{
    return {name, member};
}

// The fixed-width members in file order; each keeps its own type, which
// decides how many bytes it takes and how they are read.
inline constexpr auto NumberMembers =
    std::make_tuple(numberMember("leadingValue", &GameSlotData::leadingValue),
                    numberMember("campaignType", &GameSlotData::campaignType),
                    numberMember("skillLevel", &GameSlotData::skillLevel),
                    numberMember("objectValue3", &GameSlotData::objectValue3),
                    numberMember("objectValue4", &GameSlotData::objectValue4),
                    numberMember("racketSize", &GameSlotData::racketSize),
                    numberMember("objectValue6", &GameSlotData::objectValue6),
                    numberMember("objectValue7", &GameSlotData::objectValue7),
                    numberMember("rimCount", &GameSlotData::rimCount),
                    numberMember("objectValue1", &GameSlotData::objectValue1));

// Calls the visitor once per member of the slot, in file order, with the
// member's name: number() for the fixed-width values (NumberMembers),
// counters() for the counted vector, text() for the length-prefixed strings.
// Reader and writer both walk the record through this one list, so they
// cannot disagree. `Slot` is GameSlotData, const or not.
template <class Slot, class Visitor> void visitFields(Slot& slot, Visitor& visitor)
{
    std::apply([&slot, &visitor](const auto&... number)
               { (visitor.number(number.name, slot.*number.member), ...); },
               NumberMembers);
    visitor.counters("bagBonuses", slot.bagBonuses);
    visitor.text("campaignInfos", slot.campaignInfos);
    visitor.text("scoreAndCoinsInfos", slot.scoreAndCoinsInfos);
}
} // namespace slotFormat
