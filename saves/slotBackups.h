#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Former versions of slot files, kept before a save replaces them, so that a
// bad edit or an old slot written over newer progress can be undone.
//
// A backup lies in one folder for every slot, named after the slot file's
// name and the time it was made (UTC, so that the names sort in time across
// daylight-saving changes): "gameInProgress.2026-12-15_17-42-09.save", with
// "-2", "-3"... before the extension when several are made within a second.
// Plain C++: usable without the toolkit.

// The folder's name inside the preference folder. Not inside "gameSaves",
// where the game would list the backups as slots.
constexpr const char* BackupsDirectory = "savesEditorBackups";
// How many backups are kept per slot name; older ones are removed.
constexpr std::size_t BackupsKeptPerSlot = 20;

// A backup could not be made; the text says which file, where, and why.
class BackupError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The backups folder of the preference folder `preferenceFolder`.
std::filesystem::path backupsFolderIn(const std::filesystem::path& preferenceFolder);

struct SlotBackup
{
    std::filesystem::path path;
    // "2026-12-15_17-42-09" (UTC).
    std::string time;
    // 1 for the first backup of that second, then 2, 3...
    unsigned sequence = 1;
};

class SlotBackups
{
public:
    // `folder` need not exist yet; it is created with the first backup.
    explicit SlotBackups(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return backupFolder; }

    // Creates the folder and its missing parents, owner-only; the folders
    // that exist are left as they are. Throws BackupError.
    void createFolder() const;

    // The backups of the slot file named `slotName` (a file name such as
    // "gameInProgress.save", without folder), newest first. A missing folder
    // has none. Throws BackupError when the folder cannot be read.
    std::vector<SlotBackup> list(const std::string& slotName) const;

    // Keeps the current bytes of `file` as the newest backup of `slotName`
    // (by default the name of `file`; give the name the user knows when
    // `file` is what a link points to). When they equal the newest backup of
    // that slot, nothing is written and that backup is returned. The backup
    // is complete on disk (data and folder entry flushed) before this
    // returns; afterwards only the newest BackupsKeptPerSlot are left, the
    // removal of older ones being best effort (retried with the next backup).
    // Throws BackupError when the backup cannot be made: nothing is left behind.
    std::filesystem::path keep(const std::filesystem::path& file) const;
    std::filesystem::path keep(const std::filesystem::path& file,
                               const std::string& slotName) const;

    // The name a backup of `slotName` made at `when` gets (sequence 1), and
    // the time part alone.
    static std::string backupName(const std::string& slotName, std::time_t when,
                                  unsigned sequence = 1);
    static std::string timeText(std::time_t when);

private:
    std::filesystem::path backupFolder;
};
