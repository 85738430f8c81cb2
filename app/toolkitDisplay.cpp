#include "app/toolkitDisplay.h"

#include "app/commandLine.h"
#include "support/quoting.h"

#include <wx/defs.h>

#ifdef __WXGTK__
#include <cctype>
#include <cstdlib>
#include <dlfcn.h>

namespace
{
// The failure line for the given DISPLAY and WAYLAND_DISPLAY values (null
// when the variable is not set).
std::string displayFailure(const char* display, const char* waylandDisplay)
{
    std::string line = std::string(ProgramName) + ": cannot open the display";
    if (display == nullptr)
    {
        line += ": DISPLAY is not set";
    }
    else
    {
        line += " " + quoted(display) + " named by DISPLAY";
    }
    if (waylandDisplay != nullptr)
    {
        line += ", nor the Wayland display " + quoted(waylandDisplay) + " named by WAYLAND_DISPLAY";
    }
    return line;
}
} // namespace
#endif

std::optional<std::string> openToolkitDisplay(const char* programPath)
{
#ifdef __WXGTK__
    // GDK and GLib are in the process through the toolkit; looking their
    // functions up at run time spares a build dependency on GTK's development
    // files for three calls (as for the font map, see fontWarmUp.cpp).
    using DisplayOpener = void* (*)(const char*);
    using NameSetter = void (*)(const char*);
    void* const openDisplay = ::dlsym(RTLD_DEFAULT, "gdk_display_open");
    void* const setProgramName = ::dlsym(RTLD_DEFAULT, "g_set_prgname");
    void* const setProgramClass = ::dlsym(RTLD_DEFAULT, "gdk_set_program_class");
    if (openDisplay == nullptr || setProgramName == nullptr || setProgramClass == nullptr)
    {
        return std::nullopt;
    }
    // The connection's leader window takes the program's name and class
    // (WM_CLASS, WM_COMMAND) when it is made; GTK's start would name them
    // after the program's file, and so does this, before connecting.
    const std::string path = programPath;
    const std::string name = path.substr(path.rfind('/') + 1);
    std::string programClass = name;
    if (!programClass.empty())
    {
        programClass[0] =
            static_cast<char>(std::toupper(static_cast<unsigned char>(programClass[0])));
    }
    reinterpret_cast<NameSetter>(setProgramName)(name.c_str());
    reinterpret_cast<NameSetter>(setProgramClass)(programClass.c_str());
    // With no name, GDK picks its backend and display from the environment
    // exactly as GTK's start does, so a display GTK could use is never
    // refused. The first display opened becomes GDK's default, which GTK's
    // start then takes over: one connection, and a virtual X server without
    // -noreset never sees its last client leave between a check and the
    // real start.
    const bool opened = reinterpret_cast<DisplayOpener>(openDisplay)(nullptr) != nullptr;
    // GTK's start sets the class again without freeing the former one: it
    // must find none, or that string would leak.
    reinterpret_cast<NameSetter>(setProgramClass)(nullptr);
    if (!opened)
    {
        return displayFailure(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    }
#endif
    return std::nullopt;
}
