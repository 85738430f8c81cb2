#pragma once

#include "gameSave/gameSlotData.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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

// What a round-trip target requires of a slot the reader accepted: `read`
// holds its bytes and record, `output` is a file to write it to. It calls
// fuzzFailure when the slot does not come back.
using RoundTripCheck = std::function<void(const FuzzedSlot& read, const MemoryFile& output)>;

// The round trip of the fuzzer's bytes: read as a slot (readFuzzedSlot); one
// the reader refuses is the reader target's business and is passed over,
// one it accepts goes to `check`. Returns what libFuzzer expects of a target.
int checkRoundTrip(const std::uint8_t* data, std::size_t size, const RoundTripCheck& check);
