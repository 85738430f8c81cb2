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
struct ShowOptions
{
    std::string file;
    bool json = false;
};

int runShow(const ShowOptions& options, const ProgramOptions& program)
{
    const MemberLabels labels = program.labels();
    return slotCommands::show(options.file, labels, options.json, std::cout);
}
} // namespace

void setupShow(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    auto options = std::make_shared<ShowOptions>();
    CLI::App* command =
        app.add_subcommand("show", _("Show the slot as a table of labels and values"));
    command->add_option("FILE", options->file, _("Slot file ('-': standard input)"))->required();
    command->add_flag("--json", options->json, _("Write the table as JSON, for scripts"));
    command->callback([options, &run, &program]
                      { run = [options, &program] { return runShow(*options, program); }; });
}
} // namespace commands
