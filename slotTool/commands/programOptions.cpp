/*
 * Implements the options every subcommand shares and the helper that builds single-file commands.
 * CLI11 fills only plain strings and flags in ProgramOptions. The backups folder, the game saves
 * folder, the member labels and the message stream are derived from them anew on each call, so
 * nothing is looked up until a command's run closure asks. addProgramOptions binds the same
 * ProgramOptions to the app and to every subcommand, so an option lands in one place wherever it
 * appears.
 */
#include "fields/bagBonusRows.h"
#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "prefPath/preferenceFolder.h"
#include "slotFiles/slotBackups.h"
#include "slotTool/commands/commands.h"
#include "slotTool/memberLabels.h"
#include "slotTool/toolErrors.h"
#include "support/messageCatalog.h"
#include "support/quoting.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace commands
{
namespace
{
// The editor's preference folder, located as the editor finds it; only
// looking, so nothing is created (a save creates the backups folder itself).
std::filesystem::path editorPreferenceFolder()
{
    // The search result converts to false on failure and then carries an error text, which goes
    // into the thrown message.
    const prefPath::FolderSearch search =
        prefPath::locateFolder(prefPath::MakerName, prefPath::GameName, prefPath::MaxNameLength);
    if (!search)
    {
        throw FileAccessError("cannot find the preference folder: " + search.error +
                              " (give --backups DIR)");
    }
    return search.folder;
}
} // namespace

SlotBackups ProgramOptions::backups() const
{
    // An explicit --backups folder is used as given and never touches the preference folder;
    // otherwise the default is derived from the preference folder on each call.
    return SlotBackups(backupsFolder.empty() ? backupsFolderIn(editorPreferenceFolder())
                                             : std::filesystem::path(backupsFolder));
}

std::filesystem::path ProgramOptions::gameSavesFolder() const
{
    // This throws FileAccessError through editorPreferenceFolder when there is no preference
    // folder, and --backups does not avoid it.
    return editorPreferenceFolder() / prefPath::GameSavesFolderName;
}

MemberLabels ProgramOptions::labels() const
{
    bool named = false;
    // labelFolder picks the folder and sets named when it came from --texts or the environment
    // variable rather than the installed default.
    const std::filesystem::path folder = labelFolder(textsFolder, named);
    MemberLabels labels;
    // A failed load is an error only for a named folder. For the installed texts, the labels that
    // come back simply show the keys.
    if (!labels.load(folder) && named)
    {
        // The message names whichever source chose the folder: --texts when it was given,
        // otherwise the environment variable.
        throw FileAccessError(
            "cannot read the page texts (" + std::string(HeaderTextsFile) + ", " +
            GameObjectsTextsFile + ", " + BagBonusesTextsFile + ") from " +
            quoted(folder.string()) + " (" +
            (textsFolder.empty() ? std::string(TextsVariable) : std::string("--texts")) + ")");
    }
    return labels;
}

std::ostream& ProgramOptions::messages() const
{
    // A stream without a buffer writes nothing, and never fails loudly.
    static std::ostream nowhere(nullptr);
    // The stream is static, so the returned reference stays valid after the call. -q routes every
    // note to it, while std::cerr still receives the errors that main writes.
    return quiet ? nowhere : std::cerr;
}

void addProgramOptions(CLI::App& command, ProgramOptions& program)
{
    command
        .add_option("--backups", program.backupsFolder,
                    _("Folder of the slot backups (default: savesEditorBackups/ in the "
                      "preference folder)"))
        ->type_name("DIR");
    command.add_flag("-q,--quiet", program.quiet,
                     _("Write no notes and no lines naming backups (errors are still written)"));
    command
        .add_option("--texts", program.textsFolder,
                    _("Folder of the page texts to take the member labels from (default: the "
                      "installed ones, or the folder VELMORRA_SLOT_TEXTS names)"))
        ->type_name("DIR");
}

void addSlotFileCommand(CLI::App& app, CommandRun& run, const char* name, const SlotFileHelp& help,
                        std::function<int(const SlotFileOptions&)> action)
{
    // Shared between the parser's bindings and the closure stored in run, which outlives this
    // function.
    auto options = std::make_shared<SlotFileOptions>();
    CLI::App* command = app.add_subcommand(name, help.command);
    command->add_option("FILE", options->file, help.file)->required();
    command->add_flag("--json", options->json, help.json);
    // action is moved into the callback once, and each closure the callback stores in run gets its
    // own copy.
    command->callback([options, &run, action = std::move(action)]
                      { run = [options, action] { return action(*options); }; });
}

// Backups belong to a slot file by its path, which the standard streams lack;
// taking '-' for a file of that name instead would surprise, so './-' names one.
const std::string& slotFileNamed(const std::string& path)
{
    if (path == "-")
    {
        throw UsageError(_("'-' names no slot file: backups belong to a slot file by its path, "
                           "which the standard streams have not (give ./- for a file named '-')"));
    }
    // The argument is returned by reference, so it must outlive its use; every caller here passes
    // a field of options held by a shared_ptr.
    return path;
}
} // namespace commands
