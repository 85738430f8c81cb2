/*
 * Encodes a slot into the bytes gameLoading reads: the magic tag, the format version, each member
 * in visitFields order, then a CRC-32 over all the bytes before it. SlotEncoder is the visitor
 * that appends the members. It rejects counter lists and texts over the same limits the decoder
 * checks. writeDataToFile encodes before touching the stream, then writes and flushes.
 */
#include "gameSave/gameSaving.h"

#include "gameSave/gameSlotData.h"
#include "gameSave/slotFormat.h"
#include "support/fileBlocks.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace
{
// Appends the members to a byte buffer, little-endian whatever the host.
class SlotEncoder
{
public:
    std::string bytes;

    // Low byte first: 0x01020304 is appended as 04 03 02 01.
    void u32(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            bytes.push_back(static_cast<char>((value >> shift) & 0xFFu));
        }
    }
    void u64(std::uint64_t value)
    {
        // Low 32 bits first, matching the byte order of u32.
        u32(static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
        u32(static_cast<std::uint32_t>(value >> 32));
    }

    void number(const char*, std::uint32_t value) { u32(value); }
    void number(const char*, std::int32_t value) { u32(slotFormat::toBits(value)); }
    void number(const char*, double value) { u64(slotFormat::toBits(value)); }
    void number(const char*, unsigned long long value) { u64(value); }

    void counters(const char* name, const std::vector<std::uint32_t>& values)
    {
        // Checked before the count is written, so the size fits the 32-bit count and the decoder's
        // bound.
        if (values.size() > slotFormat::MaxCounters)
        {
            throw std::runtime_error("cannot save the slot: '" + std::string(name) + "' holds " +
                                     std::to_string(values.size()) + " counters, the limit is " +
                                     std::to_string(slotFormat::MaxCounters));
        }
        u32(static_cast<std::uint32_t>(values.size()));
        for (std::uint32_t value : values)
        {
            u32(value);
        }
    }

    void text(const char* name, const std::string& value)
    {
        // The same limit as the decoder's length check; longer text would make an unreadable file.
        if (value.size() > slotFormat::MaxTextBytes)
        {
            throw std::runtime_error("cannot save the slot: '" + std::string(name) + "' is " +
                                     std::to_string(value.size()) + " bytes long, the limit is " +
                                     std::to_string(slotFormat::MaxTextBytes));
        }
        u32(static_cast<std::uint32_t>(value.size()));
        bytes += value;
    }
};

} // namespace

std::string gameSaving::encodeSlot(const GameSlotData& slot)
{
    SlotEncoder encoder;
    encoder.bytes.append(slotFormat::Magic, sizeof slotFormat::Magic);
    encoder.u32(slotFormat::Version);
    slotFormat::visitFields(slot, encoder);
    // The checksum covers the magic tag, the version and the members, and is appended after them,
    // not over itself.
    encoder.u32(slotFormat::crc32(encoder.bytes));
    return std::move(encoder.bytes);
}

namespace
{

std::string systemReason()
{
    // Falls back to a generic reason when the stream failed without setting errno.
    return errno != 0 ? errnoText(errno) : "the stream reported an error";
}
} // namespace

void gameSaving::writeDataToFile(std::ofstream& out, const GameSlotData& slot)
{
    // Encoding first: a record that cannot be saved leaves the file untouched.
    const std::string bytes = encodeSlot(slot);
    if (!out.is_open())
    {
        throw std::runtime_error("cannot write the save data: the file is not open");
    }
    if (!out)
    {
        throw std::runtime_error("cannot write the save data: the stream had already failed");
    }
    // Cleared so a stale errno is not reported as this write's reason.
    errno = 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushes only after a successful write; either failure is caught by the check below.
    if (out)
    {
        out.flush();
    }
    if (!out)
    {
        throw std::runtime_error("writing the " + std::to_string(bytes.size()) +
                                 " bytes of save data failed: " + systemReason());
    }
}
