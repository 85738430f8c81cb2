// velmorra-slot: the save slots of Velmorra from the command line.
#include "slotFiles/fileSizeSignal.h"
#include "slotTool/commands/commands.h"
#include "slotTool/programName.h"
#include "slotTool/toolErrors.h"
#include "slotTool/usageText.h"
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
    catch (const std::exception& error)
    {
        const ExitCode status = exitCodeOf(error);
        const std::string help =
            status == ExitUsage
                ? " " + formatted(_("(see '%s --help')"), std::string(ProgramName) + " " + command)
                : std::string();
        for (const std::string& message : messagesOf(error))
        {
            report(command, message + help);
        }
        return status;
    }
}

int runProgram(int argc, char** argv)
{
    ignoreFileSizeSignal();
    startMessageCatalog(
        catalogFolders(runningProgramPath(), SLOT_TOOL_LOCALE_FROM_BIN, SLOT_TOOL_LOCALE_DIR));

    CLI::App app{
        _("Show, export, import, edit, check and compare the save slot files of Velmorra."),
        ProgramName};
    useProgramWords(app);
    app.set_version_flag("--version", std::string(ProgramName) + " " + SLOT_TOOL_VERSION,
                         _("Print the version and exit"));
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
    commands::setupShow(app, run, program);
    commands::setupExport(app, run);
    commands::setupImport(app, run, program);
    commands::setupSet(app, run, program);
    commands::setupCheck(app, run);
    commands::setupDiff(app, run, program);
    commands::setupBackups(app, run, program);
    commands::setupRestore(app, run, program);
    commands::setupHistory(app, run, program);
    commands::setupList(app, run, program);
    // Also after the command ("velmorra-slot set FILE k=v --backups DIR"),
    // and shown in each command's help.
    for (CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    {
        commands::addProgramOptions(*command, program);
        command->group(_("Commands"));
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
