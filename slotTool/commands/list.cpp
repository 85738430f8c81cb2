/*
 * Adds the list subcommand, which lists the slot files of one or more folders with their headers
 * and key values, as text or JSON. When no folder is given, it falls back to the game's own saves
 * folder under the preference folder.
 */
#include "slotFiles/slotBackups.h"
#include "slotTool/commands/commands.h"
#include "slotTool/memberLabels.h"
#include "slotTool/slotCommands.h"
#include "support/messageCatalog.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace commands
{
namespace
{
struct ListOptions
{
    std::vector<std::string> folders;
    bool json = false;
};

int runList(const ListOptions& options, const ProgramOptions& program)
{
    // gameSavesFolder() is called only when FOLDERS is empty, and it then throws FileAccessError
    // if no preference folder is found. program.backups() below still needs that folder unless
    // --backups is given.
    const std::vector<std::string> folders =
        options.folders.empty() ? std::vector<std::string>{program.gameSavesFolder().string()}
                                : options.folders;
    return slotCommands::list(folders, program.backups(), program.labels(), options.json, std::cout,
                              program.messages());
}
} // namespace

void setupList(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    auto options = std::make_shared<ListOptions>();
    CLI::App* command = app.add_subcommand(
        "list", _("List the slot files of folders, with their headers and key values"));
    // FOLDERS is not required; an empty list selects the default folder in runList.
    command->add_option("FOLDERS", options->folders,
                        _("Folders to list (default: gameSaves/ in the preference folder)"));
    command->add_flag("--json", options->json, _("Write the list as JSON, for scripts"));
    command->callback([options, &run, &program]
                      { run = [options, &program] { return runList(*options, program); }; });
}
} // namespace commands
