#include "slotInput.h"

#include "gameSave/slotFormat.h"
#include "memoryFile.h"
#include "slotFiles/slotReading.h"

std::vector<std::uint8_t> withValidChecksum(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= 4)
    {
        const std::size_t body = bytes.size() - 4;
        const std::uint32_t crc = slotFormat::crc32Final(
            slotFormat::crc32Update(slotFormat::Crc32Start, bytes.data(), body));
        for (std::size_t i = 0; i < 4; ++i)
        {
            bytes[body + i] = static_cast<std::uint8_t>((crc >> (8 * i)) & 0xFFu);
        }
    }
    return bytes;
}

bool readAsSlot(MemoryFile& file, const std::vector<std::uint8_t>& bytes, GameSlotData& slot)
{
    file.assign(bytes.data(), bytes.size());
    try
    {
        slot = readSlotFile(file.path()).record;
        return true;
    }
    catch (const SlotReadError&)
    {
        return false;
    }
}
