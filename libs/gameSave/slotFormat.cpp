#include "gameSave/slotFormat.h"

#include <array>
#include <cstring>

namespace slotFormat
{
namespace
{
std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte)
    {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[byte] = value;
    }
    return table;
}
} // namespace

std::uint32_t crc32Update(std::uint32_t crc, const unsigned char* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

std::uint32_t crc32(const std::string& bytes)
{
    return crc32Final(crc32Update(Crc32Start, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size()));
}

std::uint64_t toBits(double value)
{
    std::uint64_t bits = 0;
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
    return static_cast<std::uint64_t>(loadU32(bytes)) |
           static_cast<std::uint64_t>(loadU32(bytes + 4)) << 32;
}
} // namespace slotFormat
