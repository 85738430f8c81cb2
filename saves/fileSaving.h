#pragma once

#include "saves/commandLog.h"

#include <string>

class GameSlotData;
class SlotBackups;
enum class BackupSource;
struct FileIdentity;

// Writes `slot` to the slot file at `path` and reports the outcome in `log`.
// The former file is replaced only once the new one is completely on disk.
void saveGameSlot(const CommandLog& log, const GameSlotData& slot, const std::string& path);

// The same, and the file that the save replaces is first kept in `backups`;
// after the success line, one more line names that backup. When the backup
// cannot be made, nothing is written and one line says why. Returns true when
// the slot was written. The backup is recorded as made by `source`: an editor
// save unless told otherwise. A `path` in a backups folder (backups.holds) is
// refused in one line: nothing is written there. `written`, when given,
// receives on success the identity of exactly the bytes written (not of what
// the file holds by the time the save returns, which another program may have
// rewritten already).
bool saveGameSlot(const CommandLog& log, const GameSlotData& slot, const std::string& path,
                  const SlotBackups& backups);
bool saveGameSlot(const CommandLog& log, const GameSlotData& slot, const std::string& path,
                  const SlotBackups& backups, BackupSource source, FileIdentity* written = nullptr);
