#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace CLI
{
class App;
}
class MemberLabels;
class SlotBackups;

// The subcommands of velmorra-slot, one file each. A setup function adds its
// subcommand to the program with the options it reads; when the command line
// chooses that subcommand, its callback puts the command's action in `run`,
// which the program calls after parsing, so that every failure of a command
// is reported the same way.
namespace commands
{
// Runs the chosen command; returns its exit code (see ExitCode).
using CommandRun = std::function<int()>;

// The options given before or after any subcommand.
struct ProgramOptions
{
    // Empty: savesEditorBackups/ in the preference folder.
    std::string backupsFolder;
    // -q: no notes and no lines naming backups; errors are still written.
    bool quiet = false;
    // --texts DIR: the page texts to take the member labels from.
    std::string textsFolder;

    // Where the notes and backup lines go: the standard error, or nowhere.
    std::ostream& messages() const;

    // Found only by the commands that write or restore a slot, so that the
    // others run where no preference folder can be found.
    SlotBackups backups() const;

    // The game's own slot files: gameSaves/ in the preference folder. Throws
    // FileAccessError when there is no preference folder.
    std::filesystem::path gameSavesFolder() const;

    // The member labels, from --texts DIR, the folder VELMORRA_SLOT_TEXTS
    // names, or the installed texts; throws FileAccessError when a named
    // folder lacks one of the texts files (the installed ones missing only
    // leave the keys).
    MemberLabels labels() const;
};

void setupShow(CLI::App& app, CommandRun& run, const ProgramOptions& program);
void setupExport(CLI::App& app, CommandRun& run);
void setupImport(CLI::App& app, CommandRun& run, const ProgramOptions& program);
void setupSet(CLI::App& app, CommandRun& run, const ProgramOptions& program);
void setupCheck(CLI::App& app, CommandRun& run);
void setupDiff(CLI::App& app, CommandRun& run, const ProgramOptions& program);
void setupBackups(CLI::App& app, CommandRun& run, const ProgramOptions& program);
void setupHistory(CLI::App& app, CommandRun& run, const ProgramOptions& program);
void setupRestore(CLI::App& app, CommandRun& run, const ProgramOptions& program);
void setupList(CLI::App& app, CommandRun& run, const ProgramOptions& program);

// Adds the options every command takes (--backups DIR, -q, --texts DIR) to `command`,
// so that they work and are described before and after any command.
void addProgramOptions(CLI::App& command, ProgramOptions& program);

// The options of a command over one slot file that answers in words or,
// with --json, in JSON for scripts (show, backups).
struct SlotFileOptions
{
    std::string file;
    bool json = false;
};

// The help of such a command: its line in the list of commands, then its
// FILE and its --json.
struct SlotFileHelp
{
    std::string command;
    std::string file;
    std::string json;
};

// Adds the command `name` over one slot file to `app`; when the command line
// chooses it, `action` over its options goes into `run`.
void addSlotFileCommand(CLI::App& app, CommandRun& run, const char* name, const SlotFileHelp& help,
                        std::function<int(const SlotFileOptions&)> action);

// The slot file whose backups a command lists or restores; throws UsageError
// for '-'.
const std::string& slotFileNamed(const std::string& path);
} // namespace commands
