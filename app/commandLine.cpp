#include "app/commandLine.h"

#include "support/messageCatalog.h"

#include <CLI/CLI.hpp>

namespace
{
std::string versionLine()
{
    return std::string(ProgramName) + " " + SAVES_EDITOR_VERSION;
}
} // namespace

CommandLine parseCommandLine(int count, const char* const* arguments, std::ostream& out,
                             std::ostream& err)
{
    CLI::App parser(_("Edits the save slots of the game Velmorra. With FILE, the editor starts "
                      "and\nloads that slot as \"Load game save\" would."),
                    ProgramName);
    parser.set_version_flag("--version", versionLine(), _("Print the version and exit"));
    parser.set_help_flag("-h,--help", _("Print this help and exit"));
    parser.footer(_("Shortcuts in the window: Ctrl+O load, Ctrl+S save, Ctrl+Q close.\n"
                    "A slot file dropped on the window is loaded too."));
    std::string path;
    CLI::Option* const file = parser.add_option("FILE", path, _("Save slot file to open (*.save)"));

    CommandLine result;
    try
    {
        parser.parse(count, arguments);
    }
    catch (const CLI::CallForHelp&)
    {
        out << parser.help() << std::flush;
        result.exitStatus = 0;
        return result;
    }
    catch (const CLI::CallForVersion& version)
    {
        out << version.what() << "\n" << std::flush;
        result.exitStatus = 0;
        return result;
    }
    catch (const CLI::ParseError& error)
    {
        err << ProgramName << ": " << error.what() << "\n" << parser.help() << std::flush;
        result.exitStatus = UsageErrorStatus;
        return result;
    }
    if (file->count() > 0)
    {
        result.slotPath = path;
    }
    return result;
}
