/*
 * Adds the history subcommand, which lists every version of a slot, newest first, with what each
 * changed, as text or JSON. It needs the slot's real path, the backups folder and the member
 * labels, all resolved at run time.
 */
#include "slotFiles/slotBackups.h"
#include "slotTool/commands/commands.h"
#include "slotTool/memberLabels.h"
#include "slotTool/slotCommands.h"
#include "support/messageCatalog.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace commands
{
namespace
{
struct HistoryOptions
{
    std::string file;
    bool json = false;
};

int runHistory(const HistoryOptions& options, const ProgramOptions& program)
{
    // slotFileNamed refuses '-' with UsageError. program.backups() may need the preference folder
    // and throw FileAccessError, and labels() may throw for a named texts folder. All three come
    // from options that are complete by now.
    return slotCommands::history(slotFileNamed(options.file), program.backups(), program.labels(),
                                 options.json, std::cout, program.messages());
}
} // namespace

void setupHistory(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    auto options = std::make_shared<HistoryOptions>();
    CLI::App* command = app.add_subcommand(
        "history", _("List every version of a slot, newest first, with what each changed"));
    command->add_option("FILE", options->file, _("Slot file (its name selects the backups)"))
        ->required();
    command->add_flag("--json", options->json, _("Write the list as JSON, for scripts"));
    // The closure keeps the shared options alive and reads program by reference.
    command->callback([options, &run, &program]
                      { run = [options, &program] { return runHistory(*options, program); }; });
}
} // namespace commands
