/*
 * Adds the backups subcommand through addSlotFileCommand; its action lists the backups of one
 * named slot file on the standard output, with notes going to program.messages().
 */
#include "slotFiles/slotBackups.h"
#include "slotTool/commands/commands.h"
#include "slotTool/slotCommands.h"
#include "support/messageCatalog.h"

#include <iostream>

namespace commands
{
void setupBackups(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    addSlotFileCommand(
        app, run, "backups",
        {_("List the backups of a slot, newest first"),
         _("Slot file (its name selects the backups)"), _("Write the list as JSON, for scripts")},
        [&program](const SlotFileOptions& options)
        {
            // The slot file must be a real path, because slotFileNamed throws UsageError for '-'.
            // program.backups() is resolved only when the command runs, so a --backups given after
            // the subcommand still counts.
            return slotCommands::listBackups(slotFileNamed(options.file), program.backups(),
                                             options.json, std::cout, program.messages());
        });
}
} // namespace commands
