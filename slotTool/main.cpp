// velmorra-slot: the save slots of Velmorra from the command line.
#include "slotFiles/fileSizeSignal.h"
#include "slotTool/commands/commands.h"
#include "slotTool/programName.h"
#include "slotTool/slotJson.h"
#include "slotTool/toolErrors.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>

namespace
{
void report(const std::string& command, const std::string& message)
{
    std::cerr << ProgramName << ": " << command << ": " << message << '\n';
}

// Runs the chosen command and turns its failures into a message on the
// standard error and the exit code of their kind.
int runReported(const std::string& command, const commands::CommandRun& run)
{
    try
    {
        return run();
    }
    catch (const UsageError& error)
    {
        report(command, error.what());
        std::cerr << "Run '" << ProgramName << " " << command << " --help' for its usage.\n";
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
        report(command, error.what());
        return ExitInputOutput;
    }
}

int runProgram(int argc, char** argv)
{
    ignoreFileSizeSignal();

    CLI::App app{"Show, export, import, edit, check and compare the save slot files of Velmorra.",
                 ProgramName};
    app.set_version_flag("--version", std::string(ProgramName) + " " + SLOT_TOOL_VERSION);
    app.require_subcommand(1);
    app.footer("Exit codes: 0 success, 1 negative answer (check found an invalid slot, diff "
               "found differences), 2 usage error, 3 input/output or format error.\n"
               "Run '" +
               std::string(ProgramName) + " COMMAND --help' for the options of a command.");

    commands::ProgramOptions program;
    app.add_option("--backups", program.backupsFolder,
                   "Folder of the slot backups (default: savesEditorBackups/ in the "
                   "preference folder)");
    // Also after the command: "velmorra-slot set FILE k=v --backups DIR".
    app.fallthrough();

    commands::CommandRun run;
    commands::setupShow(app, run);
    commands::setupExport(app, run);
    commands::setupImport(app, run, program);
    commands::setupSet(app, run, program);
    commands::setupCheck(app, run);
    commands::setupDiff(app, run);
    commands::setupBackups(app, run, program);
    commands::setupRestore(app, run, program);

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
    const int status = runReported(command, run);
    std::cout.flush();
    if (!std::cout)
    {
        report(command, "cannot write to the standard output");
        return ExitInputOutput;
    }
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        return runProgram(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::cerr << ProgramName << ": " << error.what() << '\n';
    }
    catch (...)
    {
        std::cerr << ProgramName << ": unexpected failure\n";
    }
    return ExitInputOutput;
}
