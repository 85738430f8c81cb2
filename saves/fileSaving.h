#pragma once

#include <string>

class wxTextCtrl;
class GameSlotData;

// Writes `slot` to the slot file at `path` and reports the outcome in `log`.
// The former file is replaced only once the new one is completely on disk.
void saveGameSlot(wxTextCtrl& log, const GameSlotData& slot, const std::string& path);
