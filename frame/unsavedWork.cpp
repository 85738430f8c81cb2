// Knowing when the user's work is not in a file: the window title, the line
// after a save that names edits left out, and the question before the work
// is dropped.
#include "frame/myFrame.h"

#include "gameSave/gameSaving.h"
#include "support/wideNarrow.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <exception>

std::string MyFrame::currentSlotBytes() const
{
    try
    {
        return gameSaving::encodeSlot(slotData.slot);
    }
    catch (const std::exception& error)
    {
        // A slot the writer refuses cannot equal a file; the text keeps it
        // apart from any real content.
        return std::string("\n(unwritable slot: ") + error.what() + ")";
    }
}

bool MyFrame::anyFieldEdited() const
{
    return headerPage.anyEdited() || gameObjectsPage.anyEdited() || bagBonusesPage.anyEdited();
}

std::vector<std::string> MyFrame::editedFieldLabels() const
{
    std::vector<std::string> labels;
    for (const std::vector<std::string>& page :
         {headerPage.editedLabels(), gameObjectsPage.editedLabels(), bagBonusesPage.editedLabels()})
    {
        labels.insert(labels.end(), page.begin(), page.end());
    }
    return labels;
}

bool MyFrame::hasUnsavedWork() const
{
    return openedFile.slotDiffers(currentSlotBytes()) || anyFieldEdited();
}

void MyFrame::updateTitle()
{
    wxString title = toWide(FrameTitle);
    if (openedFile.known())
    {
        const std::string mark = hasUnsavedWork() ? "*" : "";
        title = toWide(openedFile.path().filename().string() + mark + " - ") + title;
    }
    if (GetTitle() != title)
    {
        SetTitle(title);
    }
}

void MyFrame::reportUnappliedEdits()
{
    const std::vector<std::string> labels = editedFieldLabels();
    if (labels.empty() || !logWindow)
    {
        return;
    }
    std::string names;
    for (const std::string& label : labels)
    {
        names += (names.empty() ? "'" : ", '") + label + "'";
    }
    *logWindow << toWide("Not in the file: the edits in " + names +
                         ", which were not applied; choose \"Set slot infos before saving\" "
                         "(menu Checking) to apply them, then save again.\n");
}

void MyFrame::rememberAppliedFields(bool whole)
{
    if (whole)
    {
        headerPage.rememberAllShown();
        gameObjectsPage.rememberAllShown();
        bagBonusesPage.rememberAllShown();
        return;
    }
    // A failed apply stored, in runAssignations' order, every field before the
    // first one that does not read (or the first row a short page lacks).
    const auto rememberStored = [](auto& page, const StoredRows& stored)
    {
        for (std::size_t row = 0; row < stored.count; ++row)
        {
            page.rememberShown(row);
        }
        return stored.complete;
    };
    if (rememberStored(headerPage, headerPage.storedRows()) &&
        rememberStored(gameObjectsPage, gameObjectsPage.storedRows()))
    {
        rememberStored(bagBonusesPage, bagBonusesPage.storedRows(slotData.slot));
    }
}

bool MyFrame::confirmUnsavedWork()
{
    if (!hasUnsavedWork())
    {
        return true;
    }
    const std::string where =
        openedFile.known() ? "in '" + openedFile.path().filename().string() + "'" : "in any file";
    wxMessageDialog question(
        this,
        toWide("The slot holds changes that are not saved " + where +
               ".\n\nSave applies the edited fields to the slot, as \"Set slot infos before "
               "saving\" does, and then asks where to write it. Discard drops the changes."),
        toWide("Unsaved changes"), wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION);
    question.SetYesNoCancelLabels("&Save", "&Discard", "&Cancel");
    switch (question.ShowModal())
    {
    case wxID_YES:
        return saveUnsavedWork();
    case wxID_NO:
        return true;
    default:
        return false;
    }
}

bool MyFrame::saveUnsavedWork()
{
    if (anyFieldEdited())
    {
        setCurrentValuesToSlot();
        // A field that does not read stays edited; its error is in the log.
        if (anyFieldEdited())
        {
            return false;
        }
    }
    return saveThroughDialog();
}

void MyFrame::onClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !confirmUnsavedWork())
    {
        event.Veto();
        return;
    }
    event.Skip();
}

void MyFrame::onFieldText(wxCommandEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != logWindow)
    {
        updateTitle();
    }
}
