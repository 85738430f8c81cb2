// Watching the open slot: another program (the game) that writes it has its
// version kept among the slot's backups and offered for reloading.
#include "frame/myFrame.h"

#include "saves/commandLog.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "support/wideNarrow.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/infobar.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace
{
// Only what can change the slot: a new name, a removal, a rename, a write.
// Opening and reading are left out, or the check's own read of the slot would
// wake the check again, without end.
constexpr int SlotChangeEvents = wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME |
                                 wxFSW_EVENT_MODIFY | wxFSW_EVENT_WARNING | wxFSW_EVENT_ERROR;

// The folder of the open slot file.
std::filesystem::path folderOfSlot(const std::filesystem::path& slot)
{
    return slot.parent_path().empty() ? std::filesystem::path(".") : slot.parent_path();
}

// Whether `status` (from stat) is the folder `watched` names.
bool sameFolder(const struct stat& status, const FileIdentity& watched)
{
    return watched.exists && static_cast<std::uint64_t>(status.st_dev) == watched.device &&
           static_cast<std::uint64_t>(status.st_ino) == watched.inode;
}
} // namespace

void MyFrame::watchOpenSlot()
{
    slotGoneReported = false;
    lastOutsideVersion = FileIdentity();
    lastLook = openSlot.file().identity();
    unsettledOutside = FileIdentity();
    outsideStill.Stop();
    if (!openSlot.file().known())
    {
        return;
    }
    armSlotWatch();
}

void MyFrame::armSlotWatch()
{
    // The folder is watched rather than the file: a game that writes a new
    // file and renames it over the slot replaces the inode a watch on the
    // file would follow.
    const std::filesystem::path folder = folderOfSlot(openSlot.file().path());
    struct stat status
    {
    };
    const bool present = ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    // A watch follows its folder's inode: a folder renamed away takes it
    // along, and a folder made again in its place is another inode.
    if (slotWatcher && folder == watchedFolder && present && sameFolder(status, watchedFolderId))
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
    watchedFolderId = FileIdentity();
    if (!present)
    {
        // Nothing to watch until the folder is there again: looked for
        // (a look at the folder, never an open of the slot) until it is.
        folderReturn.StartOnce(FolderReturnMs);
        return;
    }
    folderReturn.Stop();
    if (!slotWatcher->Add(wxFileName::DirName(toWide(folder.string())), SlotChangeEvents))
    {
        *logWindow << toWide("The folder '" + folder.string() +
                             "' cannot be watched: a write by another program is noticed only "
                             "when the window is activated or a save is attempted.\n");
        watchedFolder.clear();
        return;
    }
    watchedFolderId.exists = true;
    watchedFolderId.device = static_cast<std::uint64_t>(status.st_dev);
    watchedFolderId.inode = static_cast<std::uint64_t>(status.st_ino);
}

void MyFrame::lookForSlotFolder()
{
    if (!openSlot.file().known())
    {
        return;
    }
    struct stat status
    {
    };
    const std::filesystem::path folder = folderOfSlot(openSlot.file().path());
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        // Back: watched again, and whatever it holds now is looked at.
        checkWatchedSlot();
        return;
    }
    folderReturn.StartOnce(FolderReturnMs);
}

void MyFrame::onSlotFolderEvent(wxFileSystemWatcherEvent& event)
{
    if (!openSlot.file().known())
    {
        return;
    }
    // The folder itself removed or renamed away, or the watch in trouble
    // (its queue overflowed): the check looks at the folder and the slot.
    const bool aboutTheFolder =
        (event.GetChangeType() & (wxFSW_EVENT_WARNING | wxFSW_EVENT_ERROR)) != 0 ||
        (event.GetPath().GetFullName().empty() &&
         std::filesystem::path(toNarrow(event.GetPath().GetPath())) == watchedFolder);
    const wxString name = toWide(openSlot.file().path().filename().string());
    if (!aboutTheFolder && event.GetPath().GetFullName() != name &&
        event.GetNewPath().GetFullName() != name)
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
    armSlotWatch();
    const std::filesystem::path path = openSlot.file().path();
    // One read, bounded as every read of a slot is, tells both what the file
    // holds and whether it is a slot.
    FileIdentity now;
    // Why the file does not read as a slot; empty when it does.
    std::string notASlot;
    const bool stillSince = outsideStillElapsed;
    outsideStillElapsed = false;
    try
    {
        now = readSlotFile(path).identity;
    }
    catch (const SlotReadError& error)
    {
        if (error.kind() == SlotReadError::Kind::NotASlot)
        {
            now = error.refused();
            notASlot = error.what();
        }
        else if (error.kind() != SlotReadError::Kind::Missing)
        {
            reportFailure(commandLog(), "Error: the changed slot cannot be read: ",
                          std::runtime_error("'" + path.string() + "' " + error.what()), "\n");
            tellOutcome(wxString::Format(_("%s was changed by another program and cannot be read"),
                                         toWide(path.filename().string())));
            return;
        }
    }
    lastLook = now;
    if (!now.exists || notASlot.empty())
    {
        unsettledOutside = FileIdentity();
        outsideStill.Stop();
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
    const bool wasGone = slotGoneReported;
    slotGoneReported = false;
    // The editor's own save leaves the file as the editor remembers it; the
    // bytes decide, not the event.
    if (!openSlot.file().differsFrom(now))
    {
        // Back as the editor knows it: the bar about its removal no longer holds.
        if (wasGone && changedFileBarWindow != nullptr && changedFileBarWindow->IsShown())
        {
            changedFileBarWindow->Dismiss();
        }
        return;
    }
    if (now.sameContent(lastOutsideVersion))
    {
        if (wasGone)
        {
            showReloadBar(path);
        }
        return;
    }
    if (!notASlot.empty())
    {
        // Half-written (a game truncates the slot and writes it in pieces), or
        // no slot at all: kept only once it has stayed as it is for a while,
        // and then once; a slot written meanwhile is kept instead.
        const bool unchanged =
            now.sameContent(unsettledOutside) && now.sameMetadata(unsettledOutside);
        if (!unchanged)
        {
            unsettledOutside = now;
            outsideStill.StartOnce(NotASlotStillMs);
        }
        if (!unchanged || !stillSince)
        {
            return;
        }
        unsettledOutside = FileIdentity();
    }
    lastOutsideVersion = now;
    try
    {
        const std::filesystem::path kept =
            SlotBackups(backupsFolder()).keep(path, BackupSource::GameWrite);
        *logWindow << toWide(
            notASlot.empty()
                ? "'" + path.string() +
                      "' was written by another program; its version is kept as '" + kept.string() +
                      "'.\n"
                : "'" + path.string() +
                      "' was written by another program and does not read as a slot (" + notASlot +
                      "); it has stayed so, and is kept once as '" + kept.string() + "'.\n");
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
