#pragma once

#include "gameSave/gameSlotData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MemoryFile;

// The fuzzer's bytes with the last four replaced by the checksum of the bytes
// before them. A random mutation nearly always breaks the checksum, and the
// reader would stop there; a valid one lets the fuzzer explore the fields.
std::vector<std::uint8_t> withValidChecksum(const std::uint8_t* data, std::size_t size);

// Puts `bytes` in `file` and reads them as the editor reads a slot. False when
// the reader refuses them (the reader target checks those failures).
bool readAsSlot(MemoryFile& file, const std::vector<std::uint8_t>& bytes, GameSlotData& slot);
