/*
 * Adds the set subcommand, which changes members of a slot from key=value assignments. It writes
 * the result back to FILE or to -o. With FILE as '-', the slot comes from the standard input and
 * goes to the standard output unless -o is given. Values outside the game's ranges are refused
 * unless --force is given.
 */
#include "slotFiles/slotBackups.h"
#include "slotTool/commands/commands.h"
#include "slotTool/slotCommands.h"
#include "support/messageCatalog.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <vector>

namespace commands
{
namespace
{
struct SetOptions
{
    std::string file;
    // At least one is required, and each is one key=value word, in the order given.
    std::vector<std::string> assignments;
    // Empty: `file` is changed in place.
    std::string output;
    // Write values outside those the game uses.
    bool force = false;
};

int runSet(const SetOptions& options, const ProgramOptions& program)
{
    // program.backups() is resolved on every run, even when writing to -o or from the standard
    // input. So without --backups, the preference folder must be found.
    return slotCommands::set(options.file, options.assignments, options.output, program.backups(),
                             program.messages(), options.force);
}
} // namespace

void setupSet(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    auto options = std::make_shared<SetOptions>();
    CLI::App* command = app.add_subcommand("set", _("Change members of a slot (key=value ...)"));
    command
        ->add_option("FILE", options->file,
                     _("Slot file ('-': standard input, the slot then going to the standard "
                       "output unless -o is given)"))
        ->required();
    // As a vector positional after FILE, this takes every remaining positional word.
    command
        ->add_option("ASSIGNMENTS", options->assignments,
                     _("key=value, key being a member name or bagBonuses[INDEX]"))
        ->required();
    command
        ->add_option("-o,--output", options->output,
                     _("Slot file to write instead of changing FILE ('-': standard output)"))
        ->type_name("FILE");
    // --force only lifts the game-range check; the limits of each member's type still apply.
    command->add_flag(
        "--force", options->force,
        _("Write values the game does not use (the game's ranges are checked otherwise)"));
    command->callback([options, &run, &program]
                      { run = [options, &program] { return runSet(*options, program); }; });
}
} // namespace commands
