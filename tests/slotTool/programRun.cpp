/*
 * Runs the slot tool program as a child process for the tests, taking arguments, standard input
 * text, a working folder and extra environment variables, and giving back the exit status, a
 * timeout flag, the peak memory and both output streams. The standard streams go through files in
 * a temporary folder, and a pseudo-terminal's secondary end can take the place of standard input
 * or output. Each run first sets XDG_DATA_HOME to one shared scratch folder and then the caller's
 * variables, so a caller's own XDG_DATA_HOME wins. The three public runners differ only in time
 * limit and terminal use.
 */
#include "programRun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Reads the whole file as raw bytes, and throws if it cannot be opened.
std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        throw std::runtime_error("cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The check comes after close because close flushes, so a failed flush is caught too.
void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out)
    {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// execv gets both the path and the argument list from argv[0], so the program path leads the
// words.
std::vector<std::string> slotToolWords(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {SLOT_TOOL_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

// The pointers point into the buffers of `words`, so they are valid only while `words` lives
// unchanged. The trailing nullptr ends the list as execv requires.
std::vector<char*> argumentPointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words)
    {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// One function-local static folder is made on the first call, kept for the whole test process and
// shared by every run.
const std::filesystem::path& scratchDataHome()
{
    static const TempFolder dataHome;
    return dataHome.path();
}

namespace
{
constexpr unsigned DefaultTimeLimitSeconds = 300;

// The pseudo-terminal's other end, kept open by the test while the program runs.
struct Terminal
{
    int primary = -1;
    std::string secondaryName;
};

// Fails with an exception if any of posix_openpt, ptsname, grantpt or unlockpt fails. O_CLOEXEC
// keeps the primary end out of the exec'd program.
Terminal openTerminal()
{
    Terminal terminal;
    terminal.primary = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    const char* name = terminal.primary < 0 ? nullptr : ::ptsname(terminal.primary);
    if (name == nullptr || ::grantpt(terminal.primary) != 0 || ::unlockpt(terminal.primary) != 0)
    {
        throw std::runtime_error("cannot open a pseudo-terminal");
    }
    terminal.secondaryName = name;
    return terminal;
}

ProgramRun runWithin(unsigned seconds, const std::vector<std::string>& arguments,
                     const std::string& input, const std::filesystem::path& folder,
                     const std::vector<std::string>& environment,
                     const std::optional<TerminalStream>& onTerminal = std::nullopt)
{
    // The terminal is opened only when asked for. Otherwise `primary` stays -1 and nothing is
    // closed later.
    const Terminal terminal = onTerminal ? openTerminal() : Terminal();
    const std::filesystem::path program = SLOT_TOOL_PROGRAM;
    const std::string defaultDataHome = "XDG_DATA_HOME=" + scratchDataHome().string();
    // Files rather than pipes: nothing can block however much either side writes.
    const TempFolder streams;
    writeFile(streams / "in", input);
    const std::filesystem::path outPath = streams / "out";
    const std::filesystem::path errPath = streams / "err";

    std::vector<std::string> words = slotToolWords(arguments);
    // The argument array is built before fork, so the child only redirects, sets variables and
    // calls exec.
    const std::vector<char*> argv = argumentPointers(words);

    const pid_t child = ::fork();
    if (child < 0)
    {
        throw std::runtime_error("cannot start " + program.string());
    }
    if (child == 0)
    {
        // Comparing the optional with an enumerator is false when it is empty, so without a
        // terminal both streams use files.
        const bool terminalIn = onTerminal == TerminalStream::Input;
        const bool terminalOut = onTerminal == TerminalStream::Output;
        const int in = terminalIn ? ::open(terminal.secondaryName.c_str(), O_RDONLY | O_NOCTTY)
                                  : ::open((streams / "in").c_str(), O_RDONLY);
        const int out = terminalOut ? ::open(terminal.secondaryName.c_str(), O_WRONLY | O_NOCTTY)
                                    : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A failed redirection ends the child with 126, which the test sees as the run's status.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0)
        {
            ::_exit(126);
        }
        // The working folder changes only when one is given.
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
        {
            ::_exit(126);
        }
        ::putenv(const_cast<char*>(defaultDataHome.c_str()));
        // putenv keeps the given string rather than a copy. A later entry for the same name
        // replaces an earlier one, so these override the default data home.
        for (const std::string& variable : environment)
        {
            ::putenv(const_cast<char*>(variable.c_str()));
        }
        // A pending alarm survives exec: the program is ended by SIGALRM, which
        // it does not catch, once its time is up.
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int waitStatus = 0;
    struct rusage usage = {};
    // The wait is retried after a signal interrupts it. The child's rusage supplies the peak
    // resident memory.
    while (::wait4(child, &waitStatus, 0, &usage) < 0)
    {
        if (errno != EINTR)
        {
            throw std::runtime_error("cannot wait for " + program.string());
        }
    }
    // The primary end is closed only after the child has ended, so the terminal stays open while
    // the program runs.
    if (terminal.primary >= 0)
    {
        ::close(terminal.primary);
    }
    ProgramRun run;
    // A run ended by a signal, including the time-limit alarm, gets status -1.
    run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    run.timedOut = WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGALRM;
    // Linux gives ru_maxrss in kibibytes.
    run.peakMemoryKiB = usage.ru_maxrss;
    // Output written to the terminal is not captured, so `out` stays empty then.
    run.out = onTerminal == TerminalStream::Output ? std::string() : fileBytes(outPath);
    run.err = fileBytes(errPath);
    return run;
}
} // namespace

ProgramRun runSlotTool(const std::vector<std::string>& arguments, const std::string& input,
                       const std::filesystem::path& folder,
                       const std::vector<std::string>& environment)
{
    // Runs with the default limit of 300 seconds and no terminal.
    return runWithin(DefaultTimeLimitSeconds, arguments, input, folder, environment);
}

ProgramRun runSlotToolOnTerminal(TerminalStream terminal, const std::vector<std::string>& arguments,
                                 const std::string& input)
{
    // No working folder and no extra variables, with the given stream on a terminal.
    return runWithin(DefaultTimeLimitSeconds, arguments, input, {}, {}, terminal);
}

ProgramRun runSlotToolWithin(unsigned seconds, const std::vector<std::string>& arguments,
                             const std::string& input, const std::filesystem::path& folder,
                             const std::vector<std::string>& environment)
{
    // Like runSlotTool, but with the caller's time limit in seconds.
    return runWithin(seconds, arguments, input, folder, environment);
}
