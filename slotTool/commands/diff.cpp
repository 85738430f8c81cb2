#include "slotTool/commands/commands.h"
#include "slotTool/slotCommands.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace commands
{
namespace
{
struct DiffOptions
{
    std::string fileA;
    std::string fileB;
};

int runDiff(const DiffOptions& options)
{
    return slotCommands::diff(options.fileA, options.fileB, std::cout);
}
} // namespace

void setupDiff(CLI::App& app, CommandRun& run)
{
    auto options = std::make_shared<DiffOptions>();
    CLI::App* command =
        app.add_subcommand("diff", "List the members that differ between two slots");
    command->add_option("A", options->fileA, "First slot file")->required();
    command->add_option("B", options->fileB, "Second slot file")->required();
    command->callback([options, &run] { run = [options] { return runDiff(*options); }; });
}
} // namespace commands
