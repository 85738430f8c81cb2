#pragma once

#include <fstream>

class GameSlotData;

namespace gameLoading
{
// Reads one slot from `in` into `slot`. Throws std::runtime_error, with what
// went wrong and at which byte offset, when the data is not a valid slot; the
// record is then left exactly as it was.
void readDataFromFile(std::ifstream& in, GameSlotData& slot);
} // namespace gameLoading
