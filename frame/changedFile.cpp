// A slot file that another program (the game, a second editor) rewrote while
// the editor held it: the question before a save writes over it, and the bar
// that offers to reload it.
#include "frame/myFrame.h"

#include "support/wideNarrow.h"

#include <wx/infobar.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>

bool MyFrame::changedSinceKnown(const std::string& path)
{
    if (!openSlot.file().isFile(path))
    {
        return false;
    }
    try
    {
        return openSlot.file().changedOnDisk();
    }
    catch (const std::exception&)
    {
        // Unreadable now: its backup cannot be made either, so the save
        // will stop before replacing it, and say why.
        return false;
    }
}

bool MyFrame::confirmReplacingChangedFile(const std::string& path)
{
    wxMessageDialog question(
        this,
        wxString::Format(_("'%s' was changed by another program (the game?) since the editor "
                           "loaded or saved it.\n\nReplace it anyway? The current file will be "
                           "kept as a backup in '%s'."),
                         toWide(path), toWide(backupsFolder().string())),
        _("Slot file changed on disk"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    question.SetYesNoLabels(_("&Replace it"), _("&Don't save"));
    if (question.ShowModal() == wxID_YES)
    {
        return true;
    }
    *logWindow << toWide("The save to '" + path +
                         "' was cancelled: the file was changed by another program since the "
                         "editor loaded or saved it.\n");
    return false;
}

void MyFrame::onActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive() || !openSlot.file().known())
    {
        return;
    }
    // While the folder is watched, a file whose place, size and time are
    // those last read has not changed since (the watch would have said so):
    // it is not opened again each time the window comes back.
    if (watchedFolderId.exists && lastLook.sameMetadata(lookUpFile(openSlot.file().path())))
    {
        return;
    }
    FileIdentity now;
    bool changed = false;
    try
    {
        now = identifyFile(openSlot.file().path());
        lastLook = now;
        changed = openSlot.file().differsFrom(now);
    }
    catch (const std::exception&)
    {
        return;
    }
    if (!changed)
    {
        if (changedFileBarWindow != nullptr && changedFileBarWindow->IsShown())
        {
            changedFileBarWindow->Dismiss();
        }
        return;
    }
    // Offered once per change: a bar the user closed stays closed until the
    // file changes again.
    if (now.sameContent(offeredReload))
    {
        return;
    }
    offeredReload = now;
    showReloadBar(openSlot.file().path());
    tellOutcome(wxString::Format(_("%s was changed by another program; Reload shows its version"),
                                 toWide(openSlot.file().path().filename().string())));
}

void MyFrame::reloadChangedFile(wxCommandEvent& WXUNUSED(event))
{
    changedFileBar()->Dismiss();
    if (!openSlot.file().known())
    {
        return;
    }
    // Taken first: saving unsaved work elsewhere would make that the open file.
    const std::string path = openSlot.file().path().string();
    if (confirmReloadDiscards())
    {
        loadSlotAsStep(path, toNarrow(_("Reload changed file")));
    }
    else
    {
        tellOutcome(_("Not reloaded: your edits are kept"));
    }
}
