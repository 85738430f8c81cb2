/*
 * Turns the process arguments into a CommandLine with the CLI11 parser, whose user-facing texts go
 * through _() for translation. Help and version are written to `out` with status 0. Any other
 * parse error becomes one line on `err` with UsageErrorStatus. Otherwise the optional FILE
 * positional fills slotPath.
 */
#include "app/commandLine.h"

#include "support/messageCatalog.h"
#include "support/quoting.h"

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace
{
std::string versionLine()
{
    return std::string(ProgramName) + " " + SAVES_EDITOR_VERSION;
}

// `pattern` (a translated text) with its "%s" replaced by `value`.
std::string withValue(const std::string& pattern, const std::string& value)
{
    // Only the first "%s" is replaced; a translation without one is returned unchanged and the
    // value is lost.
    const std::size_t at = pattern.find("%s");
    return at == std::string::npos ? pattern
                                   : pattern.substr(0, at) + value + pattern.substr(at + 2);
}

// A usage error as one line in the editor's words: the argument at fault
// named, the help only pointed to (it would bury the line).
std::string usageLine(const CLI::App& parser, const CLI::ParseError& error)
{
    // remaining() holds the arguments the parser did not take.
    const std::vector<std::string> left = parser.remaining();
    // A leftover longer than one character starting with '-' is an unknown option; a lone "-"
    // falls through and counts as an extra file.
    if (!left.empty() && left.front().size() > 1 && left.front()[0] == '-')
    {
        return withValue(_("%s is not an option; see --help"), quoted(left.front()));
    }
    if (!left.empty())
    {
        return withValue(_("%s is one file too many: the editor opens one; see --help"),
                         quoted(left.front()));
    }
    // Any other error shows the parser's own message with control characters escaped.
    return withValue(_("the command line cannot be used: %s; see --help"),
                     escapedControls(error.what()));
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
        // CLI11 reports help and version by throwing types derived from ParseError, so their
        // handlers must come before the generic one.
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
        err << ProgramName << ": " << usageLine(parser, error) << "\n" << std::flush;
        result.exitStatus = UsageErrorStatus;
        return result;
    }
    // Testing count() rather than path makes an explicitly given empty FILE still set slotPath.
    if (file->count() > 0)
    {
        result.slotPath = path;
    }
    return result;
}
