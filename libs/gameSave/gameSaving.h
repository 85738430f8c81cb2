#pragma once

#include <fstream>
#include <string>

class GameSlotData;

namespace gameSaving
{
// Writes the whole slot to `out` and flushes it. Throws std::runtime_error
// with the system's reason when the stream fails.
void writeDataToFile(std::ofstream& out, const GameSlotData& slot);
// The bytes writeDataToFile writes for `slot`. Throws std::runtime_error for a
// record that cannot be saved.
std::string encodeSlot(const GameSlotData& slot);
} // namespace gameSaving
