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
#include <memory>
#include <string>
#include <vector>

class AppStartData;
class SlotWatcher;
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

    // Checking and applying the fields.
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
    // Ends a run of typing in one field this long after its last change.
    static constexpr int TypingPauseMs = 1500;

    // Load and save dialogs.
    void loadFromFileDialog(wxCommandEvent& event);
    void saveToFileDialog(wxCommandEvent& event);
    // Loads the slot file at `path` into the current slot and refills the
    // pages, as a load from the dialog does; every way of opening a slot
    // goes through here. Needs the log window.
    void loadSlotFromPath(const std::string& path);
    // Asks first when unsaved work would be replaced, then loads `path`
    // through loadSlotFromPath: the load command and opening from outside.
    // False when the user kept the unsaved work.
    bool loadAfterAsking(const std::string& path);
    // "Restore a backup": the open slot's backups in a list, newest first;
    // the chosen one goes through restoreBackup. Greyed with no slot open.
    void restoreFromBackupDialog(wxCommandEvent& event);
    // Puts the values of `backup` into the slot and the fields as one step
    // named `stepName`; the open file stays what it was and nothing is
    // written until a save, whose backup is then recorded as a restore's.
    void restoreBackup(const std::filesystem::path& backup, const std::string& stepName);
    // Where the save commands keep the files they replace.
    std::filesystem::path backupsFolder() const;
    // The open file lies in a backups folder: it is read-only, and Save
    // offers to restore it into its slot instead.
    bool openFileIsBackup() const;
    // The slot the open file is, or the slot of an open backup (empty when
    // that is unknown, or no file is open).
    std::filesystem::path slotOfOpenFile() const;
    // A backup was restored since the last save: that save's backup is a
    // restore's.
    bool restorePending = false;

    // Unsaved work: the current slot differs from the file last loaded or
    // saved (from the fresh record before that), or a field holds an edit that
    // is not in the current slot.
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
    // The open slot: `slotData`, the file it came from, the backups, and what
    // the fields show of it.
    OpenSlot openSlot;

    // Under the log window: the outcome of the last command in plain words,
    // announced to screen readers.
    StatusLine* statusLine = nullptr;
    // The one way a command tells its outcome beside its log lines: `words`
    // are plain and translated, and replace the previous outcome.
    void tellOutcome(const wxString& words) const;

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
    // The slot of `path` is now the one the editor holds; `read`, after a
    // load, is the identity of the bytes loaded (else the file is looked at).
    void rememberFile(const std::string& path, const FileIdentity* read = nullptr);
    bool changedSinceKnown(const std::string& path);
    bool confirmReplacingChangedFile(const std::string& path);
    void reloadChangedFile(wxCommandEvent& event);
    void onActivate(wxActivateEvent& event);

    void reportUnappliedEdits();
    // Applies the fields as one step; the success line only when `quiet` is
    // false. True when every field was read into the slot.
    bool applyFields(bool quiet);
    // Each field that does not read, with its reason, after a failed apply.
    void reportUnreadableFields();
    // The labels of the fields that do not read, page by page.
    std::vector<std::string> unreadableFieldLabels() const;
    // `naming` (with %s for the labels of the fields that do not read), or
    // `unnamed` when no field shows why.
    wxString unreadableOutcome(const wxString& naming, const wxString& unnamed) const;
    // Whether every field reads, tried on a copy of the slot: when one does
    // not, logs what a failed apply logs and each field that does not read,
    // and nothing of the slot, the fields or the history has changed.
    bool allFieldsRead();
    // One "Warning:" line for each value of the slot that the game does not
    // use; returns them.
    std::vector<RangeWarning> reportRangeWarnings();
    // Loads `path` as a step named `name`: undo shows again what was there.
    void loadSlotAsStep(const std::string& path, const std::string& name);
    // The status line's words after loading `path`.
    void tellLoad(const std::string& path, bool loaded) const;
    // The label of the menu command `id`, which names its step.
    std::string commandLabel(int id) const;
    wxTimer typingPause;
    bool saveUnsavedWork();
    void onClose(wxCloseEvent& event);
    void onFieldText(wxCommandEvent& event);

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

    // The preset command `id` writes its value (from the row tables) into its
    // game objects row; a missing row is reported in the log window.
    void putPreset(int id);
};
