// Feeds arbitrary bytes to the slot reader as a file. Whatever the bytes, the
// reader either fills the record with a slot within the format's bounds whose
// size matches the file, or throws std::runtime_error with a message and
// leaves the record exactly as it was.
#include "gameSave/gameLoading.h"
#include "gameSave/slotFormat.h"
#include "memoryFile.h"
#include "slotRecords.h"

#include <fstream>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile input("slotReaderInput");
    input.assign(data, size);

    std::ifstream in(input.path(), std::ios::in);
    GameSlotData slot = markedSlot();
    try
    {
        gameLoading::readDataFromFile(in, slot);
    }
    catch (const std::runtime_error& error)
    {
        if (std::string(error.what()).empty())
        {
            fuzzFailure("the reader failed without saying why");
        }
        if (!slotDifferences(markedSlot(), slot).empty())
        {
            fuzzFailure(std::string("a failed read changed the record: ") + error.what());
        }
        return 0;
    }

    if (slot.bagBonuses.size() > slotFormat::MaxCounters ||
        slot.campaignInfos.size() > slotFormat::MaxTextBytes ||
        slot.scoreAndCoinsInfos.size() > slotFormat::MaxTextBytes)
    {
        fuzzFailure("the reader accepted a slot beyond the format's bounds");
    }
    // Everything up to the checksum at 68+4n+a+b, then its four bytes.
    const std::size_t expectedSize = 72 + 4 * slot.bagBonuses.size() + slot.campaignInfos.size() +
                                     slot.scoreAndCoinsInfos.size();
    if (size != expectedSize)
    {
        fuzzFailure("the reader accepted " + std::to_string(size) + " bytes for a slot of " +
                    std::to_string(expectedSize));
    }
    return 0;
}
