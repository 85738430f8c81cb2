/*
 * Adds the show subcommand through addSlotFileCommand; its action writes the slot as a table of
 * labels and values, or as JSON.
 */
#include "slotTool/commands/commands.h"
#include "slotTool/memberLabels.h"
#include "slotTool/slotCommands.h"
#include "support/messageCatalog.h"

#include <iostream>

namespace commands
{
void setupShow(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    addSlotFileCommand(app, run, "show",
                       {_("Show the slot as a table of labels and values"),
                        _("Slot file ('-': standard input)"),
                        _("Write the table as JSON, for scripts")},
                       [&program](const SlotFileOptions& options)
                       {
                           // The labels are loaded at run time, so --texts after the subcommand
                           // applies. A named folder that lacks texts throws FileAccessError
                           // before the slot is read.
                           const MemberLabels labels = program.labels();
                           return slotCommands::show(options.file, labels, options.json, std::cout);
                       });
}
} // namespace commands
