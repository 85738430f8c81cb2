#include "frame/pageKeys.h"

#include <wx/event.h>
#include <wx/notebook.h>
#include <wx/window.h>

int pageStepOf(int keyCode, int modifiers)
{
    switch (keyCode)
    {
    case WXK_TAB:
    case WXK_NUMPAD_TAB:
        if (modifiers == wxMOD_CONTROL)
        {
            return 1;
        }
        return modifiers == (wxMOD_CONTROL | wxMOD_SHIFT) ? -1 : 0;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return modifiers == wxMOD_CONTROL ? 1 : 0;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return modifiers == wxMOD_CONTROL ? -1 : 0;
    default:
        return 0;
    }
}

void switchPagesByKeys(wxWindow* window, wxNotebook* notebook)
{
    // The frame sees the key before the focused control: a text field or the
    // log would take Ctrl+Tab to move the focus, and the log knows no Ctrl+PgDn.
    window->Bind(wxEVT_CHAR_HOOK,
                 [notebook](wxKeyEvent& event)
                 {
                     const int step = pageStepOf(event.GetKeyCode(), event.GetModifiers());
                     if (step == 0 || notebook->GetPageCount() < 2)
                     {
                         event.Skip();
                         return;
                     }
                     wxWindow* const focus = wxWindow::FindFocus();
                     const bool onPage =
                         focus != nullptr && focus != notebook && notebook->IsDescendant(focus);
                     notebook->AdvanceSelection(step > 0);
                     // The notebook hands the focus to the page it shows:
                     // only a focus on the page that went moves, to the tabs.
                     if (onPage)
                     {
                         notebook->SetFocus();
                     }
                     else if (focus != nullptr)
                     {
                         focus->SetFocus();
                     }
                 });
}
