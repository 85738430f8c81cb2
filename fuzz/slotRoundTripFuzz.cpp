// Reads a slot, writes the record back, and requires the very same bytes: a
// slot that survives the reader must come out of the writer unchanged, or
// loading then saving would silently alter a player's file.
//
// A random mutation nearly always breaks the checksum, and the reader would
// stop there; so the input's last four bytes are replaced by the checksum of
// the bytes before them, which lets the fuzzer explore the fields themselves.
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "gameSave/slotFormat.h"
#include "memoryFile.h"
#include "slotRecords.h"

#include <fstream>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile input("roundTripInput");
    static MemoryFile output("roundTripOutput");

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

    try
    {
        std::ofstream out(output.path(), std::ios::out | std::ios::trunc);
        gameSaving::writeDataToFile(out, slot);
    }
    catch (const std::runtime_error& error)
    {
        fuzzFailure(std::string("a slot that was read could not be written: ") + error.what());
    }
    const std::string written = output.content();
    if (written != std::string(bytes.begin(), bytes.end()))
    {
        fuzzFailure("writing the slot back gave other bytes (" + std::to_string(written.size()) +
                    " written, " + std::to_string(bytes.size()) + " read)");
    }

    GameSlotData again;
    std::ifstream in(output.path(), std::ios::in);
    gameLoading::readDataFromFile(in, again);
    if (!slotDifferences(slot, again).empty())
    {
        fuzzFailure("reading the written slot gave another record");
    }
    return 0;
}
