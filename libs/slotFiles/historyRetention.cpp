/*
 * Gives each history version at most one removal reason, in passes over one newest-first list.
 * Protected versions are marked first and never get a reason. Then duplicate contents, bursts of
 * game writes, age tiers and finally the byte budget each mark versions that are still unmarked.
 * The first reason a version gets sticks. Only indices and reasons are returned.
 */
#include "slotFiles/historyRetention.h"

#include <optional>
#include <set>
#include <utility>

namespace
{
constexpr std::time_t Minute = 60;
constexpr std::time_t Hour = 60 * Minute;
constexpr std::time_t Day = 24 * Hour;

// The width of the buckets that thin versions of this age, or nothing when
// every version of that age stays; Expired beyond the last tier.
struct Tier
{
    std::time_t width = 0;
    bool expired = false;
};

Tier tierOf(std::time_t age)
{
    // Versions younger than an hour get a zero width, so none of them is thinned.
    if (age < Hour)
    {
        return {};
    }
    if (age < Day)
    {
        return {10 * Minute, false};
    }
    if (age < 7 * Day)
    {
        return {Hour, false};
    }
    if (age < 30 * Day)
    {
        return {Day, false};
    }
    return {0, true};
}

// The versions no step may remove.
std::vector<bool> protectedVersions(const std::vector<HistoryVersion>& newestFirst)
{
    std::vector<bool> kept(newestFirst.size(), false);
    std::set<BackupSource> sourcesSeen;
    for (std::size_t i = 0; i < newestFirst.size(); ++i)
    {
        const HistoryVersion& version = newestFirst[i];
        // insert reports true only the first time a source is met, which in newest-first order is
        // that source's newest version.
        const bool newestOfItsSource = sourcesSeen.insert(version.source).second;
        kept[i] = i == 0 || newestOfItsSource || version.justMade || version.locked ||
                  version.source == BackupSource::Restore;
    }
    return kept;
}
} // namespace

const char* removalReasonText(RemovalReason reason)
{
    switch (reason)
    {
    case RemovalReason::SameBytes:
        return "same bytes as a newer version";
    case RemovalReason::Burst:
        return "a newer game write followed within 10 seconds";
    case RemovalReason::Thinned:
        return "a newer version stands for the same stretch of time";
    case RemovalReason::Expired:
        return "older than 30 days";
    case RemovalReason::OverBudget:
        return "the history is over its size budget";
    }
    return "unknown";
}

std::vector<HistoryRemoval> versionsToRemove(const std::vector<HistoryVersion>& newestFirst,
                                             std::time_t now, std::uintmax_t budget)
{
    const std::vector<bool> kept = protectedVersions(newestFirst);
    std::vector<std::optional<RemovalReason>> reasons(newestFirst.size());
    const auto remove = [&](std::size_t i, RemovalReason reason)
    {
        if (!kept[i] && !reasons[i])
        {
            reasons[i] = reason;
        }
    };

    std::set<std::string> contents;
    for (std::size_t i = 0; i < newestFirst.size(); ++i)
    {
        const std::string& content = newestFirst[i].content;
        // Walking newest first, the first holder of a digest stays and every older copy is marked;
        // empty digests are never compared.
        if (!content.empty() && !contents.insert(content).second)
        {
            remove(i, RemovalReason::SameBytes);
        }
    }

    std::optional<std::time_t> newerGameWrite;
    for (std::size_t i = 0; i < newestFirst.size(); ++i)
    {
        const HistoryVersion& version = newestFirst[i];
        if (version.source != BackupSource::GameWrite)
        {
            continue;
        }
        // Each game write is compared with the next newer game write, even one already marked, so
        // a chain at 100, 95 and 90 seconds loses 95 and 90. A newer write with an earlier time (a
        // clock set back) is never a burst.
        if (newerGameWrite && *newerGameWrite - version.when <= BurstSeconds &&
            *newerGameWrite >= version.when)
        {
            remove(i, RemovalReason::Burst);
        }
        newerGameWrite = version.when;
    }

    // Buckets by absolute time, so that the version standing for a stretch
    // stays the same as time goes on.
    std::set<std::pair<std::time_t, std::time_t>> bucketsTaken;
    for (std::size_t i = 0; i < newestFirst.size(); ++i)
    {
        if (reasons[i])
        {
            continue;
        }
        const std::time_t when = newestFirst[i].when;
        // A time in the future counts as age zero. A protected version still takes its bucket, so
        // older versions in the same bucket are thinned: with 600-second buckets, times 1200 and
        // 1799 both fall in bucket 2.
        const Tier tier = tierOf(now > when ? now - when : 0);
        if (tier.expired)
        {
            remove(i, RemovalReason::Expired);
        }
        else if (tier.width != 0 && !bucketsTaken.insert({tier.width, when / tier.width}).second)
        {
            remove(i, RemovalReason::Thinned);
        }
    }

    std::uintmax_t total = 0;
    for (std::size_t i = 0; i < newestFirst.size(); ++i)
    {
        total += reasons[i] ? 0 : newestFirst[i].bytes;
    }
    for (const bool slots : {false, true})
    {
        // Goes from the oldest up, files that are no slot first and slots after, until the total
        // fits the budget. Protected versions are skipped, so the total can stay over budget.
        for (std::size_t i = newestFirst.size(); i-- > 0 && total > budget;)
        {
            if (!reasons[i] && !kept[i] && newestFirst[i].slot == slots)
            {
                reasons[i] = RemovalReason::OverBudget;
                total -= newestFirst[i].bytes;
            }
        }
    }

    std::vector<HistoryRemoval> removals;
    for (std::size_t i = 0; i < newestFirst.size(); ++i)
    {
        if (reasons[i])
        {
            removals.push_back({i, *reasons[i]});
        }
    }
    return removals;
}
