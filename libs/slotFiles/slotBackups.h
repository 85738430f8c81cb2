#pragma once

#include "gameSave/slotFormat.h"
#include "slotFiles/fileIdentity.h"
#include "support/fileError.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

// Former versions of slot files, kept before a save replaces them, so that a
// bad edit or an old slot written over newer progress can be undone.
//
// Each slot has a folder of its own inside the backups folder, so that two
// slots of one name in two folders never share a history. A slot is known by
// its full path: its folder resolved through links, and its own name (a slot
// that is a link keeps the link's name). The slot's folder is named after the
// slot's file name (cut short when long) and a short hash of that path,
// "gameInProgress.save-3f2a9c1b7d4e"; a file in it, "slot-path.txt", holds
// the path, and decides: a folder whose record names another path (a hash
// shared by two paths) is passed over for "…-2", "…-3"...
//
// A backup in it is named after the time it was made (UTC, so that the names
// sort in time across daylight-saving changes): "2026-12-15_17-42-09.save",
// with "-2", "-3"... before the extension when several are made within a
// second. Its name never grows with the slot's, so every slot name can be
// backed up.
//
// Beside each backup, a small file (its name and ".source") says what made
// it: a save of the editor, a write of velmorra-slot, a write of another
// program (the game) that the editor kept, or a restore. Backups made before
// that was recorded have none, and their source is unknown.
//
// Backups made before slots had folders of their own lie directly in the
// backups folder, named after the slot's file name alone
// ("gameInProgress.2026-12-15_17-42-09.save"): they are listed with every slot
// of that name, flagged as of an unknown folder, and never removed.
// Plain C++: usable without the toolkit.

// The folder's name inside the preference folder. Not inside "gameSaves",
// where the game would list the backups as slots.
constexpr const char* BackupsDirectory = "savesEditorBackups";
// How many backups are kept per slot; older ones are removed.
constexpr std::size_t BackupsKeptPerSlot = 20;
// A former file larger than this is far larger than any slot can be (a disk
// image, a log chosen by mistake): it is not backed up, so a save over it
// writes nothing, rather than fill the disk with its copies. A damaged slot
// with some bytes too many is still backed up.
constexpr std::uintmax_t MaxBackupBytes = std::uintmax_t{64} * slotFormat::MaxSlotBytes;
// The file in a slot's backups folder that names the slot's full path.
constexpr const char* SlotRecordName = "slot-path.txt";

// What made a backup. A save or a restore keeps the bytes it is about to
// replace; a write of the game is kept as it was written.
enum class BackupSource
{
    // Made before sources were recorded, or its record is missing or unreadable.
    Unknown,
    // The editor saved over the slot.
    EditorSave,
    // velmorra-slot wrote the slot (set, import...).
    ToolSave,
    // Another program, the game, wrote the slot; its new bytes were kept.
    GameWrite,
    // A backup was put back into the slot: the bytes it replaced.
    Restore,
};

// The word a source is recorded and printed as: "unknown", "editor",
// "velmorra-slot", "game", "restore".
const char* backupSourceName(BackupSource source);
// The source that `name` is the word of; Unknown for any other text.
BackupSource backupSourceNamed(const std::string& name);

// A backup could not be made; the text says which file, where, and why.
class BackupError : public FileError
{
public:
    explicit BackupError(const std::string& message, const std::filesystem::path& path = {},
                         int error = 0)
        : FileError(Kind::CannotBackUp, path, error, message)
    {
    }
};

// The backups folder of the preference folder `preferenceFolder`.
std::filesystem::path backupsFolderIn(const std::filesystem::path& preferenceFolder);

struct SlotBackup
{
    std::filesystem::path path;
    // "2026-12-15_17-42-09" (UTC), as in its name.
    std::string time;
    // The same moment, to be shown in local time (localTimeText).
    std::time_t when = 0;
    // 1 for the first backup of that second, then 2, 3...
    unsigned sequence = 1;
    // False for a backup from before slots had folders of their own: it was
    // filed under the slot's file name alone, and may come from a slot of
    // that name in another folder.
    bool folderKnown = true;
    // Read from the record beside it; Unknown for a backup without one.
    BackupSource source = BackupSource::Unknown;
};

// "2026-12-17 01:50:12 +01:00": `when` in the local time zone (TZ), with its
// offset from UTC, for people to read.
std::string localTimeText(std::time_t when);
// "2026-12-17T01:50:12+01:00": the same in ISO 8601, for programs to read.
std::string isoLocalTime(std::time_t when);

