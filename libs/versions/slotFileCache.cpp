#include "versions/slotFileCache.h"

#include "slotFiles/slotReading.h"

#include <algorithm>
#include <chrono>
#include <exception>

const SlotFileCache::Entry& SlotFileCache::read(const std::filesystem::path& path)
{
    const std::int64_t lookedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
    const FileIdentity now = lookUpFile(path);
    const auto found = files.find(path);
    if (found != files.end() && found->second.settled && now.exists &&
        found->second.identity.sameMetadata(now))
    {
        return found->second;
    }
    Entry entry;
    ++reads;
    try
    {
        SlotFile file = readSlotFile(path);
        entry.read = true;
        entry.record = std::move(file.record);
        // The identity of exactly the bytes read: a write between the look
        // and the read shows as a change at the next look.
        entry.identity = file.identity;
    }
    catch (const std::exception& error)
    {
        entry.problem = "'" + path.string() + "': " + error.what();
        entry.identity = now;
    }
    entry.settled = entry.identity.exists &&
                    entry.identity.modifiedNanoseconds + RecentWriteNanoseconds < lookedAt;
    Entry& kept = files[path];
    kept = std::move(entry);
    return kept;
}

void SlotFileCache::keepOnly(const std::vector<std::filesystem::path>& kept)
{
    for (auto file = files.begin(); file != files.end();)
    {
        if (std::find(kept.begin(), kept.end(), file->first) == kept.end())
        {
            file = files.erase(file);
        }
        else
        {
            ++file;
        }
    }
}
