/*
 * Adds the diff subcommand, which compares two slot files and lists the members that differ, as
 * labelled text or JSON. Both files are required positionals, either of which may be '-', and the
 * member labels are loaded only when the command runs.
 */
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
struct DiffOptions
{
    std::string fileA;
    std::string fileB;
    bool json = false;
};

int runDiff(const DiffOptions& options, const ProgramOptions& program)
{
    // The labels are loaded at run time, after all options are parsed, so --texts works on either
    // side of the subcommand. A named texts folder that lacks a file throws FileAccessError here.
    const MemberLabels labels = program.labels();
    return slotCommands::diff(options.fileA, options.fileB, labels, options.json, std::cout);
}
} // namespace

void setupDiff(CLI::App& app, CommandRun& run, const ProgramOptions& program)
{
    auto options = std::make_shared<DiffOptions>();
    CLI::App* command =
        app.add_subcommand("diff", _("List the members that differ between two slots"));
    command->add_option("A", options->fileA, _("First slot file ('-': standard input)"))
        ->required();
    command->add_option("B", options->fileB, _("Second slot file ('-': standard input)"))
        ->required();
    command->add_flag("--json", options->json, _("Write the differences as JSON, for scripts"));
    // program is captured by reference, so it must outlive the stored closure; it holds the
    // options parsed on either side of the subcommand.
    command->callback([options, &run, &program]
                      { run = [options, &program] { return runDiff(*options, program); }; });
}
} // namespace commands
