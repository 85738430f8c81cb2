#pragma once

#include "fields/slotVersions.h"
#include "slotFiles/slotBackups.h"
#include "versions/slotFileCache.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The versions of the open slot that can be set side by side, in the order a
// list shows them: the fields as shown, the slot as last applied, the file on
// disk, its backups newest first, then other slot files asked for. Each
// version reads as a SlotVersion, which compareVersions (fields/slotVersions.h)
// lists row by row.
//
// The files are read through a SlotFileCache: refreshing the list after an
// undo, a typed field or a step lists the backups folder again and looks at
// each file, but reads only a file that changed, and at most once per update. Plain C++: no
// toolkit; the compare window shows it, and any other view of a slot's versions can.

enum class VersionKind
{
    // The fields of the pages as they are now, unapplied edits included.
    Shown,
    // The record, as the fields were last applied to it.
    Applied,
    // The open slot file as it is on disk now.
    Disk,
    // A backup of the open slot file.
    Backup,
    // Any other slot file.
    OtherFile,
};

struct VersionEntry
{
    VersionKind kind = VersionKind::Shown;
    // The file of a Disk, Backup or OtherFile version.
    std::filesystem::path path;
    // A Backup's time, source and whether its folder is known.
    SlotBackup backup;

    // Same kind and file: the same version, whatever a backup's details.
    bool sameVersion(const VersionEntry& other) const
    {
        return kind == other.kind && path == other.path;
    }
    // How the log names it: "the file on disk '<path>'", "the backup '<path>'".
    std::string logName() const;
};

// What a version reads as, or why it does not.
struct VersionRead
{
    bool read = false;
    SlotVersion version;
    // "'<path>': <reason>".
    std::string problem;
};

class VersionList
{
public:
    // The backups of the open file are looked for in `backupsFolder`.
    explicit VersionList(std::filesystem::path backupsFolder);

    // The versions now: the editor's two (`shown`, `applied`) and, when
    // `openFile` is not empty, that file and its backups. Files no version
    // names any more are forgotten.
    void update(SlotVersion shown, GameSlotData applied, const std::filesystem::path& openFile);
    // What the caller's own read of `file` just gave (see SlotFileCache::take):
    // this update reads it no more. Call after update.
    void justRead(const std::filesystem::path& file, const SlotFile& read,
                  const std::string& notASlot)
    {
        files.take(file, read, notASlot);
    }
    // Lists `file` among the versions from now on (once, however often asked).
    void addOtherFile(const std::filesystem::path& file);

    const std::vector<VersionEntry>& entries() const { return listed; }
    // The entry that is `wanted`'s version, or nullptr when it is listed no
    // more (a backup removed, the file closed).
    const VersionEntry* find(const VersionEntry& wanted) const;
    // Why the backups could not be listed at the last update; empty otherwise.
    const std::string& backupsProblem() const { return backupsFailure; }

    // The version `entry` names as it is now; a file is read only when it
    // changed since it was last read.
    VersionRead read(const VersionEntry& entry);
    // How many fields of a version differ from the fields as shown; nullopt
    // when it does not read.
    std::optional<std::size_t> differingFromShown(const VersionEntry& entry);

    // How many times a file was read since the list was made.
    std::size_t fileReads() const { return files.fileReads(); }

private:
    std::filesystem::path backups;
    std::vector<std::filesystem::path> otherFiles;
    std::vector<VersionEntry> listed;
    SlotVersion shownNow;
    GameSlotData appliedNow;
    std::string backupsFailure;
    SlotFileCache files;
};
