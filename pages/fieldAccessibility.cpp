#include "pages/fieldAccessibility.h"

#include "fields/fieldVerdict.h"

#include <wx/textctrl.h>
#include <wx/translation.h>

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <map>
#include <memory>

namespace
{
// Set on an entry's accessible object while its field cannot be read.
constexpr const char* InvalidKey = "velmorra-invalid-entry";
// What was last shown on an entry, kept on the entry itself.
constexpr const char* ShownKey = "velmorra-shown-state";

struct Shown
{
    FieldState state = FieldState::Fine;
    wxString description;
};

using RefStateSet = AtkStateSet* (*)(AtkObject*);

// The state-set functions of the accessible classes that were given the
// "invalid entry" state, by class.
std::map<GType, RefStateSet>& originalStateSets()
{
    static std::map<GType, RefStateSet> originals;
    return originals;
}

// GTK's entry accessible rebuilds its state set from the widget on every
// query and knows nothing of an invalid entry; its state set is extended here
// with the mark this file keeps on the object. A class derived after the
// patch inherits this function, so the original is looked up from the
// object's own class upwards.
AtkStateSet* stateSetWithInvalidEntry(AtkObject* accessible)
{
    const auto& originals = originalStateSets();
    for (GType type = G_OBJECT_TYPE(accessible); type != 0; type = g_type_parent(type))
    {
        const auto original = originals.find(type);
        if (original != originals.end())
        {
            AtkStateSet* states = original->second(accessible);
            if (states != nullptr && g_object_get_data(G_OBJECT(accessible), InvalidKey) != nullptr)
            {
                atk_state_set_add_state(states, ATK_STATE_INVALID_ENTRY);
            }
            return states;
        }
    }
    return atk_state_set_new();
}

void letClassTellInvalidEntry(AtkObject* accessible)
{
    AtkObjectClass* const objectClass = ATK_OBJECT_GET_CLASS(accessible);
    if (objectClass->ref_state_set == stateSetWithInvalidEntry ||
        objectClass->ref_state_set == nullptr)
    {
        return;
    }
    originalStateSets().emplace(G_OBJECT_CLASS_TYPE(objectClass), objectClass->ref_state_set);
    objectClass->ref_state_set = stateSetWithInvalidEntry;
}

const char* iconNameOf(FieldState state)
{
    switch (state)
    {
    case FieldState::Error:
        return "dialog-error";
    case FieldState::Warning:
        return "dialog-warning";
    case FieldState::Fine:
        break;
    }
    return nullptr;
}

// What a screen reader says for the icon: what it means, not the theme's
// file name of its picture.
wxString iconMeaningOf(FieldState state)
{
    switch (state)
    {
    case FieldState::Error:
        return _("Error");
    case FieldState::Warning:
        return _("Warning");
    case FieldState::Fine:
        break;
    }
    return wxString();
}

// GTK names an entry's icon accessible after the icon's name whenever the
// icon changes; the icon's meaning is set over it.
void nameIconForScreenReaders(AtkObject* entryAccessible, FieldState state)
{
    const int children = atk_object_get_n_accessible_children(entryAccessible);
    for (int child = 0; child < children; ++child)
    {
        AtkObject* const icon = atk_object_ref_accessible_child(entryAccessible, child);
        if (icon == nullptr)
        {
            continue;
        }
        if (atk_object_get_role(icon) == ATK_ROLE_ICON)
        {
            atk_object_set_name(icon, iconMeaningOf(state).utf8_str());
        }
        g_object_unref(icon);
    }
}

GtkEntry* entryOf(const wxTextCtrl* field)
{
    if (field == nullptr)
    {
        return nullptr;
    }
    GtkWidget* const widget = field->GetHandle();
    return widget != nullptr && GTK_IS_ENTRY(widget) ? GTK_ENTRY(widget) : nullptr;
}
} // namespace

void showFieldStateNatively(wxTextCtrl* field, FieldState state, const wxString& description)
{
    GtkEntry* const entry = entryOf(field);
    if (entry == nullptr)
    {
        return;
    }
    auto* const shown = static_cast<Shown*>(g_object_get_data(G_OBJECT(entry), ShownKey));
    if (shown == nullptr ? state == FieldState::Fine && description.empty()
                         : shown->state == state && shown->description == description)
    {
        return;
    }
    const FieldState before = shown != nullptr ? shown->state : FieldState::Fine;
    if (shown == nullptr)
    {
        g_object_set_data_full(G_OBJECT(entry), ShownKey, new Shown{state, description},
                               [](gpointer data) { delete static_cast<Shown*>(data); });
    }
    else
    {
        shown->state = state;
        shown->description = description;
    }

    if (before != state)
    {
        gtk_entry_set_icon_from_icon_name(entry, GTK_ENTRY_ICON_SECONDARY, iconNameOf(state));
    }
    AtkObject* const accessible = gtk_widget_get_accessible(GTK_WIDGET(entry));
    if (accessible == nullptr)
    {
        return;
    }
    if (before != state && state != FieldState::Fine)
    {
        nameIconForScreenReaders(accessible, state);
    }
    atk_object_set_description(accessible, description.utf8_str());
    const bool invalid = state == FieldState::Error;
    if ((before == FieldState::Error) != invalid)
    {
        letClassTellInvalidEntry(accessible);
        g_object_set_data(G_OBJECT(accessible), InvalidKey, invalid ? GINT_TO_POINTER(1) : nullptr);
        atk_object_notify_state_change(accessible, ATK_STATE_INVALID_ENTRY, invalid ? TRUE : FALSE);
    }
}

NativeFieldState nativeFieldState(const wxTextCtrl* field)
{
    NativeFieldState native;
    GtkEntry* const entry = entryOf(field);
    if (entry == nullptr)
    {
        return native;
    }
    if (const char* icon = gtk_entry_get_icon_name(entry, GTK_ENTRY_ICON_SECONDARY))
    {
        native.iconName = icon;
    }
    AtkObject* const accessible = gtk_widget_get_accessible(GTK_WIDGET(entry));
    if (accessible == nullptr)
    {
        return native;
    }
    if (AtkStateSet* states = atk_object_ref_state_set(accessible))
    {
        native.invalidEntry = atk_state_set_contains_state(states, ATK_STATE_INVALID_ENTRY) != 0;
        g_object_unref(states);
    }
    if (const char* description = atk_object_get_description(accessible))
    {
        native.description = description;
    }
    if (const char* name = atk_object_get_name(accessible))
    {
        native.name = name;
    }
    const int children = atk_object_get_n_accessible_children(accessible);
    for (int child = 0; child < children; ++child)
    {
        AtkObject* const icon = atk_object_ref_accessible_child(accessible, child);
        if (icon != nullptr && atk_object_get_role(icon) == ATK_ROLE_ICON)
        {
            const char* name = atk_object_get_name(icon);
            native.iconNames.emplace_back(name != nullptr ? name : "");
        }
        if (icon != nullptr)
        {
            g_object_unref(icon);
        }
    }
    return native;
}

void nameFieldForScreenReaders(wxTextCtrl* field, const wxString& label)
{
    GtkEntry* const entry = entryOf(field);
    if (entry == nullptr)
    {
        return;
    }
    if (AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(entry)))
    {
        atk_object_set_name(accessible, label.utf8_str());
    }
}
