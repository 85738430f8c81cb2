// Reads a slot, writes the record back, and requires the very same bytes: a
// slot that survives the reader must come out of the writer unchanged, or
// loading then saving would silently alter a player's file.
//
// The input's checksum is made valid first (see withValidChecksum).
#include "gameSave/gameSaving.h"
#include "memoryFile.h"
#include "slotFiles/slotReading.h"
#include "slotInput.h"
#include "slotRecords.h"

#include <fstream>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile input("roundTripInput");
    static MemoryFile output("roundTripOutput");

    const std::vector<std::uint8_t> bytes = withValidChecksum(data, size);
    GameSlotData slot;
    if (!readAsSlot(input, bytes, slot))
    {
        return 0;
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

    const GameSlotData again = readSlotFile(output.path()).record;
    if (!slotDifferences(slot, again).empty())
    {
        fuzzFailure("reading the written slot gave another record");
    }
    return 0;
}
