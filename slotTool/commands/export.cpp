/*
 * Adds the export subcommand, which writes one slot file as JSON to a file or to the standard
 * output. Its options sit in a shared ExportOptions until the deferred run reads them.
 */
#include "slotTool/commands/commands.h"
#include "slotTool/slotCommands.h"
#include "support/messageCatalog.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace commands
{
namespace
{
struct ExportOptions
{
    std::string file;
    // "-" or empty: the standard output.
    std::string output;
};

int runExport(const ExportOptions& options)
{
    // When -o is left out, output stays empty and is passed on as "-", so exportJson always
    // receives a destination name.
    return slotCommands::exportJson(options.file, options.output.empty() ? "-" : options.output);
}
} // namespace

void setupExport(CLI::App& app, CommandRun& run)
{
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand("export", _("Write the slot as JSON"));
    command->add_option("FILE", options->file, _("Slot file ('-': standard input)"))->required();
    command
        ->add_option("-o,--output", options->output, _("JSON file to write ('-': standard output)"))
        ->type_name("FILE");
    // This only stores the action; exportJson runs once parsing has finished.
    command->callback([options, &run] { run = [options] { return runExport(*options); }; });
}
} // namespace commands
