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
struct BackupsOptions
{
    std::string file;
    bool json = false;
};

int runBackups(const BackupsOptions& options, const ProgramOptions& program)
{
    return slotCommands::listBackups(slotFileNamed(options.file), program.backups(), options.json,
                                     std::cout, program.messages());
}
} // namespace

void setupBackups(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    auto options = std::make_shared<BackupsOptions>();
    CLI::App* command =
        app.add_subcommand("backups", _("List the backups of a slot, newest first"));
    command->add_option("FILE", options->file, _("Slot file (its name selects the backups)"))
        ->required();
    command->add_flag("--json", options->json, _("Write the list as JSON, for scripts"));
    command->callback([options, &run, &program]
                      { run = [options, &program] { return runBackups(*options, program); }; });
}
} // namespace commands
