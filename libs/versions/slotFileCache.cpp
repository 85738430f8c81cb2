/*
 * Keeps one Entry per slot path and decides at each read whether the kept entry still stands.
 * Within the current round an entry for an existing file is returned as it is. In a later round a
 * look at the file's metadata reuses a settled entry that still matches, and otherwise the file is
 * read again through readSlotFile. keep stamps every new entry with the round and with whether the
 * file's time was old enough to trust, take lets a caller's own read count as this round's read,
 * and keepOnly drops paths no longer listed.
 */
#include "versions/slotFileCache.h"

#include "slotFiles/slotReading.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace
{
std::int64_t nanosecondsNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string problemOf(const std::filesystem::path& path, const std::string& reason)
{
    return "'" + path.string() + "': " + reason;
}
} // namespace

const SlotFileCache::Entry& SlotFileCache::read(const std::filesystem::path& path)
{
    const auto found = files.find(path);
    // Only an entry for a file that existed short-cuts the look, so a missing file is looked for
    // again even within the same round.
    if (found != files.end() && found->second.round == round && found->second.identity.exists)
    {
        return found->second;
    }
    // Taken before the look and the read, so readAt is never later than the bytes read, and a
    // borderline file counts as recent rather than settled.
    const std::int64_t lookedAt = nanosecondsNow();
    const FileIdentity now = lookUpFile(path);
    // Matching metadata is trusted only for a settled entry; one whose file was written within two
    // seconds of its read is read again.
    if (found != files.end() && found->second.settled && now.exists &&
        found->second.identity.sameMetadata(now))
    {
        found->second.round = round;
        return found->second;
    }
    // Counts every real read, including reads that fail.
    ++reads;
    try
    {
        const SlotFile file = readSlotFile(path);
        Entry entry;
        entry.read = true;
        entry.record = file.record;
        // The identity of exactly the bytes read: a write between the look
        // and the read shows as a change at the next look.
        entry.identity = file.identity;
        return keep(path, std::move(entry), lookedAt);
    }
    catch (const std::exception& error)
    {
        Entry entry;
        entry.problem = problemOf(path, error.what());
        // A failed read keeps the identity from the look, so a later look can match it and reuse
        // the same failure without reading again.
        entry.identity = now;
        return keep(path, std::move(entry), lookedAt);
    }
}

void SlotFileCache::take(const std::filesystem::path& path, const SlotFile& file,
                         const std::string& notASlot)
{
    Entry entry;
    entry.read = notASlot.empty();
    if (entry.read)
    {
        entry.record = file.record;
    }
    else
    {
        entry.problem = problemOf(path, notASlot);
    }
    entry.identity = file.identity;
    keep(path, std::move(entry), nanosecondsNow());
}

const SlotFileCache::Entry& SlotFileCache::keep(const std::filesystem::path& path, Entry entry,
                                                std::int64_t readAt)
{
    // For example, a file modified at 10 s and read at 11.5 s is not settled (12 is not below
    // 11.5); read at 12.5 s it is. A file that did not exist never settles.
    entry.settled = entry.identity.exists &&
                    entry.identity.modifiedNanoseconds + RecentWriteNanoseconds < readAt;
    entry.round = round;
    Entry& kept = files[path];
    kept = std::move(entry);
    return kept;
}

void SlotFileCache::keepOnly(const std::vector<std::filesystem::path>& kept)
{
    for (auto file = files.begin(); file != files.end();)
    {
        // A linear search of `kept` for each kept file, so the cost grows with both counts.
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
