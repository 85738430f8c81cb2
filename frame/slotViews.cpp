/*
 * Keeps the main window in step with the open slot. The constructor hands the watcher its view,
 * with a kept outside version also refreshing the compare window. It registers follow as the
 * slot's listener, and the destructor removes it by the same token. On each change follow redraws
 * the title, greys the items listed in SlotItems, relabels Undo and Redo, reports the outcome,
 * re-arms the watch when the file changed and refreshes the compare window. That window is made on
 * demand, held weakly and treated as gone once scheduled for destruction.
 */
#include "frame/slotViews.h"

#include "frame/menuBar.h"
#include "frame/openSlot.h"
#include "support/wideNarrow.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/translation.h>

#include <utility>

namespace
{
// What an item of the table below needs to act.
enum class Needs
{
    // A file open: the slot the editor writes to or compares with.
    OpenFile,
    // The slot the open file is or is a backup of: whose backups are listed.
    ItsSlot,
};

// The items that act on an open slot: greyed until one is open.
const struct
{
    // A pointer to a MenuBar member, so one table serves whichever bar canAct and showSlotItems
    // read it through.
    wxMenuItem* MenuBar::*item;
    Needs needs;
} SlotItems[] = {
    {&MenuBar::saveItem, Needs::OpenFile},
    {&MenuBar::restoreBackupItem, Needs::ItsSlot},
    {&MenuBar::compareItem, Needs::OpenFile},
};
} // namespace

wxString windowTitleOf(const OpenSlot& slot)
{
    wxString title = wxGetTranslation(FrameTitle);
    if (slot.file().known())
    {
        // For example, a modified backup named slot1.sav gives "slot1.sav* (backup, read-only) - "
        // followed by the translated title.
        const std::string mark = slot.modified() ? "*" : "";
        title = toWide(slot.file().path().filename().string() + mark + " ") +
                (slot.fileIsBackup() ? _("(backup, read-only)") + " " : wxString()) + "- " + title;
    }
    return title;
}

SlotViews::SlotViews(wxFrame& window, OpenSlot& slot, MenuBar& menuBar, CommandReporter reporter,
                     SlotWatchView watchView, const wxString& savesFolder)
    : window(window), slot(slot), menuBar(menuBar), report(reporter), savesFolder(savesFolder)
{
    // Copied before watchView is moved into the watcher below, after which its members must not be
    // used.
    clearBar = watchView.clear;
    watchView.tellOutcome = report.teller();
    watchView.versionKept = [this](const SlotFile& read, const std::string& notASlot)
    {
        if (CompareWindow* opened = openedCompareWindow())
        {
            opened->refresh(read, notASlot);
        }
    };
    watch = std::make_unique<SlotWatcher>(slot, report.log(), std::move(watchView));
    // The token returned here is what the destructor passes to forget.
    listening = slot.listen([this](const SlotChange& change) { follow(change); });
    // follow runs only on changes, so the items start greyed or enabled from the slot's state
    // here.
    showSlotItems();
    if (!slot.file().known())
    {
        report.tell(_("No slot is open: open one with Ctrl+O or drop a slot file on the window"));
    }
}

SlotViews::~SlotViews()
{
    slot.forget(listening);
}

void SlotViews::follow(const SlotChange& change)
{
    const wxString title = windowTitleOf(slot);
    if (window.GetTitle() != title)
    {
        window.SetTitle(title);
    }
    showSlotItems();
    showEditMenu();
    if (!change.outcome.empty())
    {
        report.tell(change.outcome);
    }
    if (change.kind == SlotChange::Kind::File)
    {
        // Another file, or the file as the editor wrote it: what was offered
        // about the one before no longer holds.
        watch->watch();
        // After watch() has reset what the watcher remembers, the bar it may show is cleared too.
        clearBar();
    }
    // Typing is no step: the compare window reads the fields again when it
    // is activated.
    if (change.kind != SlotChange::Kind::Nothing && change.kind != SlotChange::Kind::Typing)
    {
        refreshCompareWindow();
    }
}

bool SlotViews::canAct(int id) const
{
    // An id that matches no item in the table, or an item the bar lacks, is never restricted and
    // falls through to true.
    for (const auto& slotItem : SlotItems)
    {
        const wxMenuItem* item = menuBar.*slotItem.item;
        if (item != nullptr && item->GetId() == id)
        {
            // OpenFile needs a known file; ItsSlot needs the slot the file belongs to, which is
            // empty otherwise.
            return slotItem.needs == Needs::OpenFile ? slot.file().known()
                                                     : !slot.slotOfFile().empty();
        }
    }
    return true;
}

void SlotViews::showSlotItems()
{
    for (const auto& slotItem : SlotItems)
    {
        wxMenuItem* item = menuBar.*slotItem.item;
        // Enable is called only when the state would change.
        if (item != nullptr && item->IsEnabled() != canAct(item->GetId()))
        {
            item->Enable(canAct(item->GetId()));
        }
    }
}

void SlotViews::showEditMenu()
{
    const auto show = [](wxMenuItem* item, bool can, const std::string& name)
    {
        // With nothing to undo or redo the name is empty, so the label names no step.
        const wxString label = editItemLabel(item->GetId(), can ? toWide(name) : wxString());
        if (item->GetItemLabel() != label)
        {
            item->SetItemLabel(label);
        }
        if (item->IsEnabled() != can)
        {
            item->Enable(can);
        }
    };
    show(menuBar.undoItem, slot.canUndo(), slot.undoName());
    show(menuBar.redoItem, slot.canRedo(), slot.redoName());
}

CompareWindow* SlotViews::openedCompareWindow() const
{
    CompareWindow* opened = compareWindow.get();
    // A closed window lingers until idle time, while the weak reference is still non-null; such a
    // window counts as not open.
    return opened != nullptr && !wxTheApp->IsScheduledForDestruction(opened) ? opened : nullptr;
}

void SlotViews::openCompareWindow()
{
    CompareWindow* opened = openedCompareWindow();
    if (opened == nullptr)
    {
        opened = new CompareWindow(
            &window, slot,
            {report.log(), report.teller(), [this] { slot.showRecord(report.log()); },
             [this] { slot.versionRestored(); }, [this] { return savesFolder; }});
        compareWindow = opened;
    }
    else
    {
        // An already open window compares again rather than being made anew.
        opened->compareShownWithDisk();
    }
    opened->Show();
    opened->Raise();
}

void SlotViews::refreshCompareWindow()
{
    if (CompareWindow* opened = openedCompareWindow())
    {
        opened->refresh();
    }
}
