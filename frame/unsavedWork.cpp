// Knowing when the user's work is not in a file: the window title, the line
// after a save that names edits left out, and the question before the work
// is dropped.
#include "frame/myFrame.h"

#include "fields/fieldVerdict.h"
#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "gameSave/gameSaving.h"
#include "support/wideNarrow.h"

#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <exception>

namespace
{
// Where the fields of one page stand, for naming them.
struct PageFields
{
    const ShownTexts& shown;
    const std::vector<wxStaticText*>& labels;
};

std::string labelOf(const PageFields& page, std::size_t row)
{
    if (row < page.labels.size() && page.labels[row] != nullptr)
    {
        return toNarrow(page.labels[row]->GetLabel());
    }
    return "row " + std::to_string(row);
}
} // namespace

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
    return headerPage.shown.anyEdited() || gameObjectsPage.shown.anyEdited() ||
           bagBonusesPage.shown.anyEdited();
}

std::vector<std::string> MyFrame::editedFieldLabels() const
{
    const PageFields pages[] = {
        {headerPage.shown, headerPage.staticTexts},
        {gameObjectsPage.shown, gameObjectsPage.staticTexts},
        {bagBonusesPage.shown, bagBonusesPage.staticTexts},
    };
    std::vector<std::string> labels;
    for (const PageFields& page : pages)
    {
        for (const std::size_t row : page.shown.editedRows())
        {
            labels.push_back(labelOf(page, row));
        }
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
        headerPage.shown.rememberAll();
        gameObjectsPage.shown.rememberAll();
        bagBonusesPage.shown.rememberAll();
        return;
    }
    // A failed apply stored, in runAssignations' order, every field before the
    // first one that does not read (or the first row a short page lacks).
    const auto storedUpTo = [](auto& page, std::size_t rows)
    {
        for (std::size_t row = 0; row < rows; ++row)
        {
            if (row >= page.textCtrls.size() || page.verdictOf(row).state == FieldState::Error)
            {
                return false;
            }
            page.shown.remember(row);
        }
        return true;
    };
    if (storedUpTo(headerPage, HeaderRows.size()) &&
        storedUpTo(gameObjectsPage, GameObjectRowCount))
    {
        storedUpTo(bagBonusesPage,
                   std::min(bagBonusesPage.textCtrls.size(), slotData.slot.bagBonuses.size()));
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
