/*
 * Adds the check subcommand, which takes one or more slot files and tells for each whether it is a
 * valid slot, as text or JSON. The parsed values live in a shared CheckOptions that the parser
 * writes and the deferred closure in run reads.
 */
#include "slotTool/commands/commands.h"
#include "slotTool/slotCommands.h"
#include "support/messageCatalog.h"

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
    bool json = false;
    bool failuresOnly = false;
};

int runCheck(const CheckOptions& options)
{
    return slotCommands::check(options.files, options.json, options.failuresOnly, std::cout);
}
} // namespace

void setupCheck(CLI::App& app, CommandRun& run)
{
    // Shared ownership keeps the fields alive after setupCheck returns, because CLI11 fills them
    // while parsing and the stored closure reads them later.
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command =
        app.add_subcommand("check", _("Tell for each file whether it is a valid slot"));
    command->add_option("FILES", options->files, _("Slot files ('-': standard input, once)"))
        ->required();
    command->add_flag("--json", options->json, _("Write the results as JSON, for scripts"));
    command->add_flag(
        "--failures", options->failuresOnly,
        _("Write only the files that are not valid slots (the exit code is the same)"));
    // The callback fires only when check is chosen, and it only stores the action, so the
    // command's failures are reported by whoever calls run.
    command->callback([options, &run] { run = [options] { return runCheck(*options); }; });
}
} // namespace commands
