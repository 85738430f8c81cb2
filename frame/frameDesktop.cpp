// How the main window meets the desktop: its icon, its keyboard shortcuts,
// files dropped on it, and slots opened from outside (file manager, command
// line).
#include "frame/myFrame.h"
#include "frame/runCommand.h"

#include "frame/pageKeys.h"
#include "frame/windowIcon.h"
#include "saves/commandLog.h"
#include "support/wideNarrow.h"

#include <wx/accel.h>
#include <wx/dnd.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <exception>

namespace
{
class SlotDropTarget : public wxFileDropTarget
{
public:
    explicit SlotDropTarget(MyFrame& frame) : frame(frame) {}

    bool OnDropFiles(wxCoord WXUNUSED(x), wxCoord WXUNUSED(y), const wxArrayString& files) override
    {
        return frame.openDroppedFiles(files);
    }

private:
    MyFrame& frame;
};

// Text fields take a drop as text of their own (the file's address would land
// in the field), so each of them gets the frame's file drop instead.
void catchDropsOnTextFields(MyFrame& frame, wxWindow& parent)
{
    for (wxWindow* child : parent.GetChildren())
    {
        if (dynamic_cast<wxTextCtrl*>(child) != nullptr)
        {
            child->SetDropTarget(new SlotDropTarget(frame));
        }
        catchDropsOnTextFields(frame, *child);
    }
}
} // namespace

void MyFrame::connectToDesktop()
{
    // Drawing the icon from its picture in seven sizes takes milliseconds
    // that the first frame does not need (the window manager reads the icon
    // whenever it is set): it is drawn once the window is up and the event
    // loop runs.
    CallAfter([this] { SetIcons(makeWindowIcons()); });

    // Shortcuts live in the frame's table, not in the menu labels, so that
    // the menu items keep their fixed labels.
    wxAcceleratorEntry shortcuts[] = {
        {wxACCEL_CTRL, 'O', LoadGameSaveId},
        {wxACCEL_CTRL, 'S', SaveId},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'S', SaveGameSaveId},
        {wxACCEL_CTRL, 'Q', CloseShortcutId},
        // Frame shortcuts reach the frame even from a text field, which has
        // no undo of its own on GTK.
        {wxACCEL_CTRL, 'Z', UndoId},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', RedoId},
        {wxACCEL_CTRL, 'Y', RedoId},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'C', CompareId},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(shortcuts)), shortcuts));
    switchPagesByKeys(this, notebook);
    // Close() and not Destroy(): the window's own close handling decides.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, CloseShortcutId);

    // The window owns its drop target.
    SetDropTarget(new SlotDropTarget(*this));
    catchDropsOnTextFields(*this, *this);
    for (FieldPage* page : pages())
    {
        if (!page->built())
        {
            page->whenBuilt([this](FieldPage& built)
                            { catchDropsOnTextFields(*this, *built.window()); });
        }
    }
}

bool MyFrame::openDroppedFiles(const wxArrayString& files)
{
    if (!logWindow)
    {
        return false;
    }
    if (files.size() != 1)
    {
        // Which of several slots the user meant is anyone's guess.
        *logWindow << toWide("Error: ") << static_cast<int>(files.size())
                   << toWide(
                          " files were dropped; drop one save file at a time, none was loaded \n");
        tellOutcome(wxString::Format(_("Not loaded: %d files were dropped; drop one at a time"),
                                     static_cast<int>(files.size())));
        return false;
    }
    return openSlotFromOutside(toNarrow(files[0]));
}

bool MyFrame::openSlotFromOutside(const std::string& path)
{
    if (!logWindow)
    {
        return false;
    }
    bool loaded = false;
    // The slot from outside replaces the current one, as a load does.
    return runCommand({"Exception thrown: ", "\n", path, nullptr},
                      [&] { loaded = loadAfterAsking(path); }) &&
           loaded;
}
