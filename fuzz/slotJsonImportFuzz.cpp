// Any text given to velmorra-slot's import is either refused with a document
// error or gives a record that the writer accepts, that reads back to itself
// and whose own export imports to the same record.
#include "gameSave/gameSaving.h"
#include "memoryFile.h"
#include "slotFiles/slotReading.h"
#include "slotJson/slotJson.h"
#include "slotRecords.h"

#include <fstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file("jsonImportSlot");

    GameSlotData slot;
    try
    {
        slotJson::fromJson(slotJson::parse(std::string(data, data + size)), slot);
    }
    catch (const slotJson::DocumentError&)
    {
        return 0;
    }

    try
    {
        {
            std::ofstream out(file.path(), std::ios::out | std::ios::trunc);
            gameSaving::writeDataToFile(out, slot);
        }
        const GameSlotData back = readSlotFile(file.path()).record;
        if (const std::string differences = slotDifferences(slot, back); !differences.empty())
        {
            fuzzFailure("an imported slot read back as another record:" + differences);
        }

        GameSlotData again;
        slotJson::fromJson(slotJson::parse(slotJson::toJson(slot).dump()), again);
        if (const std::string differences = slotDifferences(slot, again); !differences.empty())
        {
            fuzzFailure("the export of an imported slot imported as another record:" + differences);
        }
    }
    catch (const std::exception& error)
    {
        fuzzFailure(std::string("an imported slot could not be written or read back: ") +
                    error.what());
    }
    return 0;
}
