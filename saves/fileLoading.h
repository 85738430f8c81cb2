#pragma once

#include <string>

class wxTextCtrl;
class GameSlotData;

// Reads the slot file at `path` into `slot` and reports the outcome in `log`.
// Returns true when the whole slot was read.
bool loadGameSlot(wxTextCtrl& log, GameSlotData& slot, const std::string& path);
