#include "frame/statusLine.h"

#include "support/wideNarrow.h"

#include <wx/dataview.h>
#include <wx/textctrl.h>

#include <atk/atk.h>
#include <gtk/gtk.h>

namespace
{
// The widget a screen reader meets: the text view of a multi-line text (its
// handle is the scrolled window around it) and the tree view of a data view.
GtkWidget* readableWidgetOf(wxWindow* window)
{
    if (window == nullptr)
    {
        return nullptr;
    }
    if (auto* list = dynamic_cast<wxDataViewCtrl*>(window))
    {
        return list->GtkGetTreeView();
    }
    if (dynamic_cast<wxTextCtrl*>(window) != nullptr)
    {
        return window->GetConnectWidget();
    }
    return window->GetHandle();
}

AtkObject* accessibleOf(wxWindow* window)
{
    GtkWidget* const widget = readableWidgetOf(window);
    return widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
}
} // namespace

StatusLine::StatusLine(wxWindow* parent)
    : wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                   wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, "statusLine")
{
    if (AtkObject* accessible = accessibleOf(this))
    {
        atk_object_set_role(accessible, ATK_ROLE_STATUSBAR);
    }
}

void StatusLine::tell(const wxString& words)
{
    ++told;
    // Mnemonic marks are not interpreted: a file name may hold '&'.
    SetLabelText(words);
    SetToolTip(words);
    AtkObject* const accessible = accessibleOf(this);
    // GTK tells the new name of the label by itself; the announcement is what
    // a screen reader speaks without the user moving to the line. Older ATKs
    // lack the signal.
    if (accessible != nullptr && g_signal_lookup("announcement", ATK_TYPE_OBJECT) != 0)
    {
        g_signal_emit_by_name(accessible, "announcement",
                              static_cast<const char*>(words.utf8_str()));
    }
}

void nameForScreenReaders(wxWindow* window, const wxString& name)
{
    if (AtkObject* accessible = accessibleOf(window))
    {
        atk_object_set_name(accessible, name.utf8_str());
    }
}

AccessibleLook accessibleLookOf(wxWindow* window)
{
    AccessibleLook look;
    if (AtkObject* accessible = accessibleOf(window))
    {
        if (const char* name = atk_object_get_name(accessible))
        {
            look.name = name;
        }
        look.role = atk_role_get_name(atk_object_get_role(accessible));
    }
    return look;
}

wxString listOfNames(const std::vector<std::string>& names)
{
    wxString list;
    for (const std::string& name : names)
    {
        list += (list.empty() ? wxString() : wxString(", ")) + toWide(name);
    }
    return list;
}
