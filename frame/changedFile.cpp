// The bar above the pages about a slot file that another program (the game,
// a second editor) rewrote, deleted or renamed while the editor held it.
#include "frame/myFrame.h"

#include "frame/menuMnemonics.h"
#include "support/wideNarrow.h"

#include <wx/infobar.h>
#include <wx/translation.h>

void MyFrame::showReloadBar(const std::filesystem::path& path)
{
    // The bar said a deleted slot without its buttons. The desktop's bar
    // takes its buttons' mnemonics in GTK's form.
    if (!changedFileBar()->HasButtonId(ReloadChangedFileId))
    {
        changedFileBar()->AddButton(ReloadChangedFileId, gtkMnemonicLabel(_("&Reload")));
    }
    if (!changedFileBar()->HasButtonId(CompareChangedFileId))
    {
        changedFileBar()->AddButton(CompareChangedFileId, gtkMnemonicLabel(_("&Compare")));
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
