#pragma once

#include <filesystem>

class GameSlotData;
class SlotBackups;
enum class BackupSource;
struct SlotWriteReport;

// Writes `slot` to `target` as writeSlotFileSafely does, after keeping the
// file it replaces (when `target` names an existing regular file, through
// links too) as a backup in `backups`, filed under the path of `target` (a
// link keeps its own name), recorded as made by `source`.
//
// Returns the backup that holds the former bytes, or an empty path when no
// file was there. Throws BackupError when the backup cannot be made: then
// nothing is written. Otherwise throws what writeSlotFileSafely throws.
// `report`, when given, receives what writeSlotFileSafely reports.
std::filesystem::path writeSlotFileWithBackup(const GameSlotData& slot,
                                              const std::filesystem::path& target,
                                              const SlotBackups& backups, BackupSource source,
                                              SlotWriteReport* report = nullptr);
