// Knowing when the user's work is not in a file: the window title, the line
// after a save that names edits left out, and the question before the work
// is dropped.
#include "frame/myFrame.h"

#include "frame/slotWatcher.h"
#include "support/wideNarrow.h"

#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>
#include <filesystem>
#include <system_error>

std::vector<std::string> MyFrame::editedFieldLabels() const
{
    return openSlot.editedFieldLabels();
}

// Unsaved work is exactly what the open slot reports as modified; the title mark and both
// questions below go by it.
bool MyFrame::hasUnsavedWork() const
{
    return openSlot.modified();
}

// For a modified file "slot1.save" that is not a backup this builds "slot1.save* - " followed by
// the translated frame title; a backup adds "(backup, read-only) " before the dash, and with no
// known file the title is the frame title alone.
void MyFrame::updateTitle()
{
    wxString title = wxGetTranslation(FrameTitle);
    const bool backup = openSlot.fileIsBackup();
    if (openSlot.file().known())
    {
        const std::string mark = hasUnsavedWork() ? "*" : "";
        title = toWide(openSlot.file().path().filename().string() + mark + " ") +
                (backup ? _("(backup, read-only)") + " " : wxString()) + "- " + title;
    }
    // The title, like the menu item below, is set only when it differs, so repeated calls after
    // each change cost nothing.
    if (GetTitle() != title)
    {
        SetTitle(title);
    }
    // The restore list is of the open slot's backups: none without a slot.
    const bool canRestore = !openSlot.slotOfFile().empty();
    // The restore item may be null and is toggled only when its enabled state differs.
    if (menuBar.restoreBackupItem != nullptr &&
        menuBar.restoreBackupItem->IsEnabled() != canRestore)
    {
        menuBar.restoreBackupItem->Enable(canRestore);
    }
}

// True means the work may be dropped: nothing is unsaved, the user chose Discard, or the save
// succeeded. Cancel, Escape, closing the dialog or a failed save give false. The words match
// WindowQuestions::askAboutUnsavedWork.
bool MyFrame::confirmUnsavedWork()
{
    if (!hasUnsavedWork())
    {
        return true;
    }
    const wxString message =
        openSlot.file().known()
            ? wxString::Format(_("The slot holds changes that are not saved in '%s'."),
                               toWide(openSlot.file().path().filename().string()))
            : _("The slot holds changes that are not saved in any file.");
    wxMessageDialog question(
        this,
        message + "\n\n" +
            _("Save applies the edited fields to the slot, as \"Set slot infos before saving\" "
              "does, and writes it to the file it came from (with no file open yet, it asks "
              "where). Discard drops the changes."),
        _("Unsaved changes"), wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION);
    question.SetYesNoCancelLabels(_("&Save"), _("&Discard"), _("&Cancel"));
    switch (question.ShowModal())
    {
    case wxID_YES:
        // The caller goes on only if the save succeeded, so a save that fails or is cancelled
        // keeps the work.
        return saveOpenSlot();
    case wxID_NO:
        return true;
    default:
        return false;
    }
}

// With nothing unsaved a reload loses nothing and goes ahead unasked; otherwise only the Reload
// button gives true.
bool MyFrame::confirmReloadDiscards()
{
    if (!hasUnsavedWork())
    {
        return true;
    }
    const wxString name = toWide(openSlot.file().path().filename().string());
    wxMessageDialog question(
        this,
        wxString::Format(_("Reload '%s' as it is now on disk?"), name) + "\n\n" +
            wxString::Format(_("Reloading discards the changes made in the editor since '%s' "
                               "was loaded or saved: the edited fields and the commands that "
                               "changed the slot. Undo can bring them back."),
                             name),
        _("Reload and discard your edits?"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(_("&Reload"), _("&Keep my edits"));
    return question.ShowModal() == wxID_YES;
}

// A path that does not exist, or whose existence cannot be checked (the error is ignored and
// exists gives false), needs no question.
bool MyFrame::confirmReplacingFile(const std::string& path)
{
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
    {
        return true;
    }
    wxMessageDialog question(
        this,
        wxString::Format(_("'%s' already exists.\n\nReplace it? The current file will be kept "
                           "as a backup in '%s'."),
                         toWide(path), toWide(backupsFolder().string())),
        _("Replace the file?"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    question.SetYesNoLabels(_("&Replace it"), _("&Don't save"));
    return question.ShowModal() == wxID_YES;
}

// Undo and redo carry the name of the step they would act on, or the plain label when there is
// none; label and enabled state are each set only when they differ.
void MyFrame::updateEditMenu()
{
    const auto show = [](wxMenuItem* item, bool can, const std::string& name)
    {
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
    show(menuBar.undoItem, openSlot.canUndo(), openSlot.undoName());
    show(menuBar.redoItem, openSlot.canRedo(), openSlot.redoName());
}

// A close that cannot be vetoed goes ahead without asking; Skip lets the default handling destroy
// the window.
void MyFrame::onClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !confirmUnsavedWork())
    {
        event.Veto();
        return;
    }
    event.Skip();
}

// Title and edit menu follow every change; the status line is told only when the change carries
// outcome words.
void MyFrame::followOpenSlot(const SlotChange& change)
{
    updateTitle();
    updateEditMenu();
    if (!change.outcome.empty())
    {
        tellOutcome(change.outcome);
    }
    if (change.kind == SlotChange::Kind::File)
    {
        // Another file, or the file as the editor wrote it: what was offered
        // about the one before no longer holds.
        if (watcher)
        {
            // The watcher may be absent; when present it starts over with the newly loaded or
            // saved file.
            watcher->watch();
        }
        dismissChangedFileBar();
    }
    // Typing is no step: the compare window reads the fields again when it
    // is activated.
    if (change.kind != SlotChange::Kind::Nothing && change.kind != SlotChange::Kind::Typing)
    {
        refreshCompareWindow();
    }
}
