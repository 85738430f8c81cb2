#pragma once

#include "gameSave/gameSlotData.h"
#include "slotFiles/fileIdentity.h"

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
    };

    static constexpr std::int64_t RecentWriteNanoseconds = 2'000'000'000;

    // The slot in `path`, read through readSlotFile unless the file is as it
    // was when last read. A missing file is never kept: it is looked for again.
    const Entry& read(const std::filesystem::path& path);

    // Forgets every file but `kept`.
    void keepOnly(const std::vector<std::filesystem::path>& kept);

    // How many times a file was read, since the cache was made.
    std::size_t fileReads() const { return reads; }
    std::size_t size() const { return files.size(); }

private:
    std::map<std::filesystem::path, Entry> files;
    std::size_t reads = 0;
};
