// Watching the open slot: another program (the game) that writes it has its
// version kept among the slot's backups and offered for reloading.
#include "frame/myFrame.h"

#include "saves/commandLog.h"
#include "slotFiles/slotBackups.h"
#include "support/wideNarrow.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/infobar.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>
#include <memory>

void MyFrame::watchOpenSlot()
{
    slotGoneReported = false;
    lastOutsideVersion = FileIdentity();
    if (!openSlot.file().known())
    {
        return;
    }
    // The folder is watched rather than the file: a game that writes a new
    // file and renames it over the slot replaces the inode a watch on the
    // file would follow.
    const std::filesystem::path folder = openSlot.file().path().parent_path().empty()
                                             ? std::filesystem::path(".")
                                             : openSlot.file().path().parent_path();
    if (slotWatcher && folder == watchedFolder)
    {
        return;
    }
    if (!slotWatcher)
    {
        // inotify's descriptor joins the active event loop; the frame is made
        // before the main loop runs, so a loop stands in while it is added
        // (the toolkit's loops share one main context, which keeps it).
        std::unique_ptr<wxEventLoopBase> standIn;
        std::unique_ptr<wxEventLoopActivator> activation;
        if (wxEventLoopBase::GetActive() == nullptr && wxTheApp != nullptr)
        {
            standIn.reset(wxTheApp->GetTraits()->CreateEventLoop());
            activation = std::make_unique<wxEventLoopActivator>(standIn.get());
        }
        slotWatcher = std::make_unique<wxFileSystemWatcher>();
        slotWatcher->SetOwner(this);
        Bind(wxEVT_FSWATCHER, &MyFrame::onSlotFolderEvent, this);
    }
    slotWatcher->RemoveAll();
    watchedFolder = folder;
    if (!slotWatcher->Add(wxFileName::DirName(toWide(folder.string())), wxFSW_EVENT_ALL))
    {
        *logWindow << toWide("The folder '" + folder.string() +
                             "' cannot be watched: a write by another program is noticed only "
                             "when the window is activated or a save is attempted.\n");
        watchedFolder.clear();
    }
}

void MyFrame::onSlotFolderEvent(wxFileSystemWatcherEvent& event)
{
    if (!openSlot.file().known() ||
        (event.GetChangeType() & (wxFSW_EVENT_WARNING | wxFSW_EVENT_ERROR)) != 0)
    {
        return;
    }
    const wxString name = toWide(openSlot.file().path().filename().string());
    if (event.GetPath().GetFullName() != name && event.GetNewPath().GetFullName() != name)
    {
        return;
    }
    // One write arrives as several events (opened, modified, closed); the
    // check waits until they have stopped, so a file still being written is
    // not kept half-way.
    slotSettle.StartOnce(SlotSettleMs);
}

void MyFrame::checkWatchedSlot()
{
    ++watchedSlotChecks;
    if (!openSlot.file().known())
    {
        return;
    }
    const std::filesystem::path path = openSlot.file().path();
    FileIdentity now;
    try
    {
        now = identifyFile(path);
    }
    catch (const std::exception& error)
    {
        reportFailure(commandLog(), "Error: the changed slot cannot be read: ", error, "\n");
        tellOutcome(wxString::Format(_("%s was changed by another program and cannot be read"),
                                     toWide(path.filename().string())));
        return;
    }
    if (!now.exists)
    {
        if (!slotGoneReported)
        {
            slotGoneReported = true;
            for (const int button : {ReloadChangedFileId, CompareChangedFileId})
            {
                if (changedFileBar()->HasButtonId(button))
                {
                    changedFileBar()->RemoveButton(button);
                }
            }
            changedFileBar()->ShowMessage(
                wxString::Format(_("'%s' was deleted or renamed by another program. Nothing "
                                   "was written; saving writes the slot there again."),
                                 toWide(path.filename().string())),
                wxICON_WARNING);
            tellOutcome(wxString::Format(_("%s was deleted or renamed by another program"),
                                         toWide(path.filename().string())));
        }
        return;
    }
    slotGoneReported = false;
    // The editor's own save leaves the file as the editor remembers it; the
    // bytes decide, not the event.
    bool changed = false;
    try
    {
        changed = openSlot.file().changedOnDisk();
    }
    catch (const std::exception& error)
    {
        reportFailure(commandLog(), "Error: the changed slot cannot be read: ", error, "\n");
        return;
    }
    if (!changed || now.sameContent(lastOutsideVersion))
    {
        return;
    }
    lastOutsideVersion = now;
    try
    {
        const std::filesystem::path kept =
            SlotBackups(backupsFolder()).keep(path, BackupSource::GameWrite);
        *logWindow << toWide("'" + path.string() +
                             "' was written by another program; its version is kept as '" +
                             kept.string() + "'.\n");
        tellOutcome(wxString::Format(_("The game wrote %s; its version is kept"),
                                     toWide(path.filename().string())));
    }
    catch (const std::exception& error)
    {
        reportFailure(commandLog(),
                      "Error: '" + path.string() +
                          "' was written by another program, but its version cannot be kept: ",
                      error, "\n");
        tellOutcome(wxString::Format(_("The game wrote %s; its version could not be kept"),
                                     toWide(path.filename().string())));
    }
    offeredReload = now;
    showReloadBar(path);
    refreshCompareWindow();
}

void MyFrame::showReloadBar(const std::filesystem::path& path)
{
    // The bar said a deleted slot without its buttons.
    if (!changedFileBar()->HasButtonId(ReloadChangedFileId))
    {
        changedFileBar()->AddButton(ReloadChangedFileId, _("Reload"));
    }
    if (!changedFileBar()->HasButtonId(CompareChangedFileId))
    {
        changedFileBar()->AddButton(CompareChangedFileId, _("&Compare"));
    }
    changedFileBar()->ShowMessage(wxString::Format(_("'%s' was changed by another program since "
                                                     "the editor loaded or saved it."),
                                                   toWide(path.filename().string())),
                                  wxICON_INFORMATION);
}
