/*
 * Implements the helpers the slot-file tests share: sorted folder listings, stat lookups that
 * throw, a record with changed values and its library-written bytes, a scope that drops root to
 * another user, a forked child that reports through a pipe, and a thread that opens a stuck FIFO.
 * The identity switch keeps a strict order: supplementary groups, then group, then user on the way
 * down, and root first on the way back, since only root may change groups. A failure to restore
 * the identity aborts the process.
 */
#include "fileTestSupport.h"

#include "gameSave/gameSaving.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Reads errno, so each caller calls it right after the failing system call.
[[noreturn]] void failHard(const char* what)
{
    // Going on with the wrong identity would make every later test meaningless.
    std::fprintf(stderr, "%s: %s\n", what, std::strerror(errno));
    std::abort();
}
} // namespace

std::vector<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no set order, so sorting makes listings comparable with a plain
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statusOf(const std::filesystem::path& file)
{
    struct stat status
    {
    };
    if (::stat(file.c_str(), &status) != 0)
    {
        throw std::runtime_error("cannot stat " + file.string() + ": " + std::strerror(errno));
    }
    return status;
}

mode_t permissionsOf(const std::filesystem::path& file)
{
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the type: a regular
    // file's 0100644 gives 0644.
    return statusOf(file).st_mode & 07777;
}

void changeEveryValue(GameSlotData& slot)
{
    slot.leadingValue = -7;
    slot.campaignType = 1;
    slot.skillLevel = 2;
    slot.objectValue3 = 123456;
    slot.objectValue4 = 2.75;
    slot.racketSize = 2;
    slot.objectValue6 = 9;
    slot.objectValue7 = 4000000000u;
    slot.rimCount = 2;
    slot.objectValue1 = 9876543210123ull;
    // Each bonus gets its own value, 100, 101 and so on, so a swapped pair shows up in a
    // comparison.
    for (std::size_t i = 0; i < slot.bagBonuses.size(); ++i)
    {
        slot.bagBonuses[i] = static_cast<std::uint32_t>(100 + i);
    }
    slot.campaignInfos = "Campaign without shop - 2024-05-06 07:08";
    slot.scoreAndCoinsInfos = "Score: 9876543210123 - Coins: 123456";
}

void writeWithLibrary(const std::filesystem::path& file, const GameSlotData& slot)
{
    std::ofstream out(file, std::ios::out);
    gameSaving::writeDataToFile(out, slot);
}

std::string bytesOfSlot(const GameSlotData& slot)
{
    // mkstemp writes the real name over the six X's, so pattern names the file afterwards; its
    // descriptor is closed because the library reopens it by path.
    char pattern[] = "/tmp/savesTestsSlot.XXXXXX";
    const int descriptor = ::mkstemp(pattern);
    if (descriptor < 0)
    {
        throw std::runtime_error(std::string("cannot make a temporary file: ") +
                                 std::strerror(errno));
    }
    ::close(descriptor);
    writeWithLibrary(pattern, slot);
    std::string bytes = readBytes(pattern);
    std::filesystem::remove(pattern);
    return bytes;
}

// Does nothing when not root, where active() is already true. As root, it saves the effective
// group and supplementary groups, then sets memberOf, group and user in turn; a failing step
// undoes the ones before it and returns with switched false, so active() reports the refusal.
UnprivilegedScope::UnprivilegedScope(uid_t user, gid_t group, const std::vector<gid_t>& memberOf)
    : wasRoot(::geteuid() == 0)
{
    if (!wasRoot)
    {
        return;
    }
    this->group = ::getegid();
    // A count of 0 asks getgroups only for the size; max guards against a -1.
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    if (::getgroups(static_cast<int>(groups.size()), groups.data()) < 0)
    {
        failHard("getgroups");
    }
    if (::setgroups(memberOf.size(), memberOf.data()) != 0)
    {
        return;
    }
    if (::setegid(group) != 0)
    {
        if (::setgroups(groups.size(), groups.data()) != 0)
        {
            failHard("setgroups");
        }
        return;
    }
    // Only the effective user changes; the real and saved user stay 0, which lets the destructor's
    // seteuid(0) come back.
    if (::seteuid(user) != 0)
    {
        if (::setegid(this->group) != 0 || ::setgroups(groups.size(), groups.data()) != 0)
        {
            failHard("restoring the group");
        }
        return;
    }
    switched = true;
}

// Root is taken back first, because the group and groups cannot be restored before it.
UnprivilegedScope::~UnprivilegedScope()
{
    if (!switched)
    {
        return;
    }
    if (::seteuid(0) != 0)
    {
        failHard("seteuid(0)");
    }
    if (::setegid(group) != 0)
    {
        failHard("setegid");
    }
    if (::setgroups(groups.size(), groups.data()) != 0)
    {
        failHard("setgroups");
    }
}

// Forks; the child sends work's report, or the text of its exception, through a pipe and leaves
// with _exit. If work dies of a signal, the report is empty and killed is true.
ChildOutcome runInChild(const std::function<std::string()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
    {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    const pid_t child = ::fork();
    if (child < 0)
    {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (child == 0)
    {
        ::close(channel[0]);
        std::string report;
        try
        {
            report = work();
        }
        catch (const std::exception& error)
        {
            report = std::string("exception: ") + error.what();
        }
        const char* data = report.data();
        std::size_t left = report.size();
        while (left > 0)
        {
            const ssize_t written = ::write(channel[1], data, left);
            // A failed write ends the sending, so the report arrives cut short.
            if (written <= 0)
            {
                break;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        // No atexit handler nor static destructor of the parent's may run here.
        ::_exit(0);
    }
    ::close(channel[1]);
    ChildOutcome outcome;
    char buffer[4096];
    ssize_t got;
    // read returns 0 only once every write end is closed; closing the parent's own end just before
    // this is what keeps the loop from blocking forever.
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
    {
        outcome.report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    // A wait interrupted by a signal is retried, so that status belongs to the child.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    outcome.killed = WIFSIGNALED(status);
    outcome.signal = outcome.killed ? WTERMSIG(status) : 0;
    return outcome;
}

// rescuer is the last member, so fifo, flags and the mutex exist before run() starts on the new
// thread.
FifoRescue::FifoRescue(std::filesystem::path fifo, int flags)
    : fifo(std::move(fifo)), flags(flags), rescuer([this] { run(); })
{
}

// Sets dismissed under the lock, wakes the thread and joins it before reading descriptor, so the
// thread's open has finished.
FifoRescue::~FifoRescue()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        dismissed = true;
    }
    wake.notify_all();
    rescuer.join();
    if (descriptor >= 0)
    {
        ::close(descriptor);
    }
}

void FifoRescue::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    // The wait returns false only when three seconds pass without dismissal, and only then is the
    // FIFO opened; a failed open leaves descriptor at -1.
    if (!wake.wait_for(lock, std::chrono::seconds(3), [this] { return dismissed; }))
    {
        descriptor = ::open(fifo.c_str(), flags);
    }
}

std::string unreadableSkipReason(const UnprivilegedScope& scope, const std::filesystem::path& file)
{
    if (!scope.active())
    {
        return "cannot switch to an unprivileged user";
    }
    // A successful open of a file meant to be unreadable shows that this user bypasses permission
    // bits.
    const int probe = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (probe >= 0)
    {
        ::close(probe);
        return "this user reads files whatever their permission bits";
    }
    return {};
}
