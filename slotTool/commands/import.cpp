/*
 * Adds the import subcommand, which writes a slot file from a JSON file or from the standard
 * input. The JSON input and -o are both required. The backups folder and the message stream are
 * passed along for the write, and --force lets values outside the game's ranges through.
 */
#include "slotFiles/slotBackups.h"
#include "slotTool/commands/commands.h"
#include "slotTool/slotCommands.h"
#include "support/messageCatalog.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace commands
{
namespace
{
struct ImportOptions
{
    // "-": the standard input.
    std::string input;
    // This is required by the parser, so it is never empty when runImport reads it.
    std::string output;
    // Write values outside those the game uses.
    bool force = false;
};

int runImport(const ImportOptions& options, const ProgramOptions& program)
{
    // program.backups() is evaluated on every import, before importJson is entered. So without
    // --backups, a missing preference folder fails the command with FileAccessError before
    // anything is read.
    return slotCommands::importJson(options.input, options.output, program.backups(),
                                    program.messages(), options.force);
}
} // namespace

void setupImport(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    auto options = std::make_shared<ImportOptions>();
    CLI::App* command = app.add_subcommand("import", _("Write a slot file from JSON"));
    command->add_option("JSON", options->input, _("JSON file to read ('-': standard input)"))
        ->required();
    command
        ->add_option("-o,--output", options->output, _("Slot file to write ('-': standard output)"))
        ->required()
        ->type_name("FILE");
    command->add_flag(
        "--force", options->force,
        _("Write values the game does not use (the game's ranges are checked otherwise)"));
    command->callback([options, &run, &program]
                      { run = [options, &program] { return runImport(*options, program); }; });
}
} // namespace commands
