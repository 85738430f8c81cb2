/*
 * Implements the slot layout's checksum and byte helpers: a CRC-32 that can be fed in pieces on
 * top of zlib's crc32_z, a bit-exact copy between a double and its 64-bit pattern, and
 * little-endian loads in which the 64-bit load joins two 32-bit loads.
 */
#include "gameSave/slotFormat.h"

#include <cstring>
#include <zlib.h>

namespace slotFormat
{
std::uint32_t crc32Update(std::uint32_t crc, const unsigned char* data, std::size_t size)
{
    // zlib keeps the running value inverted between calls and inverts it
    // again on return; the state here is the raw register.
    return ~static_cast<std::uint32_t>(::crc32_z(~crc & 0xFFFFFFFFu, data, size));
}

std::uint32_t crc32(const std::string& bytes)
{
    return crc32Final(crc32Update(Crc32Start, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size()));
}

std::uint64_t toBits(double value)
{
    std::uint64_t bits = 0;
    // memcpy copies the bits unchanged, while a cast would convert the number's value instead.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double doubleFromBits(std::uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint32_t loadU32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint64_t loadU64(const unsigned char* bytes)
{
    // The low half comes first: bytes 01 00 00 00 02 00 00 00 give 0x0000000200000001.
    return static_cast<std::uint64_t>(loadU32(bytes)) |
           static_cast<std::uint64_t>(loadU32(bytes + 4)) << 32;
}
} // namespace slotFormat
