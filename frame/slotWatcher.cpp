// Watching the open slot: another program (the game) that writes it has its
// version kept among the slot's backups and offered for reloading.
#include "frame/slotWatcher.h"

#include "frame/openSlot.h"
#include "frame/runCommand.h"
#include "gameSave/slotFormat.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "support/wideNarrow.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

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

wxString nameOf(const std::filesystem::path& path)
{
    return toWide(path.filename().string());
}
} // namespace

SlotWatcher::SlotWatcher(OpenSlot& slot, CommandLog log, SlotWatchView view)
    : slot(slot), log(log), view(std::move(view))
{
    settle.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { check(); });
    folderReturn.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { lookForFolder(); });
    outsideStill.Bind(wxEVT_TIMER,
                      [this](wxTimerEvent&)
                      {
                          stillElapsed = true;
                          check();
                      });
}

// Out of line: the platform's watcher type is complete here.
SlotWatcher::~SlotWatcher() = default;

void SlotWatcher::watch()
{
    goneReported = false;
    lastOutsideVersion = FileIdentity();
    offeredReload = FileIdentity();
    lastLook = slot.file().identity();
    unsettledOutside = FileIdentity();
    outsideStill.Stop();
    if (!slot.file().known())
    {
        return;
    }
    arm();
}

void SlotWatcher::arm()
{
    // The folder is watched rather than the file: a game that writes a new
    // file and renames it over the slot replaces the inode a watch on the
    // file would follow.
    const std::filesystem::path folder = folderOfSlot(slot.file().path());
    struct stat status
    {
    };
    const bool present = ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    // A watch follows its folder's inode: a folder renamed away takes it
    // along, and a folder made again in its place is another inode.
    if (folderWatch && folder == watchedFolder && present && sameFolder(status, watchedFolderId))
    {
        return;
    }
    if (!folderWatch)
    {
        // inotify's descriptor joins the active event loop; the window is made
        // before the main loop runs, so a loop stands in while it is added
        // (the toolkit's loops share one main context, which keeps it).
        std::unique_ptr<wxEventLoopBase> standIn;
        std::unique_ptr<wxEventLoopActivator> activation;
        if (wxEventLoopBase::GetActive() == nullptr && wxTheApp != nullptr)
        {
            standIn.reset(wxTheApp->GetTraits()->CreateEventLoop());
            activation = std::make_unique<wxEventLoopActivator>(standIn.get());
        }
        folderWatch = std::make_unique<wxFileSystemWatcher>();
        folderWatch->SetOwner(this);
        Bind(wxEVT_FSWATCHER, &SlotWatcher::onFolderEvent, this);
    }
    folderWatch->RemoveAll();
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
    if (!folderWatch->Add(wxFileName::DirName(toWide(folder.string())), SlotChangeEvents))
    {
        log.window << toWide("The folder '" + folder.string() +
                             "' cannot be watched: a write by another program is noticed only "
                             "when the window is activated or a save is attempted.\n");
        watchedFolder.clear();
        return;
    }
    watchedFolderId.exists = true;
    watchedFolderId.device = static_cast<std::uint64_t>(status.st_dev);
    watchedFolderId.inode = static_cast<std::uint64_t>(status.st_ino);
}

void SlotWatcher::lookForFolder()
{
    if (!slot.file().known())
    {
        return;
    }
    struct stat status
    {
    };
    const std::filesystem::path folder = folderOfSlot(slot.file().path());
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        // Back: watched again, and whatever it holds now is looked at.
        check();
        return;
    }
    folderReturn.StartOnce(FolderReturnMs);
}

void SlotWatcher::onFolderEvent(wxFileSystemWatcherEvent& event)
{
    if (!slot.file().known())
    {
        return;
    }
    // The folder itself removed or renamed away, or the watch in trouble
    // (its queue overflowed): the check looks at the folder and the slot.
    const bool aboutTheFolder =
        (event.GetChangeType() & (wxFSW_EVENT_WARNING | wxFSW_EVENT_ERROR)) != 0 ||
        (event.GetPath().GetFullName().empty() &&
         std::filesystem::path(toNarrow(event.GetPath().GetPath())) == watchedFolder);
    const wxString name = nameOf(slot.file().path());
    if (!aboutTheFolder && event.GetPath().GetFullName() != name &&
        event.GetNewPath().GetFullName() != name)
    {
        return;
    }
    // One write arrives as several events (opened, modified, closed); the
    // check waits until they have stopped, so a file still being written is
    // not kept half-way.
    settle.StartOnce(SlotSettleMs);
}

