#pragma once

#include <string>

class GameSlotData;

// Applies one "key=value" argument of `set` to `slot`. The key is a member
// name, or "bagBonuses[i]" for an existing counter. Values are read with the
// editor's number rules: the 32-bit and 64-bit rules for the integers (the
// signed members keep the 32 bits, as the editor's rim count row does), the
// real-number rule for objectValue4; a header string takes the value's bytes
// as they are. Throws UsageError naming the key; `slot` is then unchanged.
void applyAssignment(GameSlotData& slot, const std::string& assignment);
