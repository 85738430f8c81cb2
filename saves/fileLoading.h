#pragma once

#include "saves/commandLog.h"

#include <string>

class GameSlotData;
struct FileIdentity;

// Reads the slot file at `path` into `slot` and reports the outcome in `log`.
// Returns true when the whole slot was read; `identity`, when given, then
// describes the very bytes that were read (the file's place, time and
// checksum), whatever happens to the file afterwards.
bool loadGameSlot(const CommandLog& log, GameSlotData& slot, const std::string& path,
                  FileIdentity* identity = nullptr);