void SlotWatcher::check()
{
    ++checkCount;
    if (!slot.file().known())
    {
        return;
    }
    arm();
    const std::filesystem::path path = slot.file().path();
    // One read, bounded as every read of a slot is, tells both what the file
    // holds and whether it is a slot; its bytes are what a backup keeps and
    // what the compare window shows.
    SlotFile read;
    // Why the file does not read as a slot; empty when it does.
    std::string notASlot;
    const bool stillSince = stillElapsed;
    stillElapsed = false;
    try
    {
        read = readSlotFile(path);
    }
    catch (const SlotReadError& error)
    {
        if (error.kind() == SlotReadError::Kind::NotASlot)
        {
            read.identity = error.refused();
            read.bytes = error.refusedBytes();
            notASlot = error.what();
        }
        else if (error.kind() != SlotReadError::Kind::Missing)
        {
            reportFailure(log, "Error: the changed slot cannot be read: ",
                          std::runtime_error("'" + path.string() + "' " + error.what()), "\n");
            view.tellOutcome(wxString::Format(
                _("%s was changed by another program and cannot be read"), nameOf(path)));
            return;
        }
    }
    const FileIdentity& now = read.identity;
    lastLook = now;
    const DiskState state = slot.file().judge(now);
    if (state == DiskState::Gone || notASlot.empty())
    {
        unsettledOutside = FileIdentity();
        outsideStill.Stop();
    }
    if (state == DiskState::Gone)
    {
        if (!goneReported)
        {
            goneReported = true;
            view.sayGone(path);
            view.tellOutcome(
                wxString::Format(_("%s was deleted or renamed by another program"), nameOf(path)));
        }
        return;
    }
    const bool wasGone = goneReported;
    goneReported = false;
    // The editor's own save leaves the file as the open slot remembers it;
    // the bytes decide, not the event.
    if (state == DiskState::Unchanged)
    {
        // Back as the editor knows it: the bar about its removal no longer holds.
        if (wasGone)
        {
            view.clear();
        }
        return;
    }
    if (now.sameContent(lastOutsideVersion))
    {
        if (wasGone)
        {
            view.offerReload(path);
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
    keepOutsideVersion(path, read, notASlot);
    offeredReload = now;
    view.offerReload(path);
    view.versionKept(read, notASlot);
}

void SlotWatcher::keepOutsideVersion(const std::filesystem::path& path, const SlotFile& read,
                                     const std::string& notASlot)
{
    runCommand(log, view.tellOutcome,
               {"Error: '" + path.string() +
                    "' was written by another program, but its version cannot be kept: ",
                "\n", "",
                [&path](const std::exception&) {
                    return wxString::Format(_("The game wrote %s; its version could not be kept"),
                                            nameOf(path));
                }},
               [&]
               {
                   // A file longer than any slot was read only that far:
                   // its backup copies it whole.
                   const SlotBackups backups(slot.backupsFolder());
                   const std::filesystem::path kept =
                       read.bytes.size() <= slotFormat::MaxSlotBytes
                           ? backups.keepRead(path, read.bytes, read.identity,
                                              BackupSource::GameWrite)
                           : backups.keep(path, BackupSource::GameWrite);
                   log.window << toWide(
                       notASlot.empty()
                           ? "'" + path.string() +
                                 "' was written by another program; its version is kept as '" +
                                 kept.string() + "'.\n"
                           : "'" + path.string() +
                                 "' was written by another program and does not read as a slot (" +
                                 notASlot + "); it has stayed so, and is kept once as '" +
                                 kept.string() + "'.\n");
                   view.tellOutcome(
                       wxString::Format(_("The game wrote %s; its version is kept"), nameOf(path)));
               });
}

void SlotWatcher::windowActivated()
{
    if (!slot.file().known())
    {
        return;
    }
    // While the folder is watched, a file whose place, size and time are
    // those last read has not changed since (the watch would have said so):
    // it is not opened again each time the window comes back.
    if (watchedFolderId.exists && lastLook.sameMetadata(lookUpFile(slot.file().path())))
    {
        return;
    }
    DiskLook look;
    try
    {
        look = slot.file().lookOnDisk();
    }
    catch (const std::exception&)
    {
        // Unreadable now: a save stops before replacing it, and says why.
        return;
    }
    lastLook = look.identity;
    if (look.state == DiskState::Gone)
    {
        // Nothing to reload; but a bar that says the slot is gone still holds.
        if (!goneReported)
        {
            view.clear();
        }
        return;
    }
    // The slot is there: should it go again before the watch has seen it
    // come back, that is said again.
    goneReported = false;
    if (look.state == DiskState::Unchanged)
    {
        view.clear();
        return;
    }
    // Offered once per change: a bar the user closed stays closed until the
    // file changes again.
    if (look.identity.sameContent(offeredReload))
    {
        return;
    }
    offeredReload = look.identity;
    view.offerReload(slot.file().path());
    view.tellOutcome(
        wxString::Format(_("%s was changed by another program; Reload shows its version"),
                         nameOf(slot.file().path())));
}
