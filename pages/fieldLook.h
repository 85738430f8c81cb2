#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>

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

// What a field's tooltip and its accessible description say about `verdict`:
// for a field that cannot be read, the plain words first and the checker's
// reason (as checking the fields logs it) on the next line; for a warning or
// a note, its words; empty for a fine field without a note.
wxString verdictWords(const FieldVerdict& verdict);

// Shows `verdict` on `field`: the mark colour as its background (the theme's
// own for a fine field), the verdict's words as its tooltip, and its icon and
// accessible state and description (pages/fieldAccessibility.h). Touches only
// what differs from what the field already shows, and never its text, its
// insertion point or its selection.
void showVerdict(wxTextCtrl* field, const FieldVerdict& verdict);

// Shows whether `field` holds an edit not yet in the slot: its text in bold,
// which reads in any theme and leaves the colours to the verdict. `bold` is
// what the field shows now, as its page keeps it: the font is read and set
// only when that changes, and `bold` follows.
void showEdited(wxTextCtrl* field, bool edited, bool& bold);

// How many times a field was given a new look (background or weight) since the
// program started; the toolkit restyles the field each time, tens of
// microseconds. Tests and benchmarks count what an operation restyles.
std::size_t fieldRestyleCount();
