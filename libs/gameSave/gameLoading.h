#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

class GameSlotData;

namespace gameLoading
{
// Reads one slot from `in` into `slot`. Throws std::runtime_error, with what
// went wrong and at which byte offset, when the data is not a valid slot; the
// record is then left exactly as it was.
void readDataFromFile(std::ifstream& in, GameSlotData& slot);

// The same for a slot's bytes already read: the whole of `data` must be one
// slot, and the messages are the file reader's, word for word.
void readDataFromBytes(const char* data, std::size_t size, GameSlotData& slot);
void readDataFromBytes(const std::string& bytes, GameSlotData& slot);

// How the reader words data that the system fails to hand over at `offset`
// (a read error, a folder opened as a file), after `reason`, the system's word.
std::string readFailureText(std::uint64_t offset, const std::string& reason);
} // namespace gameLoading
