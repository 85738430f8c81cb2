#pragma once

#include "frame/compareWindow.h"
#include "frame/menuBar.h"
#include "frame/openSlot.h"
#include "pages/bagBonusesInterface.h"
#include "pages/gameObjectsInterface.h"
#include "pages/headersInterface.h"
#include "saves/gameSlots.h"
#include "slotFiles/fileIdentity.h"
#include "support/textsBlocks.h"

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppStartData;
class SlotWatcher;
struct CommandFailure;
class StatusLine;

// The save dialog's name with ".save" added when it has no extension at all
// ("mySlot"); a name with any extension, or ending in a dot, is kept.
std::string withSaveExtension(const std::string& path);
class wxActivateEvent;
class wxCloseEvent;
class wxInfoBar;
class CommandLog;
class LogFile;
class wxBoxSizer;
class wxCommandEvent;
class wxNotebook;
class wxPrefPathFinder;
class wxTextCtrl;
class wxArrayString;

// Marked for the catalogs; shown through wxGetTranslation.
constexpr const char* FrameTitle = wxTRANSLATE("Saves editor");
// The "Reload" button of the bar shown when the open file changed on disk.
constexpr int ReloadChangedFileId = 321;
// Its "Compare" button, beside "Reload".
constexpr int CompareChangedFileId = 341;
// Ctrl+Q has no menu item; its command id lies outside the menu's fixed range.
constexpr int CloseShortcutId = wxID_EXIT;

// The editor's main window: the three pages in a notebook above the log
// window. Every command is one of its menu handlers.
class MyFrame : public wxFrame
{
public:
    // `startData` must outlive the frame: its preference-path finder is used
    // again by every load and save dialog.
    explicit MyFrame(AppStartData& startData);
    ~MyFrame() override;

    void logPrefPathStatus();
    void atStartLogging(const AppStartData& startData);
    void setWidgetsWithLoadedSlot();
    void bindMenuBar();

    // Presets and header strings.
    void bindSkillLevelMenu(wxCommandEvent& event);
    void bindRacketSize(wxCommandEvent& event);
    void bindRimSize(wxCommandEvent& event);
    void bindCampaignType(wxCommandEvent& event);
    void bindCampaignHeaderMenu(wxCommandEvent& event);
    void bindScoreHeaderMenu(wxCommandEvent& event);

    // Checking and applying the fields: the open slot's, named here.
    void runAssignations(GameSlotData& target) const;
    void checkTextCtrlValues() const;
    void setCurrentValuesToSlot();

    // "Save": applies the fields as "Set slot infos before saving" does and,
    // when every field reads, writes the slot to the file it came from
    // (backup first, no dialog); with no file open, through the save dialog.
    // A field that does not read stops it before anything is written, and
    // every such field is named. True when the slot was written.
    bool saveOpenSlot();
    // The Edit menu's items name the step they would undo or redo, and are
    // greyed when there is none.
    void updateEditMenu();

    // Load and save dialogs.
    void loadFromFileDialog(wxCommandEvent& event);
    void saveToFileDialog(wxCommandEvent& event);
    // Loads the slot file at `path` into the current slot and refills the
    // pages, as a load from the dialog does (OpenSlot::load); every way of
    // opening a slot goes through here.
    void loadSlotFromPath(const std::string& path);
    // Asks first when unsaved work would be replaced, then loads `path`
    // through loadSlotFromPath: the load command and opening from outside.
    // False when the user kept the unsaved work.
    bool loadAfterAsking(const std::string& path);
    // "Restore a backup": the open slot's backups in a list, newest first;
    // the chosen one goes through restoreBackup. Greyed with no slot open.
    void restoreFromBackupDialog(wxCommandEvent& event);
    // Where the save commands keep the files they replace (the open slot's).
    std::filesystem::path backupsFolder() const;

    // Unsaved work (OpenSlot::modified): the current slot differs from the
    // file last loaded or saved (from the fresh record before that), or a
    // field holds an edit that is not in the current slot.
    bool hasUnsavedWork() const;
    // Before unsaved work is replaced or dropped: asks whether to save it,
    // discard it or cancel. Returns false when the user cancels, or chose to
    // save and nothing was saved. Asks nothing when nothing changed.
    bool confirmUnsavedWork();
    // Before a reload from disk drops unsaved work: says what it discards and
    // offers "Reload" or "Keep my edits" (the default, and Escape's answer).
    // True to reload; asks nothing when nothing changed.
    bool confirmReloadDiscards();
    // Before the save dialog's name, given ".save", writes over a file of
    // that name: true to replace it.
    bool confirmReplacingFile(const std::string& path);
    // "<file name>* - Saves editor", the mark only with unsaved work; plain
    // "Saves editor" until a file is loaded or saved.
    void updateTitle();
    // The labels of the fields whose text is not in the current slot, page by page.
    std::vector<std::string> editedFieldLabels() const;
    // What the window shows of the open slot follows each of its changes:
    // the title, the Edit menu, the status line, the changed-file bar and
    // the compare window.
    void followOpenSlot(const SlotChange& change);

