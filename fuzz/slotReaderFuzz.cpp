// Feeds arbitrary bytes to the slot reader as a file. Whatever the bytes, the
// reader either gives a slot within the format's bounds whose size matches
// the file, with the identity of exactly those bytes, or refuses them with a
// reason; the bytes decoded from memory give the same answer, and a failed
// decode leaves the record exactly as it was.
#include "gameSave/gameLoading.h"
#include "gameSave/slotFormat.h"
#include "memoryFile.h"
#include "slotFiles/slotReading.h"
#include "slotRecords.h"

#include <stdexcept>

namespace
{
// The bytes decoded from memory into a marked record: the reader's reason,
// or "" when they are a slot (then in `slot`).
std::string decodedInMemory(const std::string& bytes, GameSlotData& slot)
{
    slot = markedSlot();
    try
    {
        gameLoading::readDataFromBytes(bytes, slot);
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
        return error.what();
    }
    return {};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile input("slotReaderInput");
    input.assign(data, size);
    const std::string bytes(data, data + size);

    GameSlotData inMemory;
    const std::string memoryReason = decodedInMemory(bytes, inMemory);
    SlotFile read;
    try
    {
        read = readSlotFile(input.path());
    }
    catch (const SlotReadError& error)
    {
        if (error.kind() != SlotReadError::Kind::NotASlot || error.what() != memoryReason)
        {
            fuzzFailure(
                "the file reader refused what memory " +
                (memoryReason.empty() ? std::string("read") : "refused as '" + memoryReason + "'") +
                ", saying '" + error.what() + "'");
        }
        return 0;
    }
    if (!memoryReason.empty())
    {
        fuzzFailure("the file reader read what memory refused as '" + memoryReason + "'");
    }
    if (!slotDifferences(inMemory, read.record).empty())
    {
        fuzzFailure("the file reader and memory gave other records");
    }
    if (read.identity.size != size || read.identity.checksum != checksumOf(bytes))
    {
        fuzzFailure("the identity of a read slot does not describe the bytes read");
    }

    const GameSlotData& slot = read.record;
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
