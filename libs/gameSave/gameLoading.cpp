/*
 * Decodes a save slot from a stream: a magic tag and a format version, then each record member in
 * the order slotFormat::visitFields gives, then a stored CRC-32 over every byte before it.
 * SlotDecoder is the visitor; each of its reads passes through readSome, which advances the byte
 * offset and the running checksum, so every error names the field and its offset. decodeInto fills
 * a scratch record and moves it into the caller's record only after the trailer checks pass. Byte
 * input is wrapped in a streambuf, so both entry points share the same decoder and messages.
 */
#include "gameSave/gameLoading.h"

#include "gameSave/gameSlotData.h"
#include "gameSave/slotFormat.h"
#include "support/fileBlocks.h"
#include "support/quoting.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace
{
// Uppercase two-digit hex separated by spaces: bytes 0x01 and 0xAB give "01 AB"; pair holds a
// space, two digits and the terminator.
std::string hexBytes(const unsigned char* bytes, std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
    {
        char pair[4];
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += pair;
    }
    return text;
}

std::string hex32(std::uint32_t value)
{
    char text[16];
    // Eight digits with a 0x prefix: 255 gives "0x000000FF".
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Names the bytes being read, for messages. One is made for every field read,
// so it holds pointers only and is put into words only when a message needs it.
class FieldName
{
public:
    // Used as it is, e.g. "the checksum".
    static FieldName plain(const char* description) { return {description, "", -1, false}; }
    // A record member in quotes, then `suffix`: "'bagBonuses' count".
    static FieldName member(const char* name, const char* suffix = "")
    {
        // An index of -1 marks a field that is not an element.
        return {name, suffix, -1, true};
    }
    // One element of a counted member: "'bagBonuses[3]'".
    static FieldName element(const char* name, std::uint32_t index)
    {
        // Stored as int64 so every uint32 index fits next to the -1 marker.
        return {name, "", static_cast<std::int64_t>(index), true};
    }

    // member("bagBonuses", " count") gives "'bagBonuses' count"; element("bagBonuses", 3) gives
    // "'bagBonuses[3]'"; a plain name is returned as given.
    std::string text() const
    {
        if (!inQuotes)
        {
            return name;
        }
        if (index >= 0)
        {
            return "'" + std::string(name) + "[" + std::to_string(index) + "]'";
        }
        return "'" + std::string(name) + "'" + suffix;
    }

    // Only pointers are kept: the strings must outlive the FieldName. Callers here pass literals
    // or the names that visitFields hands the decoder.
    const char* name;
    const char* suffix;
    std::int64_t index;
    bool inQuotes;
};

// Reads the slot field by field, keeping the byte offset for messages and the
// running checksum. Counts and lengths are checked against their bounds
// before anything is allocated, so memory stays small whatever the file claims.
class SlotDecoder
{
public:
    // Keeps a reference: the stream must outlive the decoder.
    explicit SlotDecoder(std::istream& stream) : in(stream) {}

    // Must be called first: the tag and the version are the first checksummed bytes, and trailer's
    // checksum includes them.
    void header()
    {
        unsigned char magic[sizeof slotFormat::Magic];
        const FieldName magicTag = FieldName::plain("the magic tag");
        // readSome rather than readExactly, so a file with no byte at all gets its own message
        // instead of a truncation message.
        const std::size_t got = readSome(magic, sizeof magic, magicTag);
        if (got == 0)
        {
            throw std::runtime_error("save data is empty: the file holds no byte");
        }
        if (got < sizeof magic)
        {
            truncated(magicTag, 0, got, sizeof magic);
        }
        if (std::memcmp(magic, slotFormat::Magic, sizeof magic) != 0)
        {
            throw std::runtime_error(
                "not a Velmorra save: the magic tag at byte offset 0 is " +
                hexBytes(magic, sizeof magic) + ", expected " +
                hexBytes(reinterpret_cast<const unsigned char*>(slotFormat::Magic), sizeof magic) +
                " ('VLMS')");
        }
        // Taken before the read, so the message points at the version's first byte, right after
        // the tag.
        const std::uint64_t at = offset;
        const std::uint32_t version = u32(FieldName::plain("the format version"));
        if (version != slotFormat::Version)
        {
            throw std::runtime_error("unknown save format version " + std::to_string(version) +
                                     " at byte offset " + std::to_string(at) +
                                     " (this program reads version " +
                                     std::to_string(slotFormat::Version) + ")");
        }
    }

    void number(const char* name, std::uint32_t& value) { value = u32(FieldName::member(name)); }
    void number(const char* name, std::int32_t& value)
    {
        // The signed value is read as its 32 raw bits and converted back by slotFormat::fromBits.
        value = slotFormat::fromBits(u32(FieldName::member(name)));
    }
    void number(const char* name, double& value)
    {
        // The double is read as its 64-bit pattern and rebuilt by slotFormat::doubleFromBits.
        value = slotFormat::doubleFromBits(u64(FieldName::member(name)));
    }
    void number(const char* name, unsigned long long& value)
    {
        value = u64(FieldName::member(name));
    }

    void counters(const char* name, std::vector<std::uint32_t>& values)
    {
        // The offset of the count itself, for the bound message.
        const std::uint64_t at = offset;
        const std::uint32_t count = u32(FieldName::member(name, " count"));
        // The count is bounded before assign allocates, so a damaged count cannot request a huge
        // vector.
        checkBound(name, "count", count, at, slotFormat::MaxCounters, "counters");
        values.assign(count, 0);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            values[i] = u32(FieldName::element(name, i));
        }
    }

    void text(const char* name, std::string& value)
    {
        const std::uint64_t at = offset;
        const std::uint32_t length = u32(FieldName::member(name, " length"));
        checkBound(name, "length", length, at, slotFormat::MaxTextBytes, "bytes");
        // Sized and zero-filled first, then overwritten in place by the read.
        value.assign(length, '\0');
        readExactly(reinterpret_cast<unsigned char*>(&value[0]), length,
                    FieldName::member(name, " text"));
    }

    void trailer()
    {
        // Computed before reading the stored value; the stored bytes are read unchecksummed, so
        // they are not folded into their own check.
        const std::uint32_t computed = slotFormat::crc32Final(crc);
        const std::uint64_t at = offset;
        unsigned char bytes[4];
        readExactly(bytes, sizeof bytes, FieldName::plain("the checksum"), false);
        const std::uint32_t stored = slotFormat::loadU32(bytes);
        if (stored != computed)
        {
            throw std::runtime_error("save data checksum mismatch at byte offset " +
                                     std::to_string(at) + ": stored " + hex32(stored) +
                                     ", computed " + hex32(computed) +
                                     " over the bytes before it (the file is damaged)");
        }
        // Any byte after the checksum fails; the offset reported is just past the checksum.
        if (in.peek() != std::char_traits<char>::eof())
        {
            throw std::runtime_error("unexpected data after the checksum at byte offset " +
                                     std::to_string(offset) + " (the slot ends there)");
        }
    }

private:
    // A count or length read at byte offset `at` must stay within its bound
    // before anything is allocated for it.
    static void checkBound(const char* name, const char* what, std::uint32_t value,
                           std::uint64_t at, std::uint32_t limit, const char* unit)
    {
        // Only values above the limit fail; a value equal to the limit is accepted.
        if (value > limit)
        {
            throw std::runtime_error(quoted(name) + " " + what + " " + std::to_string(value) +
                                     " at byte offset " + std::to_string(at) +
                                     " is over the limit of " + std::to_string(limit) + " " + unit);
        }
    }

    std::uint32_t u32(const FieldName& what)
    {
        unsigned char bytes[4];
        readExactly(bytes, sizeof bytes, what);
        return slotFormat::loadU32(bytes);
    }

    std::uint64_t u64(const FieldName& what)
    {
        unsigned char bytes[8];
        readExactly(bytes, sizeof bytes, what);
        return slotFormat::loadU64(bytes);
    }

    void readExactly(unsigned char* dest, std::size_t size, const FieldName& what,
                     bool checksummed = true)
    {
        // The field's start offset, so a truncation reports where the field began and how many of
        // its bytes were present.
        const std::uint64_t at = offset;
        const std::size_t got = readSome(dest, size, what, checksummed);
        if (got < size)
        {
            truncated(what, at, got, size);
        }
    }

    // Reads up to `size` bytes; short only at the end of the data. A read
    // error throws with the system's reason.
    std::size_t readSome(unsigned char* dest, std::size_t size, const FieldName& what,
                         bool checksummed = true)
    {
        // errno is cleared so a value left by an earlier call is not reported as this read's
        // reason.
        errno = 0;
        in.read(reinterpret_cast<char*>(dest), static_cast<std::streamsize>(size));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        // Only a hard stream error throws here; a short read at the end of the data returns the
        // smaller count for the caller to judge.
        if (in.bad())
        {
            throw std::runtime_error("cannot read the save data (" + what.text() +
                                     " at byte offset " + std::to_string(offset + got) +
                                     "): " + (errno != 0 ? errnoText(errno) : "stream error"));
        }
        if (checksummed)
        {
            // Only the bytes actually read enter the checksum.
            crc = slotFormat::crc32Update(crc, dest, got);
        }
        offset += got;
        return got;
    }

    [[noreturn]] void truncated(const FieldName& what, std::uint64_t at, std::size_t got,
                                std::size_t size)
    {
        throw std::runtime_error("save data truncated while reading " + what.text() +
                                 " at byte offset " + std::to_string(at) + " (" +
                                 std::to_string(got) + " of " + std::to_string(size) +
                                 " bytes present)");
    }

    // Shared state: offset and crc advance together in readSome, and trailer relies on crc
    // covering every checksummed byte since the start.
    std::istream& in;
    std::uint64_t offset = 0;
    std::uint32_t crc = slotFormat::Crc32Start;
};
} // namespace

