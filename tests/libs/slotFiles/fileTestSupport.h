#pragma once

// What the tests of files share, without the toolkit: folder listings, the
// marked record and its bytes, running a case as another user or in a child
// process, and a rescue for a case stuck on a FIFO.

#include "fileBytes.h"
#include "gameSave/gameSlotData.h"
#include "slotComparison.h"
#include "tempFolder.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <thread>
#include <vector>

// The names in `folder`, sorted, hidden ones included.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);
// The status of `file`, its links followed; throws std::runtime_error naming
// the file when it cannot be looked at.
struct stat statusOf(const std::filesystem::path& file);
mode_t permissionsOf(const std::filesystem::path& file);

// A record whose every member differs from a new game's, bag bonuses included
// (their count is left as the library set it).
void changeEveryValue(GameSlotData& slot);
// Writes `slot` with the library alone: the reference a save is compared to.
void writeWithLibrary(const std::filesystem::path& file, const GameSlotData& slot);
std::string bytesOfSlot(const GameSlotData& slot);

// The user and group "nobody" of Debian.
constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;

// Runs the rest of a scope as the user "nobody" (or `user` in `group`) when
// the tests run as root, who would otherwise ignore every permission bit.
// Supplementary groups are dropped too, or replaced by `memberOf`.
// `active()` is false when the switch was refused.
class UnprivilegedScope
{
public:
    explicit UnprivilegedScope(uid_t user = NobodyUser, gid_t group = NobodyGroup,
                               const std::vector<gid_t>& memberOf = {});
    ~UnprivilegedScope();
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

    bool active() const { return switched || !wasRoot; }

private:
    bool wasRoot = false;
    bool switched = false;
    std::vector<gid_t> groups;
    gid_t group = 0;
};

// Why a case about a file the user cannot read cannot run in `scope`: the
// switch to an unprivileged user was refused, or this user still opens
// `file`, whatever its permission bits. Empty when the case can run.
std::string unreadableSkipReason(const UnprivilegedScope& scope, const std::filesystem::path& file);

// What a forked child reported and how it ended. The child must not touch the
// toolkit: it shares the parent's display connection.
struct ChildOutcome
{
    std::string report;
    bool killed = false;
    int signal = 0;
};
ChildOutcome runInChild(const std::function<std::string()>& work);

// Opens `fifo` with `flags` after a few seconds, unless destroyed first, and
// keeps it open until destroyed: code wrongly stuck in opening the FIFO from
// the other side is released, and the case fails instead of hanging the run.
class FifoRescue
{
public:
    FifoRescue(std::filesystem::path fifo, int flags);
    ~FifoRescue();
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;

private:
    void run();

    std::filesystem::path fifo;
    int flags;
    int descriptor = -1;
    std::mutex mutex;
    std::condition_variable wake;
    bool dismissed = false;
    std::thread rescuer;
};
