// Every slot the reader accepts goes through the JSON form of velmorra-slot
// (export, then import) and is written back to the very same bytes: a player
// who keeps slots as JSON must get their file back unchanged.
//
// The input's checksum is made valid first (see withValidChecksum).
#include "memoryFile.h"
#include "slotInput.h"
#include "slotJson/slotJson.h"
#include "slotRecords.h"

#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return checkRoundTrip(
        data, size,
        [](const FuzzedSlot& read, const MemoryFile& output)
        {
            GameSlotData imported;
            try
            {
                const std::string text = slotJson::toJson(read.record).dump(2);
                slotJson::fromJson(slotJson::parse(text), imported);
            }
            catch (const std::exception& error)
            {
                fuzzFailure(std::string("the JSON export of a valid slot was refused: ") +
                            error.what());
            }
            if (const std::string differences = slotDifferences(read.record, imported);
                !differences.empty())
            {
                fuzzFailure("export then import gave another record:" + differences);
            }
            if (writtenBytes(output, imported) != read.bytes)
            {
                fuzzFailure("export then import then write gave other bytes");
            }
        });
}
