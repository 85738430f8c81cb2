#include "slotTool/commands/commands.h"
#include "slotTool/slotCommands.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <vector>

namespace commands
{
namespace
{
struct CheckOptions
{
    std::vector<std::string> files;
};

int runCheck(const CheckOptions& options)
{
    return slotCommands::check(options.files, std::cout);
}
} // namespace

void setupCheck(CLI::App& app, CommandRun& run)
{
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command =
        app.add_subcommand("check", "Tell for each file whether it is a valid slot");
    command->add_option("FILES", options->files, "Slot files")->required();
    command->callback([options, &run] { run = [options] { return runCheck(*options); }; });
}
} // namespace commands
