// Reads a slot, writes the record back, and requires the very same bytes: a
// slot that survives the reader must come out of the writer unchanged, or
// loading then saving would silently alter a player's file. The slot's parts,
// as a view of its bytes lists them, cover those bytes once each, in order.
//
// The input's checksum is made valid first (see withValidChecksum).
#include "memoryFile.h"
#include "slotFiles/slotReading.h"
#include "slotInput.h"
#include "slotPartsCheck.h"
#include "slotRecords.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return checkRoundTrip(data, size,
                          [](const FuzzedSlot& read, const MemoryFile& output)
                          {
                              const std::string written = writtenBytes(output, read.record);
                              if (written != read.bytes)
                              {
                                  fuzzFailure("writing the slot back gave other bytes (" +
                                              std::to_string(written.size()) + " written, " +
                                              std::to_string(read.bytes.size()) + " read)");
                              }
                              const std::string parts =
                                  partsCoverageProblem(slotBytesOf(read.record), read.bytes);
                              if (!parts.empty())
                              {
                                  fuzzFailure("the slot's parts: " + parts);
                              }
                              const GameSlotData again = readSlotFile(output.path()).record;
                              if (!slotDifferences(read.record, again).empty())
                              {
                                  fuzzFailure("reading the written slot gave another record");
                              }
                          });
}
