// A slot file that another program (the game, a second editor) rewrote while
// the editor held it: the question before a save writes over it, and the bar
// that offers to reload it.
#include "frame/myFrame.h"

#include "frame/slotWatcher.h"
#include "saves/commandLog.h"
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
        return openSlot.file().lookOnDisk().state == DiskState::Changed;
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
    if (event.GetActive())
    {
        watcher->windowActivated();
    }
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

void MyFrame::showGoneBar(const std::filesystem::path& path)
{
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
}

void MyFrame::dismissChangedFileBar()
{
    if (changedFileBarWindow != nullptr && changedFileBarWindow->IsShown())
    {
        changedFileBarWindow->Dismiss();
    }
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
        openSlot.reload(path, toNarrow(_("Reload changed file")), commandLog());
    }
    else
    {
        tellOutcome(_("Not reloaded: your edits are kept"));
    }
}
