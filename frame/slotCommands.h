#pragma once

#include "frame/commandReporter.h"

#include <wx/string.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MenuBar;
class OpenSlot;
class wxArrayString;
class wxPrefPathFinder;
struct RestoreChoice;

// The save dialog's name with ".save" added when it has no extension at all
// ("mySlot"); a name with any extension, or ending in a dot, is kept.
std::string withSaveExtension(const std::string& path);

// The questions the slot's commands ask the user before unsaved work or a
// changed file is at stake, and the file dialogs. The window answers them
// with its dialogs (WindowQuestions); the commands decide whether to ask.
class SlotQuestions
{
public:
    virtual ~SlotQuestions() = default;

    enum class UnsavedWork
    {
        Save,
        Discard,
        Cancel,
    };
    // The slot holds changes not saved in `file` (empty: in no file yet).
    virtual UnsavedWork askAboutUnsavedWork(const std::filesystem::path& file) = 0;
    // Reloading `file` would drop the edits: true to reload.
    virtual bool askReloadDiscards(const std::filesystem::path& file) = 0;
    // `file` exists, or was changed by another program since the editor
    // loaded or saved it: true to replace it, its file kept in `backups`.
    virtual bool askReplaceFile(const std::filesystem::path& file,
                                const std::filesystem::path& backups) = 0;
    virtual bool askReplaceChangedFile(const std::filesystem::path& file,
                                       const std::filesystem::path& backups) = 0;
    // The open file is the backup `backup`: true to write the fields into its slot.
    virtual bool askRestoreIntoSlot(const std::filesystem::path& backup,
                                    const std::filesystem::path& slot) = 0;
    // The load and save dialogs and the restore list: the chosen file, or
    // nothing when the user cancelled.
    virtual std::optional<std::string> askFileToLoad() = 0;
    virtual std::optional<std::string> askFileToSaveTo() = 0;
    virtual std::optional<std::filesystem::path>
    askBackupToRestore(const wxString& slotName, std::vector<RestoreChoice> choices) = 0;
};

// The commands of the open slot that ask first or choose a file: loading,
// saving, restoring, reloading, and the policy for unsaved work. They decide
// when to ask and what follows each answer, ask through SlotQuestions, and
// leave the work itself to the document (OpenSlot).
class SlotCommands
{
public:
    // `slot`, `menuBar` (whose labels name the steps) and `prefPathFinder`
    // must outlive the commands.
    SlotCommands(OpenSlot& slot, const MenuBar& menuBar, CommandReporter reporter,
                 std::unique_ptr<SlotQuestions> questions, const wxPrefPathFinder& prefPathFinder);

    const CommandReporter& reporter() const { return report; }
    // The label of the menu command `id`, which names its step.
    std::string commandLabel(int id) const;

    // Before unsaved work is replaced or dropped: asks whether to save it,
    // discard it or cancel. False when the user cancels, or chose to save and
    // nothing was saved. Asks nothing when nothing changed.
    bool mayDropUnsavedWork();

    // Loads `path` without asking: what every way of opening a slot comes to.
    void load(const std::string& path);
    // "Load game save": the load dialog, then open().
    void loadThroughDialog();
    // Asks first when unsaved work would be replaced, then loads `path`. False
    // when the user kept the unsaved work.
    bool open(const std::string& path);
    // Opening from outside the menu (command line, file manager, a drop): as
    // open(), with a failure reported; false when it did not load.
    bool openFromOutside(const std::string& path);
    // One dropped file is opened; several are refused with one log line.
    bool openDropped(const wxArrayString& files);

    // "Save": applies the fields and, when every one reads, writes the slot
    // to the file it came from (backup first, no dialog); with no file open,
    // through the save dialog. An open backup is offered to go into its slot.
    // True when the slot was written.
    bool save();
    // "Save game save": the save dialog, then saveTo(); true when written.
    bool saveThroughDialog();
    // Writes the slot to `path`, asking first when the open file changed on
    // disk since it was loaded or saved. True when the slot was written.
    bool saveTo(const std::string& path);

    // "Restore a backup": the open slot's backups, newest first, each with the
    // fields it differs in; the chosen one goes into the fields as one step.
    void restoreBackup();
    // The open file changed on disk: reloads it, asking first when that drops
    // unsaved work.
    void reloadChangedFile();

private:
    // Both dialogs need a preference folder; reports a missing one.
    bool canOpenFileDialog() const;
    bool saveBackupIntoItsSlot();
    // The open file at `path` holds other bytes than the editor knows.
    bool changedSinceKnown(const std::string& path);

    OpenSlot& slot;
    const MenuBar& menuBar;
    CommandReporter report;
    std::unique_ptr<SlotQuestions> questions;
    const wxPrefPathFinder& prefPathFinder;
};
