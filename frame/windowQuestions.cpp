/*
 * Answers the slot commands' questions with modal dialogs parented on the window. Each yes/no
 * message dialog relabels its buttons with the action they take and makes the answer that changes
 * nothing the default, so Enter or Escape neither saves over, discards nor reloads. The file
 * dialogs open in the saves folder given at construction and list only .save files, and the
 * restore question hands its choices to RestoreBackupDialog. A dismissed dialog maps to false,
 * Cancel or an empty optional, which the caller takes as not doing the step.
 */
#include "frame/windowQuestions.h"

#include "frame/restoreBackupDialog.h"
#include "support/wideNarrow.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <utility>

namespace
{
// Both file dialogs list only the files matching this pattern, with no choice of other files.
constexpr const char* SaveFilesWildcard = "*.save";

// Only the name, without its folder, goes into the messages that quote the open file.
wxString fileNameOf(const std::filesystem::path& path)
{
    return toWide(path.filename().string());
}
} // namespace

WindowQuestions::WindowQuestions(wxWindow& parent, const wxString& savesFolder)
    : parent(parent), savesFolder(savesFolder)
{
}

// An empty path means no file is open yet, so the message says the changes are in no file. Only
// Yes and No map to Save and Discard; the Cancel button, Escape and closing the dialog all give
// Cancel, which is also the default.
SlotQuestions::UnsavedWork WindowQuestions::askAboutUnsavedWork(const std::filesystem::path& file)
{
    const wxString message =
        !file.empty() ? wxString::Format(_("The slot holds changes that are not saved in '%s'."),
                                         fileNameOf(file))
                      : _("The slot holds changes that are not saved in any file.");
    wxMessageDialog question(
        &parent,
        message + "\n\n" +
            _("Save applies the edited fields to the slot, as \"Set slot infos before saving\" "
              "does, and writes it to the file it came from (with no file open yet, it asks "
              "where). Discard drops the changes."),
        _("Unsaved changes"), wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION);
    // The stock buttons are relabelled so each names its action; '&' marks the mnemonic letter.
    question.SetYesNoCancelLabels(_("&Save"), _("&Discard"), _("&Cancel"));
    switch (question.ShowModal())
    {
    case wxID_YES:
        return UnsavedWork::Save;
    case wxID_NO:
        return UnsavedWork::Discard;
    default:
        return UnsavedWork::Cancel;
    }
}

// The file name is quoted in both the question and its explanation. No ("Keep my edits") is the
// default, so any answer but Reload gives false and the edits stay.
bool WindowQuestions::askReloadDiscards(const std::filesystem::path& file)
{
    const wxString name = fileNameOf(file);
    wxMessageDialog question(
        &parent,
        wxString::Format(_("Reload '%s' as it is now on disk?"), name) + "\n\n" +
            wxString::Format(_("Reloading discards the changes made in the editor since '%s' "
                               "was loaded or saved: the edited fields and the commands that "
                               "changed the slot. Undo can bring them back."),
                             name),
        _("Reload and discard your edits?"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(_("&Reload"), _("&Keep my edits"));
    return question.ShowModal() == wxID_YES;
}

// Unlike the unsaved-work question, the message shows the whole path, and it names the backups
// folder the current file is kept in; every answer but "Replace it" gives false.
bool WindowQuestions::askReplaceFile(const std::filesystem::path& file,
                                     const std::filesystem::path& backups)
{
    wxMessageDialog question(
        &parent,
        wxString::Format(_("'%s' already exists.\n\nReplace it? The current file will be kept "
                           "as a backup in '%s'."),
                         toWide(file.string()), toWide(backups.string())),
        _("Replace the file?"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    question.SetYesNoLabels(_("&Replace it"), _("&Don't save"));
    return question.ShowModal() == wxID_YES;
}

// Same form as askReplaceFile, with its own title and text for a file that another program changed
// since the editor loaded or saved it.
bool WindowQuestions::askReplaceChangedFile(const std::filesystem::path& file,
                                            const std::filesystem::path& backups)
{
    wxMessageDialog question(
        &parent,
        wxString::Format(_("'%s' was changed by another program (the game?) since the editor "
                           "loaded or saved it.\n\nReplace it anyway? The current file will be "
                           "kept as a backup in '%s'."),
                         toWide(file.string()), toWide(backups.string())),
        _("Slot file changed on disk"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    question.SetYesNoLabels(_("&Replace it"), _("&Don't save"));
    return question.ShowModal() == wxID_YES;
}

// Asked when the open file is a backup: saving would write the fields into `slot` instead, after
// the slot's current file is kept as a backup. False means nothing is saved.
bool WindowQuestions::askRestoreIntoSlot(const std::filesystem::path& backup,
                                         const std::filesystem::path& slot)
{
    wxMessageDialog question(
        &parent,
        wxString::Format(_("'%s' is a backup: backups are never saved over.\n\nRestore what "
                           "the fields show into its slot '%s'? The slot's current file will be "
                           "kept as a backup first."),
                         toWide(backup.string()), toWide(slot.string())),
        _("Save a backup"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(_("&Restore into the slot"), _("&Don't save"));
    return question.ShowModal() == wxID_YES;
}

std::optional<std::string> WindowQuestions::askFileToLoad()
{
    // wxFD_FILE_MUST_EXIST keeps the dialog from returning a typed name of a missing file; the
    // chosen path is narrowed with toNarrow before it leaves.
    wxFileDialog dialog(&parent, _("Open a game save file"), savesFolder, wxEmptyString,
                        SaveFilesWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
    {
        return std::nullopt;
    }
    return toNarrow(dialog.GetPath());
}

std::optional<std::string> WindowQuestions::askFileToSaveTo()
{
    // wxFD_OVERWRITE_PROMPT makes the dialog itself ask before it returns the name of an existing
    // file.
    wxFileDialog dialog(&parent, _("Save slot data"), savesFolder, wxEmptyString, SaveFilesWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
    {
        return std::nullopt;
    }
    return toNarrow(dialog.GetPath());
}

std::optional<std::filesystem::path>
WindowQuestions::askBackupToRestore(const wxString& slotName, std::vector<RestoreChoice> choices)
{
    RestoreBackupDialog dialog(&parent, slotName, std::move(choices));
    // An OK with no row chosen gives no backup, as a cancel does; otherwise the chosen row's
    // backup path is returned.
    if (dialog.ShowModal() != wxID_OK || dialog.chosen() == nullptr)
    {
        return std::nullopt;
    }
    return dialog.chosen()->backup;
}
