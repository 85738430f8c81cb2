#pragma once

#include "saves/commandLog.h"
#include "slotFiles/fileIdentity.h"
#include "slotFiles/slotReading.h"

#include <wx/event.h>
// wxFileSystemWatcher is a macro naming the platform's class: no forward declaration.
#include <wx/fswatcher.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class OpenSlot;

// What the watcher shows the user beside its log lines; the window fills it in.
struct SlotWatchView
{
    // The open file holds another program's version: the bar offers to reload it.
    std::function<void(const std::filesystem::path& slot)> offerReload;
    // The open file was deleted or renamed away: the bar says so, with nothing to reload.
    std::function<void(const std::filesystem::path& slot)> sayGone;
    // The file is as the editor knows it again: a bar about it no longer holds.
    std::function<void()> clear;
    // The outcome in plain, translated words, as a command tells its own.
    std::function<void(const wxString& words)> tellOutcome;
    // Another program's version was kept among the backups: `read` is the
    // watch's one read of the file, whose bytes do not read as a slot, for
    // that reason, when `notASlot` is not empty.
    std::function<void(const SlotFile& read, const std::string& notASlot)> versionKept;
};

// Watches the folder of the open slot for writes by another program (the
// game): such a version is kept among the slot's backups, named in one log
// line and offered for reloading; a slot deleted or renamed away is said once.
// The editor's own saves leave the file as the open slot remembers it, and are
// not reported. The window coming back looks at the file as well.
class SlotWatcher : public wxEvtHandler
{
public:
    // `slot` and `log`'s window must outlive the watcher.
    SlotWatcher(OpenSlot& slot, CommandLog log, SlotWatchView view);
    ~SlotWatcher() override;
    SlotWatcher(const SlotWatcher&) = delete;
    SlotWatcher& operator=(const SlotWatcher&) = delete;

    // Starts over with the open slot's file, just loaded or saved: its
    // folder is watched (a rename over the slot replaces the file itself),
    // and nothing of an earlier file is remembered.
    void watch();
    // Checks the open slot on disk after its folder reported events for it.
    void check();
    // How many times check ran (tests wait for it).
    unsigned checks() const { return checkCount; }
    // The window came back: the file is looked at, unless the watch shows it
    // unchanged since it was last read.
    void windowActivated();

    // How long the folder's events for the slot must have stopped before the check.
    static constexpr int SlotSettleMs = 200;
    // How often a slot folder that was removed or renamed away is looked for.
    static constexpr int FolderReturnMs = 500;
    // How long a file in the slot's place that does not read as a slot must
    // stay unchanged before it is kept: a game writing the slot in pieces
    // writes again well within this.
    static constexpr int NotASlotStillMs = 2000;

private:
    // Watches the open slot's folder unless that very folder is watched
    // already; a folder removed or renamed away and made again is watched
    // anew, and a missing one is looked for until it is back.
    void arm();
    void lookForFolder();
    void onFolderEvent(wxFileSystemWatcherEvent& event);
    // The file read whole, judged: the bar, the log and the backup follow.
    void takeChanged(const std::filesystem::path& path, const FileIdentity& now,
                     const std::string& notASlot, bool stillSince);
    // Keeps the version another program wrote, as `read` took it, and names
    // it in the log.
    void keepOutsideVersion(const std::filesystem::path& path, const SlotFile& read,
                            const std::string& notASlot);

    OpenSlot& slot;
    CommandLog log;
    SlotWatchView view;
    unsigned checkCount = 0;
    std::unique_ptr<wxFileSystemWatcher> folderWatch;
    std::filesystem::path watchedFolder;
    // The device and inode of the watched folder (exists false when none).
    FileIdentity watchedFolderId;
    // The open file as it was last read (a check, an activation).
    FileIdentity lastLook;
    wxTimer settle;
    wxTimer folderReturn;
    // A file in the slot's place that does not read as a slot, waiting to
    // stay unchanged for NotASlotStillMs; stillElapsed when it has.
    FileIdentity unsettledOutside;
    wxTimer outsideStill;
    bool stillElapsed = false;
    // The version of another program last kept, so that it is kept and said once.
    FileIdentity lastOutsideVersion;
    bool goneReported = false;
    // The changed content last offered for reloading, so that a closed bar
    // stays closed until the file changes again.
    FileIdentity offeredReload;
};
