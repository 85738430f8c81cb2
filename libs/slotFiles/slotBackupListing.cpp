/*
 * Lists a slot's backups newest first, reads the one-word record of what made each, and removes a
 * backup along with that record. backupsIn keeps only regular files whose names the given parser
 * accepts, reads source records only for backups in a slot's own folder, and sorts the result.
 * list appends the older-style backups from the shared folder after the slot folder's own, so each
 * part is ordered only within itself.
 */
#include "slotFiles/slotBackupParts.h"
#include "slotFiles/slotBackups.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

// Listing a slot's backups and what made each, and removing one.

using namespace slotBackupParts;

namespace
{
// Longer than any source's word: a larger record is not one of ours.
constexpr std::size_t MaxSourceRecordBytes = 64;

// Time texts are fixed-width "YYYY-MM-DD_HH-MM-SS", so string order is time order; within one
// second a higher sequence is newer, e.g. "-3", then "-2", then the unnumbered 1.
void sortNewestFirst(std::vector<SlotBackup>& backups)
{
    std::sort(backups.begin(), backups.end(),
              [](const SlotBackup& left, const SlotBackup& right) {
                  return left.time != right.time ? left.time > right.time
                                                 : left.sequence > right.sequence;
              });
}

} // namespace

namespace slotBackupParts
{
std::vector<SlotBackup> backupsIn(const std::filesystem::path& folder,
                                  const std::function<SlotBackup(const std::string&)>& parse)
{
    std::vector<SlotBackup> backups;
    std::error_code error;
    // A folder that is missing, or whose existence cannot be checked, gives an empty list rather
    // than an error.
    if (folder.empty() || !std::filesystem::exists(folder, error))
    {
        return backups;
    }
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
    {
        SlotBackup backup = parse(entries->path().filename().string());
        // A sequence of 0 is how the parsers mark a name that is no backup.
        if (backup.sequence == 0)
        {
            continue;
        }
        std::error_code typeError;
        // symlink_status does not follow links, so a link named like a backup is skipped.
        if (!std::filesystem::is_regular_file(entries->symlink_status(typeError)))
        {
            continue;
        }
        backup.path = entries->path();
        if (backup.folderKnown)
        {
            backup.source = SlotBackups::sourceOf(backup.path);
        }
        backups.push_back(std::move(backup));
    }
    if (error)
    {
        throw BackupError("couldn't list the backups folder " + quoted(folder) + ": " +
                          errorCodeText(error));
    }
    sortNewestFirst(backups);
    return backups;
}

} // namespace slotBackupParts

BackupSource SlotBackups::sourceOf(const std::filesystem::path& backup)
{
    const FileDescriptor descriptor(
        ::open(sourceRecordOf(backup).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!descriptor.valid())
    {
        return BackupSource::Unknown;
    }
    std::string text;
    const int error = readBounded(descriptor.get(), MaxSourceRecordBytes, text);
    // An unreadable or empty record, or one without its closing newline, reads as Unknown.
    if (error != 0 || text.empty() || text.back() != '\n')
    {
        return BackupSource::Unknown;
    }
    text.pop_back();
    return backupSourceNamed(text);
}

bool SlotBackups::removeBackup(const std::filesystem::path& backup, std::error_code& error)
{
    std::filesystem::remove(backup, error);
    if (error)
    {
        return false;
    }
    std::error_code recordError;
    // The record is removed best effort: the result reports the backup alone.
    std::filesystem::remove(sourceRecordOf(backup), recordError);
    return true;
}

std::vector<SlotBackup> SlotBackups::list(const std::filesystem::path& slot) const
{
    std::vector<SlotBackup> backups = backupsIn(folderOf(slot), parseBackupName);
    const auto [stem, extension] = splitName(slotPath(slot).filename().string());
    const std::vector<SlotBackup> earlier =
        backupsIn(backupFolder, [&, &stem = stem, &extension = extension](const std::string& name)
                  { return parseEarlierBackupName(name, stem, extension); });
    backups.insert(backups.end(), earlier.begin(), earlier.end());
    return backups;
}
