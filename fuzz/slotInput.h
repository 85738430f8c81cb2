#pragma once

#include "gameSave/gameSlotData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MemoryFile;

// The fuzzer's bytes with the last four replaced by the checksum of the bytes
// before them. A random mutation nearly always breaks the checksum, and the
// reader would stop there; a valid one lets the fuzzer explore the fields.
std::vector<std::uint8_t> withValidChecksum(const std::uint8_t* data, std::size_t size);

// The fuzzer's bytes, their checksum made valid (withValidChecksum), and the
// record the editor's reader makes of them from `file`.
struct FuzzedSlot
{
    std::string bytes;
    GameSlotData record;
};

// Empty when the reader refuses the bytes (the reader target checks those
// failures).
std::optional<FuzzedSlot> readFuzzedSlot(MemoryFile& file, const std::uint8_t* data,
                                         std::size_t size);

// Writes `slot` into `file` with the format library and returns the bytes the
// file then holds; a failed write is a fuzz failure.
std::string writtenBytes(const MemoryFile& file, const GameSlotData& slot);