namespace
{
// Decodes into a scratch record so that a failure leaves `slot` untouched.
void decodeInto(std::istream& in, GameSlotData& slot)
{
    // Scratch record: any throw from header, the members or trailer leaves the caller's slot as it
    // was.
    GameSlotData decoded;
    SlotDecoder decoder(in);
    decoder.header();
    slotFormat::visitFields(decoded, decoder);
    decoder.trailer();
    slot = std::move(decoded);
}

// Lets the stream decoder read bytes already in memory, without copying them.
class ByteBuffer : public std::streambuf
{
public:
    ByteBuffer(const char* data, std::size_t size)
    {
        // The get area is only ever read from.
        char* begin = const_cast<char*>(data); // NOLINT(cppcoreguidelines-pro-type-const-cast)
        // Only a get area is set, over the caller's bytes; the data must stay alive while the
        // stream reads it.
        setg(begin, begin, begin + size);
    }
};
} // namespace

void gameLoading::readDataFromFile(std::ifstream& in, GameSlotData& slot)
{
    if (!in.is_open())
    {
        throw std::runtime_error("cannot read the save data: the file is not open");
    }
    // A stream that already failed would read zero bytes and be reported as an empty file, so it
    // is rejected with its own message.
    if (!in)
    {
        throw std::runtime_error("cannot read the save data: the stream had already failed");
    }
    decodeInto(in, slot);
}

void gameLoading::readDataFromBytes(const char* data, std::size_t size, GameSlotData& slot)
{
    // Buffer and stream live on this call's stack; the decoder never holds them past decodeInto.
    ByteBuffer buffer(data, size);
    std::istream in(&buffer);
    decodeInto(in, slot);
}

void gameLoading::readDataFromBytes(const std::string& bytes, GameSlotData& slot)
{
    readDataFromBytes(bytes.data(), bytes.size(), slot);
}

std::string gameLoading::readFailureText(std::uint64_t offset, const std::string& reason)
{
    // At the start of the data the reader is always after the magic tag.
    const std::string where =
        offset == 0 ? "the magic tag at byte offset 0" : "at byte offset " + std::to_string(offset);
    return "cannot read the save data (" + where + "): " + reason;
}
