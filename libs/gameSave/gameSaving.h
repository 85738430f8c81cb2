#pragma once

#include <fstream>

class GameSlotData;

namespace gameSaving
{
// Writes the whole slot to `out` and flushes it. Throws std::runtime_error
// with the system's reason when the stream fails.
void writeDataToFile(std::ofstream& out, const GameSlotData& slot);
} // namespace gameSaving
