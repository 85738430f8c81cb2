/*
 * Lists the ".save" files of a folder and builds one ListedSlot row per file: the file's time, its
 * header strings and listed values when it reads as a slot, its reason when it does not, and how
 * many backups it has. Only the folder listing throws; the reading errors this code catches for a
 * file become fields of its row.
 */
#include "versions/slotListing.h"

#include "fields/gameObjectRows.h"
#include "slotFiles/slotReading.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Moves the time onto the system clock by the gap between the two clocks' present times, so it is
// exact only as far as the two now() calls fall together. On failure it returns 0 and leaves
// `error` set.
std::time_t modificationTime(const fs::path& file, std::error_code& error)
{
    const fs::file_time_type written = fs::last_write_time(file, error);
    if (error)
    {
        return 0;
    }
    const auto onSystemClock = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        written - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    return std::chrono::system_clock::to_time_t(onSystemClock);
}
} // namespace

std::vector<fs::path> slotFilesIn(const fs::path& folder)
{
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
    {
        // A path that is not a folder counts as missing too; any other error counts as unreadable.
        const bool missing =
            error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
        throw FileError(missing ? FileError::Kind::Missing : FileError::Kind::CannotRead, folder,
                        error.value(),
                        "cannot list the folder '" + folder.string() + "': " + error.message());
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : entries)
    {
        // An entry whose type cannot be found is skipped rather than ending the listing;
        // is_regular_file follows a link, so a link to a file counts.
        std::error_code typeError;
        if (entry.path().extension() == ".save" && entry.is_regular_file(typeError))
        {
            files.push_back(entry.path());
        }
    }
    // Sorted by path so the order does not depend on how the folder happens to list its entries.
    std::sort(files.begin(), files.end());
    return files;
}

ListedSlot listSlot(const fs::path& file, const SlotBackups& backups, const FieldLabels& labels)
{
    ListedSlot row;
    row.path = file;
    std::error_code error;
    row.modified = modificationTime(file, error);
    if (!error)
    {
        row.localTime = localTimeText(row.modified);
    }
    try
    {
        const SlotFile read = readSlotFile(file);
        row.bytes = read.identity.size;
        row.readsAsSlot = true;
        row.campaignInfos = read.record.campaignInfos;
        row.scoreAndCoinsInfos = read.record.scoreAndCoinsInfos;
        for (const GameObjectRowEntry& entry : GameObjectRows)
        {
            if (entry.listed)
            {
                row.values.push_back(
                    {entry.name, labels.of(SlotPage::GameObjects, indexOf(entry.row), entry.name),
                     showRow(entry, read.record)});
            }
        }
    }
    catch (const SlotReadError& failure)
    {
        row.problem = failure.what();
        if (failure.kind() == FileError::Kind::NotASlot)
        {
            row.bytes = failure.refused().size;
        }
    }
    try
    {
        // Only the count is kept; a failure to list leaves versions at 0 and the reason in
        // versionsProblem.
        row.versions = backups.list(file).size();
    }
    catch (const FileError& failure)
    {
        row.versionsProblem = failure.what();
    }
    return row;
}
