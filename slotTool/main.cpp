// velmorra-slot: the save slots of Velmorra from the command line.
#include "saves/fileSizeSignal.h"
#include "saves/slotBackups.h"
#include "slotTool/memberLabels.h"
#include "slotTool/preferenceFolder.h"
#include "slotTool/slotCommands.h"
#include "slotTool/slotJson.h"
#include "slotTool/toolErrors.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace
{
const char* const ProgramName = "velmorra-slot";

struct Arguments
{
    std::string file;
    std::string other;
    std::string output;
    std::vector<std::string> files;
    std::vector<std::string> assignments;
    std::string backupsFolder;
};

void report(const std::string& command, const std::string& message)
{
    std::cerr << ProgramName << ": " << command << ": " << message << '\n';
}

// The slot file a command writes. '-' stands for the standard output only
// where JSON is written: a slot never goes there, and writing a file named '-'
// instead would surprise; './-' names such a file.
const std::string& slotTarget(const std::string& path)
{
    if (path == "-")
    {
        throw UsageError("'-' cannot name the slot file to write: a slot is not written to the "
                         "standard output (to write a file named '-', give './-')");
    }
    return path;
}

// Runs the chosen command and turns its failures into a message on the
// standard error and the exit code of their kind.
int runReported(const std::string& command, const std::function<int()>& run)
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
               "Run 'velmorra-slot COMMAND --help' for the options of a command.");

    Arguments arguments;
    std::function<int()> run;

    app.add_option("--backups", arguments.backupsFolder,
                   "Folder of the slot backups (default: savesEditorBackups/ in the "
                   "preference folder)");
    // Also after the command: "velmorra-slot set FILE k=v --backups DIR".
    app.fallthrough();
    // Found only by the commands that write or restore a slot.
    const auto backups = [&]
    {
        return SlotBackups(arguments.backupsFolder.empty()
                               ? backupsFolderIn(preferenceFolder())
                               : std::filesystem::path(arguments.backupsFolder));
    };

    CLI::App* show = app.add_subcommand("show", "Show the slot as a table of labels and values");
    show->add_option("FILE", arguments.file, "Slot file")->required();
    show->callback(
        [&]
        {
            run = [&]
            {
                MemberLabels labels;
                labels.load(defaultLabelFolders());
                return slotCommands::show(arguments.file, labels, std::cout);
            };
        });

    CLI::App* exporter = app.add_subcommand("export", "Write the slot as JSON");
    exporter->add_option("FILE", arguments.file, "Slot file")->required();
    exporter
        ->add_option("-o,--output", arguments.output, "JSON file to write ('-': standard output)")
        ->default_str("-");
    exporter->callback(
        [&]
        {
            run = [&]
            {
                return slotCommands::exportJson(arguments.file,
                                                arguments.output.empty() ? "-" : arguments.output);
            };
        });

    CLI::App* importer = app.add_subcommand("import", "Write a slot file from JSON");
    importer->add_option("JSON", arguments.file, "JSON file to read ('-': standard input)")
        ->required();
    importer->add_option("-o,--output", arguments.output, "Slot file to write")->required();
    importer->callback(
        [&]
        {
            run = [&]
            {
                return slotCommands::importJson(arguments.file, slotTarget(arguments.output),
                                                backups(), std::cerr);
            };
        });

    CLI::App* setter = app.add_subcommand("set", "Change members of a slot (key=value ...)");
    setter->add_option("FILE", arguments.file, "Slot file")->required();
    setter
        ->add_option("ASSIGNMENTS", arguments.assignments,
                     "key=value, key being a member name or bagBonuses[INDEX]")
        ->required();
    setter->add_option("-o,--output", arguments.output,
                       "Slot file to write instead of changing FILE");
    setter->callback(
        [&]
        {
            run = [&]
            {
                slotTarget(arguments.output.empty() ? arguments.file : arguments.output);
                return slotCommands::set(arguments.file, arguments.assignments, arguments.output,
                                         backups(), std::cerr);
            };
        });

    CLI::App* checker =
        app.add_subcommand("check", "Tell for each file whether it is a valid slot");
    checker->add_option("FILES", arguments.files, "Slot files")->required();
    checker->callback([&]
                      { run = [&] { return slotCommands::check(arguments.files, std::cout); }; });

    CLI::App* differ = app.add_subcommand("diff", "List the members that differ between two slots");
    differ->add_option("A", arguments.file, "First slot file")->required();
    differ->add_option("B", arguments.other, "Second slot file")->required();
    differ->callback(
        [&]
        { run = [&] { return slotCommands::diff(arguments.file, arguments.other, std::cout); }; });

    CLI::App* lister = app.add_subcommand("backups", "List the backups of a slot, newest first");
    lister->add_option("FILE", arguments.file, "Slot file (its name selects the backups)")
        ->required();
    lister->callback(
        [&]
        {
            run = [&]
            { return slotCommands::listBackups(arguments.file, backups(), std::cout, std::cerr); };
        });

    CLI::App* restorer =
        app.add_subcommand("restore", "Put a backup back as the slot (the newest by default), "
                                      "keeping the current file as a backup first");
    restorer->add_option("FILE", arguments.file, "Slot file to write")->required();
    restorer->add_option("BACKUP", arguments.other,
                         "Backup to restore: a path, or a name as 'backups' lists them");
    restorer->callback(
        [&]
        {
            run = [&]
            {
                return slotCommands::restore(slotTarget(arguments.file), arguments.other, backups(),
                                             std::cerr);
            };
        });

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
