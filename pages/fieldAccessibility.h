#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

enum class FieldState;
class wxTextCtrl;

// Tells a field's verdict by more than its colour, on the native GTK entry:
// the theme's error or warning icon at the field's end, and for assistive
// technology the "invalid entry" state (an error only) and `description` as
// the accessible description. A fine field has no icon, is not invalid, and
// its description is `description` too (empty, or the note its tooltip
// shows). Only a change reaches GTK; a field that never left the fine state
// is not touched at all, so a freshly filled page costs nothing here.
void showFieldStateNatively(wxTextCtrl* field, FieldState state, const wxString& description);

// What the native entry exposes, read back through GTK and ATK as a screen
// reader would: the secondary icon's name (empty when none), whether the
// state set holds "invalid entry", the accessible description, the field's
// accessible name and the accessible names of its icons (what they mean).
struct NativeFieldState
{
    std::string iconName;
    bool invalidEntry = false;
    std::string description;
    std::string name;
    std::vector<std::string> iconNames;
};

NativeFieldState nativeFieldState(const wxTextCtrl* field);

// Gives the field `label` as its accessible name, which screen readers speak
// first, rather than leaving them to find it through the label's relation.
void nameFieldForScreenReaders(wxTextCtrl* field, const wxString& label);
