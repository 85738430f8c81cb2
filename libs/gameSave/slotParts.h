#pragma once

#include "gameSave/gameSlotData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A slot's bytes cut into the parts the format lays out, for a view that
// shows where each value lives: the magic tag, the format version, each
// member in file order (slotFormat::visitFields: each number, the counters'
// count and each counter, each string's length and its bytes), and the
// checksum. Plain C++: no toolkit.

// How a part's bytes are read.
enum class SlotPartType
{
    // The four ASCII bytes of the magic tag.
    Magic,
    U32,
    I32,
    // The IEEE-754 binary64 bit pattern.
    F64,
    U64,
    // How many counters follow (u32).
    Count,
    // How many bytes of text follow (u32).
    Length,
    // Raw bytes.
    Text,
    // The CRC-32 of every byte before it (u32).
    Checksum,
};

// "u32", "i32", "f64", "u64", "bytes", "CRC-32"...: the type as a column shows it.
const char* slotPartTypeName(SlotPartType type);

struct SlotPart
{
    // What the part is: "magic", "version", a member's name ("skillLevel"),
    // a counter ("bagBonuses[2]"), "bagBonuses count", "campaignInfos
    // length", a string ("campaignInfos"), "checksum".
    std::string key;
    // The record member it belongs to ("bagBonuses" for the count and every
    // counter, "campaignInfos" for its length and its text); empty for the
    // magic tag, the version and the checksum.
    std::string member;
    std::size_t offset = 0;
    // 0 for an empty string's text.
    std::size_t size = 0;
    SlotPartType type = SlotPartType::U32;
    // The value as text: a number in decimal ("nan (0x7ff8000000000001)" for
    // a NaN, with its bits), a string quoted with its unprintable bytes
    // escaped, the magic tag as its letters, the checksum in hex.
    std::string value;

    std::size_t end() const { return offset + size; }
};

// The bytes the record `slot` is saved as (gameSaving::encodeSlot) and
// their parts, in file order, each byte in exactly one part.
struct SlotBytes
{
    std::string bytes;
    std::vector<SlotPart> parts;
};

// Throws std::runtime_error for a record that cannot be saved, as
// gameSaving::encodeSlot does.
SlotBytes slotBytesOf(const GameSlotData& slot);

// The index of the part that holds the byte at `offset`; parts.size() when
// none does (past the end). An empty part holds no byte.
std::size_t partAt(const std::vector<SlotPart>& parts, std::size_t offset);

// The checksum a slot's bytes store in their last four bytes, and the one
// computed over every byte before them: equal in a sound slot.
struct SlotChecksum
{
    // False when the bytes are too short to hold one.
    bool present = false;
    std::uint32_t stored = 0;
    std::uint32_t computed = 0;

    bool matches() const { return present && stored == computed; }
};
SlotChecksum checksumOfBytes(const std::string& bytes);

// The offsets, in order, at which `left` and `right` differ; a byte that
// only the longer one has differs.
std::vector<std::size_t> differingBytes(const std::string& left, const std::string& right);
