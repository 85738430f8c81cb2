/*
 * Cuts an encoded slot into labelled parts for display, and compares slots byte by byte.
 * slotBytesOf encodes the record with gameSaving::encodeSlot and then replays the same layout
 * through PartWalker. It adds the magic tag and the version by hand, the members through
 * slotFormat::visitFields, and the checksum read back from the encoded bytes. PartWalker keeps a
 * running offset, so each part starts where the previous one ended; partAt relies on that order to
 * find a part by binary search. checksumOfBytes and differingBytes work on raw bytes alone.
 */
#include "gameSave/slotParts.h"

#include "gameSave/gameSaving.h"
#include "gameSave/slotFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace
{
std::string hexText(std::uint64_t value, int digits)
{
    char text[24];
    // The width comes from `digits`; 24 bytes hold "0x", the 16 digits of any u64 and the
    // terminator.
    std::snprintf(text, sizeof text, "0x%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// The shortest text that reads back as the same double; a NaN with its bits,
// since their payloads differ.
std::string doubleText(double value)
{
    if (std::isnan(value))
    {
        return "nan (" + hexText(slotFormat::toBits(value), 16) + ")";
    }
    char text[32];
    // Without a format, to_chars writes the shortest form that reads back exactly, at most 24
    // characters for a double, so the buffer suffices.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// In double quotes; a quote, a backslash and every byte outside printable
// ASCII escaped, so that any byte shows.
std::string quotedBytes(const std::string& bytes)
{
    std::string text = "\"";
    for (const char byte : bytes)
    {
        const auto code = static_cast<unsigned char>(byte);
        // A quote becomes \" and a newline becomes \x0a.
        if (byte == '"' || byte == '\\')
        {
            text += '\\';
            text += byte;
        }
        else if (code < 0x20 || code >= 0x7f)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
            text += escaped;
        }
        else
        {
            text += byte;
        }
    }
    return text + "\"";
}

// Walks the record as the writer does, one part per value.
class PartWalker
{
public:
    std::vector<SlotPart> parts;
    // Where the next part starts; add advances it by each part's size, so the parts tile the bytes
    // with no gap.
    std::size_t offset = 0;

    void add(std::string key, std::string member, std::size_t size, SlotPartType type,
             std::string value)
    {
        parts.push_back({std::move(key), std::move(member), offset, size, type, std::move(value)});
        offset += size;
    }

    // One overload per member type in NumberMembers; overload resolution picks the width and the
    // type tag, so a double member gets 8 bytes and F64.
    void number(const char* name, std::uint32_t value)
    {
        add(name, name, 4, SlotPartType::U32, std::to_string(value));
    }
    void number(const char* name, std::int32_t value)
    {
        add(name, name, 4, SlotPartType::I32, std::to_string(value));
    }
    void number(const char* name, double value)
    {
        add(name, name, 8, SlotPartType::F64, doubleText(value));
    }
    void number(const char* name, unsigned long long value)
    {
        add(name, name, 8, SlotPartType::U64, std::to_string(value));
    }
    void counters(const char* name, const std::vector<std::uint32_t>& values)
    {
        // The count part comes first, then one 4-byte part per counter: three bonuses starting at
        // offset o give parts at o, o+4, o+8 and o+12.
        add(std::string(name) + " count", name, 4, SlotPartType::Count,
            std::to_string(values.size()));
        for (std::size_t index = 0; index < values.size(); ++index)
        {
            add(std::string(name) + "[" + std::to_string(index) + "]", name, 4, SlotPartType::U32,
                std::to_string(values[index]));
        }
    }
    void text(const char* name, const std::string& value)
    {
        add(std::string(name) + " length", name, 4, SlotPartType::Length,
            std::to_string(value.size()));
        // An empty string still gets a Text part, of size 0, so each string keeps both of its
        // parts.
        add(name, name, value.size(), SlotPartType::Text, quotedBytes(value));
    }
};
} // namespace

// Checksum breaks out to the final return, which also answers any value outside the enumerators,
// so every path returns a name.
const char* slotPartTypeName(SlotPartType type)
{
    switch (type)
    {
    case SlotPartType::Magic:
        return "ASCII";
    case SlotPartType::U32:
        return "u32";
    case SlotPartType::I32:
        return "i32";
    case SlotPartType::F64:
        return "f64";
    case SlotPartType::U64:
        return "u64";
    case SlotPartType::Count:
        return "u32 count";
    case SlotPartType::Length:
        return "u32 length";
    case SlotPartType::Text:
        return "bytes";
    case SlotPartType::Checksum:
        break;
    }
    return "CRC-32";
}

SlotBytes slotBytesOf(const GameSlotData& slot)
{
    SlotBytes made;
    // Encoding first means a record that cannot be saved throws before any part is built; the
    // checksum part is later read from these bytes.
    made.bytes = gameSaving::encodeSlot(slot);
    PartWalker walker;
    walker.add("magic", "", sizeof slotFormat::Magic, SlotPartType::Magic,
               std::string(slotFormat::Magic, sizeof slotFormat::Magic));
    walker.add("version", "", 4, SlotPartType::U32, std::to_string(slotFormat::Version));
    slotFormat::visitFields(slot, walker);
    const SlotChecksum checksum = checksumOfBytes(made.bytes);
    walker.add("checksum", "", 4, SlotPartType::Checksum, hexText(checksum.stored, 8));
    made.parts = std::move(walker.parts);
    return made;
}

std::size_t partAt(const std::vector<SlotPart>& parts, std::size_t offset)
{
    // The first part that ends past the offset; parts are in file order.
    const auto found =
        std::upper_bound(parts.begin(), parts.end(), offset,
                         [](std::size_t at, const SlotPart& part) { return at < part.end(); });
    // Skipping empty parts is why this check matters: with parts [0,4), [4,4) and [4,8), offset 4
    // passes over the empty part, because 4 < 4 fails, and gives index 2. An offset in a gap would
    // find a later part that does not hold it.
    if (found == parts.end() || found->offset > offset)
    {
        return parts.size();
    }
    return static_cast<std::size_t>(found - parts.begin());
}

SlotChecksum checksumOfBytes(const std::string& bytes)
{
    SlotChecksum checksum;
    // Fewer than four bytes cannot hold a stored checksum, so present stays false and matches() is
    // false.
    if (bytes.size() < 4)
    {
        return checksum;
    }
    // For 10 bytes, the stored value is bytes 6 to 9 and the computed one covers bytes 0 to 5.
    const std::size_t at = bytes.size() - 4;
    checksum.present = true;
    checksum.stored =
        slotFormat::loadU32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
    checksum.computed = slotFormat::crc32(bytes.substr(0, at));
    return checksum;
}

std::vector<std::size_t> differingBytes(const std::string& left, const std::string& right)
{
    std::vector<std::size_t> differing;
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t at = 0; at < common; ++at)
    {
        if (left[at] != right[at])
        {
            differing.push_back(at);
        }
    }
    // Comparing "abc" with "abxde" gives 2, 3 and 4.
    for (std::size_t at = common; at < std::max(left.size(), right.size()); ++at)
    {
        differing.push_back(at);
    }
    return differing;
}
