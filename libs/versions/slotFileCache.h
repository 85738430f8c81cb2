#pragma once

#include "gameSave/gameSlotData.h"
#include "slotFiles/fileIdentity.h"
#include "slotFiles/slotReading.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Slot files read once and kept while they stay the same: a file is read
// again only when its device, inode, size or modification time moved since it
// was read (a look at the file, without opening it, decides). A file that does
// not read is kept the same way with its reason, so that a damaged backup is
// not read again and again either. Plain C++: no toolkit.
//
// A file's time is only as fine as the file system's clock tick, so a file
// written again within the tick of the read, at its same size and place,
// would look unchanged. A file whose time was that recent when it was read
// (within two seconds) is therefore read again at each look until it is older.
//
// The looks come in rounds, one per listing of the versions: within a round a
// file is read at most once, and a file someone else has just read can be
// handed in (`take`) to count as this round's read.
class SlotFileCache
{
public:
    // What `path` held when last read: its record, or why it does not read.
    struct Entry
    {
        bool read = false;
        GameSlotData record;
        // "'<path>': <reason>" when it does not read.
        std::string problem;
        // What the bytes read were (what the file was, when it did not read).
        FileIdentity identity;
        // The file's time was older than two seconds when it was read.
        bool settled = false;
        // The round it was read in.
        unsigned round = 0;
    };

    static constexpr std::int64_t RecentWriteNanoseconds = 2'000'000'000;

    // The slot in `path`, read through readSlotFile unless the file is as it
    // was when last read. A missing file is never kept: it is looked for again.
    const Entry& read(const std::filesystem::path& path);
    // Starts a new round of looks: a file read in an earlier round is looked
    // at again.
    void newRound() { ++round; }
    // What the caller's own read of `path` just gave, counted as this
    // round's read: `file`, or, when `notASlot` is not empty, bytes that do
    // not read as a slot for that reason (file.identity theirs).
    void take(const std::filesystem::path& path, const SlotFile& file, const std::string& notASlot);

    // Forgets every file but `kept`.
    void keepOnly(const std::vector<std::filesystem::path>& kept);

    // How many times a file was read, since the cache was made.
    std::size_t fileReads() const { return reads; }
    std::size_t size() const { return files.size(); }

private:
    // Keeps `entry` as what `path` holds, read in this round.
    const Entry& keep(const std::filesystem::path& path, Entry entry, std::int64_t readAt);

    std::map<std::filesystem::path, Entry> files;
    std::size_t reads = 0;
    unsigned round = 0;
};
