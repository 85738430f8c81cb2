#pragma once

#include "slotFiles/slotBackups.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the files of SlotBackups share among themselves: the names of
// backups and of half-made files, reading a folder's backups, writing and
// flushing. Not for use outside them.
namespace slotBackupParts
{
// Half-written backups and slot folders not yet named are named this marker
// and mkostemp's six letters or digits; no one else names files so, so a
// leftover of a killed process can be removed without touching anything the
// user put in the folder.
constexpr const char* IncompletePrefix = ".velmorra-backup-tmp.";

// The backup that `name` is in a slot's own folder ("<time>[-<n>].save"), or
// a sequence of 0 when it is none.
SlotBackup parseBackupName(const std::string& name);

// The backup that `name` is, from before slots had folders of their own, for
// the slot whose name splits into `stem` and `extension`
// ("<stem>.<time>[-<n>]<extension>"), or a sequence of 0 when it is none.
SlotBackup parseEarlierBackupName(const std::string& name, const std::string& stem,
                                  const std::string& extension);

// A slot's file name as its stem and its extension.
std::pair<std::string, std::string> splitName(const std::string& slotName);

// The backups in `folder` that `parse` recognises, newest first; none when
// the folder is missing. Throws BackupError when it cannot be listed.
std::vector<SlotBackup> backupsIn(const std::filesystem::path& folder,
                                  const std::function<SlotBackup(const std::string&)>& parse);

// Writes all of `size` bytes into `file`, open as `descriptor`.
void writeBackup(int descriptor, const char* bytes, std::size_t size,
                 const std::filesystem::path& file);

// Makes the entries of a backups folder durable; throws BackupError.
void syncBackupsFolder(const std::filesystem::path& folder);
} // namespace slotBackupParts
