// Every slot the reader accepts goes through the JSON form of velmorra-slot
// (export, then import) and is written back to the very same bytes: a player
// who keeps slots as JSON must get their file back unchanged.
//
// As in the read-write round trip, the input's last four bytes are replaced by
// the checksum of the bytes before them, so that the fuzzer reaches the fields.
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "gameSave/slotFormat.h"
#include "memoryFile.h"
#include "slotRecord.h"
#include "slotTool/slotJson.h"

#include <fstream>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile input("jsonRoundTripInput");
    static MemoryFile output("jsonRoundTripOutput");

    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= 4)
    {
        const std::size_t body = bytes.size() - 4;
        const std::uint32_t crc = slotFormat::crc32Final(
            slotFormat::crc32Update(slotFormat::Crc32Start, bytes.data(), body));
        for (std::size_t i = 0; i < 4; ++i)
            bytes[body + i] = static_cast<std::uint8_t>((crc >> (8 * i)) & 0xFFu);
    }
    input.assign(bytes.data(), bytes.size());

    GameSlotData slot;
    try
    {
        std::ifstream in(input.path(), std::ios::in);
        gameLoading::readDataFromFile(in, slot);
    }
    catch (const std::runtime_error&)
    {
        return 0; // the reader target checks the failures
    }

    GameSlotData imported;
    try
    {
        const std::string text = slotJson::toJson(slot).dump(2);
        slotJson::fromJson(slotJson::parse(text), imported);
    }
    catch (const std::exception& error)
    {
        fuzzFailure(std::string("the JSON export of a valid slot was refused: ") + error.what());
    }
    if (!sameSlot(imported, slot))
    {
        fuzzFailure("export then import gave another record");
    }

    {
        std::ofstream out(output.path(), std::ios::out | std::ios::trunc);
        gameSaving::writeDataToFile(out, imported);
    }
    if (output.content() != std::string(bytes.begin(), bytes.end()))
    {
        fuzzFailure("export then import then write gave other bytes");
    }
    return 0;
}
