// mapTimer [--settle MS] [--timeout MS] TITLE PROGRAM [ARGUMENTS...]
//
// Starts PROGRAM and waits for the X server to map a top-level window titled
// TITLE. Prints one line on the standard output:
//   startup_ms=<process start to map> cpu_at_map_ms=<CPU time of all its threads then>
//   hwm_at_map_kib=<VmHWM then> hwm_settled_kib=<VmHWM later>
// "later" is --settle milliseconds after the map (default 500), so that the first
// paint and the idle work after it count too. The program is then ended with
// SIGTERM (SIGKILL if it is still there 5 s later). Its own standard output
// goes to the standard error.
//
// The map is seen through the server's MapNotify event on the root window,
// which arrives as soon as the window is mapped: no polling, and the same
// measurement whatever the program.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// A window can vanish between its map and the look-up of its title.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

std::string windowTitle(Display* display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8String, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr)
    {
        if (type == utf8String && format == 8)
        {
            title.assign(reinterpret_cast<const char*>(data), count);
        }
        XFree(data);
    }
    if (title.empty())
    {
        char* name = nullptr;
        if (XFetchName(display, window, &name) != 0 && name != nullptr)
        {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// The CPU time all threads of `pid` have run, in milliseconds, from the
// scheduler's nanosecond counts (/proc/PID/task/TID/schedstat, first field);
// -1 when none can be read.
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = ::opendir(tasks.c_str());
    if (folder == nullptr)
    {
        return -1;
    }
    double total = 0;
    bool any = false;
    while (const dirent* entry = ::readdir(folder))
    {
        if (entry->d_name[0] == '.')
        {
            continue;
        }
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long runNs = 0;
        if (stat >> runNs)
        {
            total += static_cast<double>(runNs) / 1e6;
            any = true;
        }
    }
    ::closedir(folder);
    return any ? total : -1;
}

// Peak resident memory of `pid` in KiB, or -1 when it cannot be read.
long peakResidentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 6, "VmHWM:") == 0)
        {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

[[noreturn]] void fail(const std::string& message, pid_t child)
{
    std::fprintf(stderr, "mapTimer: %s\n", message.c_str());
    if (child > 0)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

pid_t startProgram(char** argv)
{
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        fail(std::string("cannot fork: ") + std::strerror(errno), 0);
    }
    if (pid == 0)
    {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::execvp(argv[0], argv);
        std::fprintf(stderr, "mapTimer: cannot start '%s': %s\n", argv[0], std::strerror(errno));
        ::_exit(127);
    }
    return pid;
}

// Waits for the map of a window titled `title`; fails when the program ends
// first or `timeout` passes.
void waitForMap(Display* display, const std::string& title, pid_t child, Clock::time_point deadline)
{
    const int connection = ConnectionNumber(display);
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowTitle(display, event.xmap.window) == title)
            {
                return;
            }
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
        {
            fail("the program ended (status " + std::to_string(status) + ") before mapping '" +
                     title + "'",
                 0);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
        {
            fail("no window titled '" + title + "' was mapped in time", child);
        }
        // Short slices so that a program ending early is noticed.
        pollfd wait = {connection, POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(left < 50 ? left : 50));
    }
}

// SIGTERM, then SIGKILL if the program is still there after a few seconds.
void endProgram(pid_t child)
{
    ::kill(child, SIGTERM);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (::waitpid(child, nullptr, WNOHANG) == 0)
    {
        if (Clock::now() > deadline)
        {
            std::fprintf(stderr, "mapTimer: process %d ignored SIGTERM, killing it\n",
                         static_cast<int>(child));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void usage()
{
    std::fprintf(stderr,
                 "usage: mapTimer [--settle MS] [--timeout MS] TITLE PROGRAM [ARGUMENTS...]\n");
    std::exit(2);
}
} // namespace

int main(int argc, char** argv)
{
    long settleMs = 500;
    long timeoutMs = 30000;
    int next = 1;
    while (next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0)
    {
        const std::string option = argv[next];
        const long value = std::strtol(argv[next + 1], nullptr, 10);
        if (option == "--settle")
        {
            settleMs = value;
        }
        else if (option == "--timeout")
        {
            timeoutMs = value;
        }
        else
        {
            usage();
        }
        next += 2;
    }
    if (argc - next < 2)
    {
        usage();
    }
    const std::string title = argv[next];

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        fail("cannot open the display '" + std::string(XDisplayName(nullptr)) + "'", 0);
    }
    XSetErrorHandler(ignoreXErrors);
    // Without a window manager, top-level windows are children of the root:
    // their maps reach the root's substructure listeners.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    ::fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    const Clock::time_point start = Clock::now();
    const pid_t child = startProgram(argv + next + 1);
    waitForMap(display, title, child, start + std::chrono::milliseconds(timeoutMs));
    const Clock::time_point mapped = Clock::now();
    const double cpuAtMap = cpuMs(child);
    const long atMap = peakResidentKib(child);
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long settled = peakResidentKib(child);
    if (atMap < 0 || settled < 0 || cpuAtMap < 0)
    {
        fail("cannot read the peak memory or CPU time of process " + std::to_string(child), child);
    }

    endProgram(child);
    XCloseDisplay(display);

    const double startupMs = std::chrono::duration<double, std::milli>(mapped - start).count();
    std::printf("startup_ms=%.3f cpu_at_map_ms=%.3f hwm_at_map_kib=%ld hwm_settled_kib=%ld\n",
                startupMs, cpuAtMap, atMap, settled);
    return 0;
}
