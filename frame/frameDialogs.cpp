// The "Saves" commands of the main window: the load and save file dialogs.
#include "frame/myFrame.h"

#include "prefPath/wxPrefPathFinder.h"
#include "saves/fileLoading.h"
#include "saves/fileSaving.h"
#include "support/wideNarrow.h"

#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include <exception>

namespace
{
constexpr const char* SaveFilesWildcard = "*.save";
} // namespace

bool MyFrame::canOpenFileDialog()
{
    if (!logWindow)
    {
        return false;
    }
    if (!prefPathFinder)
    {
        *logWindow << toWide("No pref path found, can't open dialog file, reason: ")
                   << prefPathFinder.getError() << toWide(".\n");
        return false;
    }
    return true;
}

void MyFrame::loadFromFileDialog(wxCommandEvent& WXUNUSED(event))
{
    if (!canOpenFileDialog())
    {
        return;
    }
    try
    {
        wxFileDialog dialog(this, "Open a game save file", gameSavesPath, wxEmptyString,
                            SaveFilesWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
        {
            return;
        }
        loadSlotFromPath(toNarrow(dialog.GetPath()));
    }
    catch (const std::exception& error)
    {
        *logWindow << toWide("Exception thrown: ") << toWide(error.what()) << toWide("\n");
    }
}

void MyFrame::loadSlotFromPath(const std::string& path)
{
    loadGameSlot(*logWindow, slotData.slot, path);
    setWidgetsWithLoadedSlot();
}

void MyFrame::saveToFileDialog(wxCommandEvent& WXUNUSED(event))
{
    if (!canOpenFileDialog())
    {
        return;
    }
    try
    {
        wxFileDialog dialog(this, "Save slot data", gameSavesPath, wxEmptyString, SaveFilesWildcard,
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK)
        {
            return;
        }
        saveGameSlot(*logWindow, slotData.slot, toNarrow(dialog.GetPath()));
    }
    catch (const std::exception& error)
    {
        *logWindow << toWide("Exception thrown: ") << toWide(error.what()) << toWide("\n");
    }
}
