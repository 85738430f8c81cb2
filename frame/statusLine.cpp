#include "frame/statusLine.h"

#include "support/wideNarrow.h"

#include <wx/dataview.h>
#include <wx/textctrl.h>

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <string>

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

// GTK names a message dialog's accessible object after its kind ("Question",
// "Warning"), which is all a screen reader would announce; it is named by its
// title instead, and described by its message, as it is shown.
gboolean nameMessageDialog(GSignalInvocationHint* /*hint*/, guint count, const GValue* values,
                           gpointer /*data*/)
{
    if (count == 0 || !G_VALUE_HOLDS_OBJECT(&values[0]))
    {
        return TRUE;
    }
    auto* const shown = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (!GTK_IS_MESSAGE_DIALOG(shown))
    {
        return TRUE;
    }
    AtkObject* const accessible = gtk_widget_get_accessible(GTK_WIDGET(shown));
    const char* const title = gtk_window_get_title(GTK_WINDOW(shown));
    if (accessible == nullptr || title == nullptr)
    {
        return TRUE;
    }
    atk_object_set_name(accessible, title);
    gchar* text = nullptr;
    gchar* secondary = nullptr;
    g_object_get(shown, "text", &text, "secondary-text", &secondary, nullptr);
    std::string message = text != nullptr ? text : "";
    if (secondary != nullptr && *secondary != '\0')
    {
        message += (message.empty() ? "" : "\n\n") + std::string(secondary);
    }
    g_free(text);
    g_free(secondary);
    atk_object_set_description(accessible, message.c_str());
    return TRUE;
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

void nameQuestionsForScreenReaders()
{
    static bool hooked = false;
    if (hooked)
    {
        return;
    }
    hooked = true;
    const guint show = g_signal_lookup("show", GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(show, 0, nameMessageDialog, nullptr, nullptr);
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
