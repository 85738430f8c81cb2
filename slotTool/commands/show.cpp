#include "slotTool/commands/commands.h"
#include "slotTool/memberLabels.h"
#include "slotTool/slotCommands.h"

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
};

int runShow(const ShowOptions& options)
{
    MemberLabels labels;
    labels.load(defaultLabelFolders());
    return slotCommands::show(options.file, labels, std::cout);
}
} // namespace

void setupShow(CLI::App& app, CommandRun& run)
{
    auto options = std::make_shared<ShowOptions>();
    CLI::App* command = app.add_subcommand("show", "Show the slot as a table of labels and values");
    command->add_option("FILE", options->file, "Slot file")->required();
    command->callback([options, &run] { run = [options] { return runShow(*options); }; });
}
} // namespace commands
