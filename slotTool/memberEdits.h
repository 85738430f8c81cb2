#pragma once

#include <string>

class GameSlotData;
struct GameRange;

// Applies one "key=value" argument of `set` to `slot`. The key is a member
// name, or "bagBonuses[i]" for an existing counter. A number must be wholly
// a number of the member's type: digits with an optional sign for the
// integers (nothing wraps around, no text may follow), a real number as the
// editor reads it for objectValue4; a header string takes the value's bytes
// as they are. A value outside the game's range for the member (the ranges
// the window points out) is refused unless `force`. Throws UsageError for an
// argument that is not key=value or names no member, ValueError for a value
// the member cannot take; `slot` is then unchanged.
void applyAssignment(GameSlotData& slot, const std::string& assignment, bool force);

// The message for `value` of `key` outside the game's `range`.
std::string gameRangeWarning(const std::string& key, const std::string& value,
                             const GameRange& range);
