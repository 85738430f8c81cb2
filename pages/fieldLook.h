#pragma once

#include <wx/colour.h>

struct FieldVerdict;
class wxTextCtrl;

// The backgrounds that mark a field in error or with a warning, drawn from the
// desktop theme's own field colours so that they read in a light and in a dark
// theme alike.
struct FieldMarkColours
{
    wxColour error;
    wxColour warning;
};

FieldMarkColours themeFieldMarkColours();

// Shows `verdict` on `field`: the mark colour as its background (the theme's
// own for a fine field) and the verdict's text as its tooltip. Touches only
// what differs from what the field already shows, and never its text, its
// insertion point or its selection.
void showVerdict(wxTextCtrl* field, const FieldVerdict& verdict);

// Shows whether `field` holds an edit not yet in the slot: its text in bold,
// which reads in any theme and leaves the colours to the verdict.
void showEdited(wxTextCtrl* field, bool edited);
