#pragma once

#include "slotFiles/slotBackups.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Which versions of a slot's history stay, decided by a policy rather than a
// count, so that no burst of writes of one program pushes out what matters.
// Plain C++: no file is read or removed here.

// What the policy needs to know of one version.
struct HistoryVersion
{
    std::time_t when = 0;
    BackupSource source = BackupSource::Unknown;
    std::uintmax_t bytes = 0;
    // Equal for versions whose bytes are equal (a digest of them); empty when
    // unknown, which is never equal to anything.
    std::string content;
    // Its bytes read as a slot.
    bool slot = true;
    // Kept for good by the user.
    bool locked = false;
    // Just made: it stays whatever its time says (a clock set back).
    bool justMade = false;
};

// The default room a slot's history may take.
constexpr std::uintmax_t DefaultHistoryBudget = std::uintmax_t{1} << 20U;
// Writes of the game closer than this to the next one of the game are one
// burst: only the newest of a burst stays.
constexpr std::time_t BurstSeconds = 10;

// Why a version goes, in the order the policy applies its steps.
enum class RemovalReason
{
    // A newer version has the very same bytes.
    SameBytes,
    // A newer write of the game followed within BurstSeconds.
    Burst,
    // A newer version stands for the same 10 minutes (older than an hour),
    // the same hour (older than a day) or the same day (older than a week).
    Thinned,
    // Older than 30 days.
    Expired,
    // The history is larger than its budget; the oldest go first, files
    // that are no slot before slots.
    OverBudget,
};

// "same bytes as a newer version", "a newer game write followed within 10
// seconds", ... for people to read (velmorra-slot history prune --dry-run).
const char* removalReasonText(RemovalReason reason);

struct HistoryRemoval
{
    // Index into the list given.
    std::size_t index = 0;
    RemovalReason reason = RemovalReason::SameBytes;
};

// The versions of `newestFirst` (newest first, as a slot's backups are
// listed) that go at `now`, each with its reason, in the order given.
// Never removed: the newest version, the one just made, locked versions,
// every version a restore replaced, and the newest version of each source.
// All others go through the steps in order: same bytes, bursts of game
// writes, thinning by age (all of the last hour, one per 10 minutes for a day,
// one per hour for a week, one per day for 30 days, none older), then the
// byte budget.
std::vector<HistoryRemoval> versionsToRemove(const std::vector<HistoryVersion>& newestFirst,
                                             std::time_t now,
                                             std::uintmax_t budget = DefaultHistoryBudget);