class SlotBackups
{
public:
    // `folder` need not exist yet; it is created with the first backup.
    explicit SlotBackups(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return backupFolder; }

    // Creates the folder and its missing parents, owner-only; the folders
    // that exist are left as they are. Throws BackupError.
    void createFolder() const;

    // Whether `file` lies in a backups folder, where nothing but a backup is
    // ever written: a slot's folder of backups (one that holds
    // slot-path.txt), a folder named savesEditorBackups (where earlier
    // versions kept theirs), or anywhere inside this object's folder. Both
    // are looked at through links. Throws nothing: a path that names no
    // file lies in none.
    bool holds(const std::filesystem::path& file) const;
    // The slot that the backup `file` was kept for, as slot-path.txt in its
    // folder names it; empty when its folder has no readable record (a
    // backup of an earlier version, a file in no slot's folder).
    static std::filesystem::path slotOfBackup(const std::filesystem::path& file);

    // The full path that `slot` is known by: its folder made absolute and
    // resolved through links (as far as it exists), then its own name.
    // Throws BackupError when `slot` names no file ("", ".", "..", "dir/").
    static std::filesystem::path slotPath(const std::filesystem::path& slot);

    // The folder that holds the backups of `slot`, or an empty path when it
    // has none yet. A slot folder that is a symbolic link is followed, here
    // as in keep and list. Throws BackupError as slotPath does, and when the
    // slot's folder is there but cannot be read (or is a link to nothing):
    // its backups are then neither hidden nor started afresh elsewhere.
    std::filesystem::path folderOf(const std::filesystem::path& slot) const;

    // The backups of `slot`, newest first: its own, then those of a slot of
    // its file name from an unknown folder (folderKnown false), each with its
    // source. A missing folder has none. Throws BackupError when a folder
    // cannot be read.
    std::vector<SlotBackup> list(const std::filesystem::path& slot) const;

    // Keeps the current bytes of `file` (read through links) as the newest
    // backup of the slot `file`, made by `source`. When they equal that
    // slot's newest backup, nothing is written and that backup is returned,
    // its source unchanged. The backup is complete
    // on disk (data and folder entries flushed) before this returns;
    // afterwards older ones are removed as backupsToKeep says (at most
    // BackupsKeptPerSlot slots, the newest first; never the newest one a save
    // kept, nor a slot to keep a file that is none), the removal being best
    // effort (retried with the next backup).
    // The bytes are copied in bounded chunks; a file larger than
    // MaxBackupBytes is refused before it is read. Throws BackupError when
    // the backup cannot be made: no backup is left behind.
    std::filesystem::path keep(const std::filesystem::path& file, BackupSource source) const;
    // The same with `bytes`, which the caller has just read whole from `file`
    // as `read` describes it (its permissions and group among the rest): the
    // file is not read again, so the backup holds exactly what the caller
    // decided on, even should the file change meanwhile.
    std::filesystem::path keepRead(const std::filesystem::path& file, const std::string& bytes,
                                   const FileIdentity& read, BackupSource source) const;

    // The file beside `backup` that records its source.
    static std::filesystem::path sourceRecordOf(const std::filesystem::path& backup);
    // The source recorded beside `backup`; Unknown without a readable record.
    static BackupSource sourceOf(const std::filesystem::path& backup);
    // Removes `backup` and the record of its source; true when the backup
    // is gone. `error` says why it is not.
    static bool removeBackup(const std::filesystem::path& backup, std::error_code& error);

    // The name a backup made at `when` gets, and the time part alone.
    static std::string backupName(std::time_t when, unsigned sequence = 1);
    static std::string timeText(std::time_t when);
    // The name of the backups folder of the slot at `path` (as slotPath
    // gives it); `attempt` 2, 3... when a hash is shared.
    static std::string slotFolderName(const std::filesystem::path& path, unsigned attempt = 1);

private:
    // Keeps the bytes `copy` hands over chunk by chunk (returning an errno
    // or 0) as the newest backup of `file`, known as `path` (slotPath), for a
    // file whose permission bits and group were `mode` and `group`.
    std::filesystem::path
    keepBytes(const std::filesystem::path& file, const std::filesystem::path& path,
              const std::function<int(const std::function<bool(const char*, std::size_t)>&)>& copy,
              mode_t mode, gid_t group, BackupSource source) const;
    // The slot's folder, made with its record when it has none yet.
    std::filesystem::path folderMadeFor(const std::filesystem::path& path) const;

    std::filesystem::path backupFolder;
};
