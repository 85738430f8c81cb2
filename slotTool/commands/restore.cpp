/*
 * Adds the restore subcommand, which puts a backup back as the slot file after keeping the current
 * file as a backup. It uses the newest backup when BACKUP is left out. Both the slot and the
 * backup are refused as '-' at run time with UsageError.
 */
#include "slotFiles/slotBackups.h"
#include "slotTool/commands/commands.h"
#include "slotTool/slotCommands.h"
#include "slotTool/toolErrors.h"
#include "support/messageCatalog.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace commands
{
namespace
{
struct RestoreOptions
{
    std::string file;
    // Empty: the newest backup of the slot.
    std::string backup;
};

int runRestore(const RestoreOptions& options, const ProgramOptions& program)
{
    // A backup is picked by name or path, and the standard input has neither. An empty BACKUP is
    // not refused here; it is passed on and means the newest backup.
    if (options.backup == "-")
    {
        throw UsageError(_("'-' names no backup: give a backup's name as 'backups' lists it, or a "
                           "path (./- for a file named '-')"));
    }
    // The slot goes through slotFileNamed, so '-' as FILE is refused just as in the other backup
    // commands.
    return slotCommands::restore(slotFileNamed(options.file), options.backup, program.backups(),
                                 program.messages());
}
} // namespace

void setupRestore(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    auto options = std::make_shared<RestoreOptions>();
    CLI::App* command =
        app.add_subcommand("restore", _("Put a backup back as the slot (the newest by default), "
                                        "keeping the current file as a backup first"));
    command->add_option("FILE", options->file, _("Slot file to write"))->required();
    // This positional is optional; when it is left out, backup stays empty.
    command->add_option("BACKUP", options->backup,
                        _("Backup to restore: a path, or a name as 'backups' lists them"));
    command->callback([options, &run, &program]
                      { run = [options, &program] { return runRestore(*options, program); }; });
}
} // namespace commands
