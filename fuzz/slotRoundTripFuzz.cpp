// Reads a slot, writes the record back, and requires the very same bytes: a
// slot that survives the reader must come out of the writer unchanged, or
// loading then saving would silently alter a player's file.
//
// The input's checksum is made valid first (see withValidChecksum).
#include "memoryFile.h"
#include "slotFiles/slotReading.h"
#include "slotInput.h"
#include "slotRecords.h"

#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile input("roundTripInput");
    static MemoryFile output("roundTripOutput");

    const std::optional<FuzzedSlot> read = readFuzzedSlot(input, data, size);
    if (!read)
    {
        return 0;
    }
    const GameSlotData& slot = read->record;
    const std::string written = writtenBytes(output, slot);
    if (written != read->bytes)
    {
        fuzzFailure("writing the slot back gave other bytes (" + std::to_string(written.size()) +
                    " written, " + std::to_string(read->bytes.size()) + " read)");
    }

    const GameSlotData again = readSlotFile(output.path()).record;
    if (!slotDifferences(slot, again).empty())
    {
        fuzzFailure("reading the written slot gave another record");
    }
    return 0;
}
