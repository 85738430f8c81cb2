// How the main window meets the desktop: its icon, its keyboard shortcuts,
// files dropped on it, its activation and its closing.
#include "frame/myFrame.h"

#include "frame/pageKeys.h"
#include "frame/windowIcon.h"

#include <wx/accel.h>
#include <wx/dnd.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

namespace
{
class SlotDropTarget : public wxFileDropTarget
{
public:
    explicit SlotDropTarget(MyFrame& frame) : frame(frame) {}

    bool OnDropFiles(wxCoord WXUNUSED(x), wxCoord WXUNUSED(y), const wxArrayString& files) override
    {
        return frame.commands.openDropped(files);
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
    Bind(wxEVT_CLOSE_WINDOW,
         [this](wxCloseEvent& event)
         {
             if (event.CanVeto() && !commands.mayDropUnsavedWork())
             {
                 event.Veto();
                 return;
             }
             event.Skip();
         });
    // The window coming back: the open file is looked at.
    Bind(wxEVT_ACTIVATE,
         [this](wxActivateEvent& event)
         {
             event.Skip();
             if (event.GetActive())
             {
                 views.watcher().windowActivated();
             }
         });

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
