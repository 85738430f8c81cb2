#pragma once

#include "frame/commandReporter.h"
#include "frame/compareWindow.h"
#include "frame/slotWatcher.h"

#include <wx/string.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>

class MenuBar;
class OpenSlot;
struct SlotChange;
class wxFrame;

// Marked for the catalogs; shown through wxGetTranslation.
constexpr const char* FrameTitle = wxTRANSLATE("Saves editor");

// The window's title for `slot`: "<file name>* - Saves editor", the mark only
// with unsaved work, "(backup, read-only)" for an open backup; plain "Saves
// editor" until a file is loaded or saved.
wxString windowTitleOf(const OpenSlot& slot);

// What the main window shows of the open slot, following each of its
// changes: the title, the Edit menu's items, the status line, the watch of
// the open file (whose bar the window shows) and the compare window, which
// it makes on first use and holds by a weak reference.
class SlotViews
{
public:
    // `window`, `slot` and `menuBar` must outlive the views. `watchView` is
    // how the watch shows what it finds (the changed-file bar); its version
    // kept refreshes the compare window as well, from the watch's own read.
    SlotViews(wxFrame& window, OpenSlot& slot, MenuBar& menuBar, CommandReporter reporter,
              SlotWatchView watchView, const wxString& savesFolder);
    ~SlotViews();
    SlotViews(const SlotViews&) = delete;
    SlotViews& operator=(const SlotViews&) = delete;

    SlotWatcher& watcher() { return *watch; }

    // Whether the command `id` can act on the slot as it is open: false for
    // a command that needs an open slot while none is (its item is greyed
    // then); true for every other one.
    bool canAct(int id) const;

    // "Compare…" and the bar's "Compare": the compare window, made on first
    // use, showing the fields as shown against the file on disk.
    void openCompareWindow();
    // The open compare window reads its versions again.
    void refreshCompareWindow();
    // The compare window while it is open: null until it is first opened, and
    // from its closing on (it is destroyed at the next idle time).
    CompareWindow* openedCompareWindow() const;
    // The compare window until it is destroyed, closed or not.
    CompareWindow* heldCompareWindow() const { return compareWindow.get(); }

private:
    void follow(const SlotChange& change);
    // The items that need an open slot are greyed while none is.
    void showSlotItems();
    // The Edit menu's items name the step they would undo or redo, and are
    // greyed when there is none.
    void showEditMenu();

    wxFrame& window;
    OpenSlot& slot;
    MenuBar& menuBar;
    CommandReporter report;
    wxString savesFolder;
    std::unique_ptr<SlotWatcher> watch;
    // Cleared by the window's destruction.
    wxWeakRef<CompareWindow> compareWindow;
    // The watch view's: the bar about the file no longer holds.
    std::function<void()> clearBar;
    int listening = 0;
};
