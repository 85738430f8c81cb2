#pragma once

#include <string>

class wxTextCtrl;
class GameSlotData;

// Reads the slot file at `path` into `slot` and reports the outcome in `log`.
void loadGameSlot(wxTextCtrl& log, GameSlotData& slot, const std::string& path);