    // Opening a slot from outside the menu: named on the command line or in
    // the file manager, or dropped on the window. Asks first when unsaved
    // work would be replaced, then loads as the load command does; returns
    // false when the user cancelled or the load threw.
    bool openSlotFromOutside(const std::string& path);
    // One dropped file is opened; several are refused with one log line.
    bool openDroppedFiles(const wxArrayString& files);

    // Watches the open slot's folder for writes by another program.
    SlotWatcher& slotWatcher() { return *watcher; }

    // "Compare…" and the bar's "Compare": the compare window, made on first
    // use, showing the fields as shown against the file on disk.
    void openCompareWindow();
    // The open compare window reads its versions again (after a step, a save,
    // a version another program wrote).
    void refreshCompareWindow();
    // The compare window while it is open: null until it is first opened, and
    // from its closing on (it is destroyed at the next idle time).
    CompareWindow* openedCompareWindow() const;
    // Cleared by the window's destruction. The window's class is complete
    // here: a weak reference is laid out by whether its class is trackable.
    wxWeakRef<CompareWindow> compareWindow;

    MenuBar menuBar;
    wxNotebook* notebook;
    wxTextCtrl* logWindow;
    wxBoxSizer* mainSizer;
    HeaderInterface headerPage;
    GameObjectsInterface gameObjectsPage;
    BagBonusesInterface bagBonusesPage;
    // The three pages in tab order, for what is done to every page alike.
    std::array<FieldPage*, 3> pages() { return {&headerPage, &gameObjectsPage, &bagBonusesPage}; }
    std::array<const FieldPage*, 3> pages() const
    {
        return {&headerPage, &gameObjectsPage, &bagBonusesPage};
    }
    GameSaveSlots slotData;
    const wxPrefPathFinder& prefPathFinder;
    // Every command failure is kept here with its full reason.
    LogFile& errorLog;
    TextsBlocks campaignTexts;
    wxString gameSavesPath;
    // Above the pages, hidden until the open file changes on disk: made at
    // its first use, the window starts without it.
    wxInfoBar* changedFileBar();
    // The open slot, the document: `slotData`'s record, the file it came
    // from, the backups, the history, and what the fields show of it.
    OpenSlot openSlot;

    // Under the log window: the outcome of the last command in plain words,
    // announced to screen readers.
    StatusLine* statusLine = nullptr;
    // The one way a command tells its outcome beside its log lines: `words`
    // are plain and translated, and replace the previous outcome.
    void tellOutcome(const wxString& words) const;
    // Reports the failure being handled now, which no command caught (the
    // main loop's backstop calls it inside its catch), as a command reports
    // its own: a line in the log window, the reason in the error log, and
    // the outcome on the status line.
    void reportUncaughtFailure() const;

private:
    // Window icon, keyboard shortcuts and file drops.
    void connectToDesktop();

    // Both dialogs need the log window and a preference folder; reports
    // a missing folder and returns false.
    bool canOpenFileDialog();

    // Save with a backup open: asks whether to restore it into its slot, then
    // writes the slot; true when it was written.
    bool saveBackupIntoItsSlot();
    // The save dialog, then saveSlotTo; true when the slot was written.
    bool saveThroughDialog();
    // Writes the current slot to `path`, asking first when the open file
    // changed on disk, keeping the replaced file as a backup, and naming the
    // fields whose edits are not in the file. True when the slot was written.
    bool saveSlotTo(const std::string& path);
    bool changedSinceKnown(const std::string& path);
    bool confirmReplacingChangedFile(const std::string& path);
    void reloadChangedFile(wxCommandEvent& event);
    void onActivate(wxActivateEvent& event);

    // The label of the menu command `id`, which names its step.
    std::string commandLabel(int id) const;
    void onClose(wxCloseEvent& event);

    // The changed-file bar: with its "Reload" and "Compare" buttons, about
    // the slot at `path`; without them, about that slot deleted or renamed
    // away; and put away when it shows.
    void showReloadBar(const std::filesystem::path& path);
    void showGoneBar(const std::filesystem::path& path);
    void dismissChangedFileBar();
    wxInfoBar* changedFileBarWindow = nullptr;
    std::unique_ptr<SlotWatcher> watcher;

    // Where commands report: the log window and the error log file.
    CommandLog commandLog() const;
    // Runs `command`, the work of a bound handler; a failure it lets through
    // is reported as `failure` says. True when it ran to its end.
    bool runCommand(const CommandFailure& failure, const std::function<void()>& command) const;
};
