/*
 * Holds the versions of the open slot that can be compared and reads each one on demand. The two
 * in-memory versions come straight from what update stored, while file versions go through the
 * SlotFileCache, whose round update advances. addOtherFile keeps a list of extra files that update
 * appends again each time. find matches by kind and path only, so an entry found before a refresh
 * is found again even when a backup's details differ.
 */
#include "versions/versionList.h"

#include <algorithm>
#include <exception>
#include <utility>

std::string VersionEntry::logName() const
{
    switch (kind)
    {
    case VersionKind::Shown:
        return "the fields as shown";
    case VersionKind::Applied:
        return "the slot as last applied";
    case VersionKind::Disk:
        return "the file on disk '" + path.string() + "'";
    case VersionKind::Backup:
        return "the backup '" + path.string() + "'";
    case VersionKind::OtherFile:
        // OtherFile leaves the switch and takes the plain file name below.
        break;
    }
    return "the file '" + path.string() + "'";
}

VersionList::VersionList(std::filesystem::path backupsFolder) : backups(std::move(backupsFolder))
{
    // Before the first update the list holds only the shown and applied versions, both empty.
    listed = {{VersionKind::Shown, {}, {}}, {VersionKind::Applied, {}, {}}};
}

void VersionList::update(SlotVersion shown, GameSlotData applied,
                         const std::filesystem::path& openFile)
{
    files.newRound();
    shownNow = std::move(shown);
    appliedNow = std::move(applied);
    // Rebuilt from scratch at each update, in the list's order: shown, applied, the file on disk
    // and its backups, then the other files.
    listed = {{VersionKind::Shown, {}, {}}, {VersionKind::Applied, {}, {}}};
    backupsFailure.clear();
    if (!openFile.empty())
    {
        listed.push_back({VersionKind::Disk, openFile, {}});
        try
        {
            for (SlotBackup& backup : SlotBackups(backups).list(openFile))
            {
                // The path is copied out before `backup` is moved into the same entry, so the
                // entry's path does not depend on the order in which the two members are filled.
                std::filesystem::path path = backup.path;
                listed.push_back({VersionKind::Backup, std::move(path), std::move(backup)});
            }
        }
        catch (const std::exception& error)
        {
            backupsFailure = error.what();
        }
    }
    for (const std::filesystem::path& other : otherFiles)
    {
        listed.push_back({VersionKind::OtherFile, other, {}});
    }
    // The shown and applied versions have empty paths and name no file for the cache.
    std::vector<std::filesystem::path> named;
    for (const VersionEntry& entry : listed)
    {
        if (!entry.path.empty())
        {
            named.push_back(entry.path);
        }
    }
    files.keepOnly(named);
}

void VersionList::addOtherFile(const std::filesystem::path& file)
{
    // A file already asked for is not added twice; a new one joins the list at once, before the
    // next update.
    if (std::find(otherFiles.begin(), otherFiles.end(), file) == otherFiles.end())
    {
        otherFiles.push_back(file);
        listed.push_back({VersionKind::OtherFile, file, {}});
    }
}

const VersionEntry* VersionList::find(const VersionEntry& wanted) const
{
    const auto found =
        std::find_if(listed.begin(), listed.end(),
                     [&](const VersionEntry& entry) { return entry.sameVersion(wanted); });
    return found == listed.end() ? nullptr : &*found;
}

VersionRead VersionList::read(const VersionEntry& entry)
{
    switch (entry.kind)
    {
    case VersionKind::Shown:
        return {true, shownNow, {}};
    case VersionKind::Applied:
        return {true, {appliedNow, {}}, {}};
    case VersionKind::Disk:
    case VersionKind::Backup:
    case VersionKind::OtherFile:
        break;
    }
    // Every file kind is read through the cache, so a second read of the same path in one round
    // returns the kept entry.
    const SlotFileCache::Entry& file = files.read(entry.path);
    if (!file.read)
    {
        return {false, {}, file.problem};
    }
    return {true, {file.record, {}}, {}};
}

std::optional<std::size_t> VersionList::differingFromShown(const VersionEntry& entry)
{
    const VersionRead version = read(entry);
    if (!version.read)
    {
        return std::nullopt;
    }
    // The shown version itself is compared with shownNow as well, against itself.
    return differingFields(shownNow, version.version);
}
