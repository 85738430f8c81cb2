// velmorra-slot: the save slots of Velmorra from the command line.
#include "slotFiles/fileSizeSignal.h"
#include "slotJson/slotJson.h"
#include "slotTool/commands/commands.h"
#include "slotTool/programName.h"
#include "slotTool/toolErrors.h"
#include "support/fileBlocks.h"
#include "support/languages.h"
#include "support/messageCatalog.h"
#include "support/quoting.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// `pattern` (a translated text) with each "%s" replaced, in order, by the
// next of `values`: the translations may move the values but keep their order.
std::string formatted(const std::string& pattern, std::initializer_list<std::string> values)
{
    std::string text;
    auto value = values.begin();
    std::size_t from = 0;
    for (std::size_t at = pattern.find("%s"); at != std::string::npos;
         at = pattern.find("%s", from))
    {
        text += pattern.substr(from, at - from);
        text += value != values.end() ? *value++ : std::string();
        from = at + 2;
    }
    return text + pattern.substr(from);
}

template <typename... Values> std::string formatted(const char* pattern, const Values&... values)
{
    return formatted(std::string(pattern), {std::string(values)...});
}

// The names in a message are quoted already; what else it carries of a file
// (a parser's excerpt of its input) is escaped here, so that one failure
// stays one line and nothing reaches the terminal as a command.
void report(const std::string& command, const std::string& message)
{
    std::cerr << ProgramName << ": " << command << ": " << escapedControls(message) << '\n';
}

// Runs the chosen command and turns its failures into a message on the
// standard error and the exit code of their kind; `reported` tells that a
// failure was written, so that it is not written twice.
int runReported(const std::string& command, const commands::CommandRun& run, bool& reported)
{
    reported = true;
    try
    {
        const int status = run();
        reported = false;
        return status;
    }
    catch (const UsageError& error)
    {
        report(command,
               std::string(error.what()) + " " +
                   formatted(_("(see '%s --help')"), std::string(ProgramName) + " " + command));
        return ExitUsage;
    }
    catch (const slotJson::DocumentError& error)
    {
        for (const std::string& problem : error.problems())
        {
            report(command, problem);
        }
        return ExitInputOutput;
    }
    catch (const std::exception& error)
    {
        report(command, exceptionText(error));
        return ExitInputOutput;
    }
}

// The first argument that is neither a program option nor its value: the
// command, when the line names one. CLI11 answers "A subcommand is required"
// for a word it does not know, and for an unknown option before it; this
// names them instead. Returns a message, or an empty string when the line
// is for CLI11 to parse.
std::string unknownCommandOrOption(const CLI::App& app, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--backups")
        {
            ++i;
            continue;
        }
        if (argument.rfind("--backups=", 0) == 0 || argument == "-q" || argument == "--quiet" ||
            argument == "--help" || argument == "-h" || argument == "--version")
        {
            continue;
        }
        if (argument == "--")
        {
            return {};
        }
        if (argument.size() > 1 && argument[0] == '-')
        {
            return formatted(_("%s is not an option of %s; see --help"), quoted(argument),
                             ProgramName);
        }
        for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        {
            if (command->get_name() == argument)
            {
                return {};
            }
        }
        return formatted(_("%s is not a command; see --help"), quoted(argument));
    }
    return {};
}

// A usage error found by CLI11, as one line that names the program and the
// command it is about.
std::string usageFailure(const CLI::App* app, const CLI::Error& error)
{
    std::string line = std::string(ProgramName) + ": ";
    std::string help = std::string(ProgramName) + " --help";
    const std::vector<CLI::App*> chosen = app->get_subcommands();
    if (!chosen.empty())
    {
        line += chosen.front()->get_name() + ": ";
        help = std::string(ProgramName) + " " + chosen.front()->get_name() + " --help";
    }
    std::string message = error.what();
    std::replace(message.begin(), message.end(), '\n', ' ');
    return line + escapedControls(message) + " " + formatted(_("(see '%s')"), help) + "\n";
}

int runProgram(int argc, char** argv)
{
    ignoreFileSizeSignal();
    startMessageCatalog(
        catalogFolders(runningProgramPath(), SLOT_TOOL_LOCALE_FROM_BIN, SLOT_TOOL_LOCALE_DIR));

    CLI::App app{
        _("Show, export, import, edit, check and compare the save slot files of Velmorra."),
        ProgramName};
    app.set_version_flag("--version", std::string(ProgramName) + " " + SLOT_TOOL_VERSION);
    app.require_subcommand(1);
    app.footer(std::string(_("Exit codes: 0 success, 1 negative answer (check found an invalid "
                             "slot, diff found differences), 2 usage error, 3 input/output or "
                             "format error.")) +
               "\n" +
               formatted(_("Run '%s COMMAND --help' for the options of a command."), ProgramName));

    commands::ProgramOptions program;
    commands::addProgramOptions(app, program);
    app.failure_message(usageFailure);

    commands::CommandRun run;
    commands::setupShow(app, run);
    commands::setupExport(app, run);
    commands::setupImport(app, run, program);
    commands::setupSet(app, run, program);
    commands::setupCheck(app, run);
    commands::setupDiff(app, run);
    commands::setupBackups(app, run, program);
    commands::setupRestore(app, run, program);
    // Also after the command ("velmorra-slot set FILE k=v --backups DIR"),
    // and shown in each command's help.
    for (CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    {
        commands::addProgramOptions(*command, program);
    }

    const std::string unknown = unknownCommandOrOption(app, argc, argv);
    if (!unknown.empty())
    {
        std::cerr << ProgramName << ": " << unknown << '\n';
        return ExitUsage;
    }

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        const int status = app.exit(error);
        return status == 0 ? ExitSuccess : ExitUsage;
    }

    const std::string command = app.get_subcommands().front()->get_name();
    bool reported = false;
    const int status = runReported(command, run, reported);
    std::cout.flush();
    if (!std::cout && !reported)
    {
        report(command, _("cannot write to the standard output"));
        return ExitInputOutput;
    }
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    // Before any file is opened: a closed descriptor 0, 1 or 2 would be taken
    // by the next file (a slot's lock file, the slot itself), and the
    // program's messages or output would be written into it.
    if (const int failure = openClosedStandardDescriptors(); failure != 0)
    {
        return ExitInputOutput; // nowhere to say it
    }
    try
    {
        return runProgram(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::cerr << ProgramName << ": " << escapedControls(exceptionText(error)) << '\n';
    }
    catch (...)
    {
        std::cerr << ProgramName << ": " << _("unexpected failure") << '\n';
    }
    return ExitInputOutput;
}
