#pragma once

#include <wx/string.h>

#include <vector>

class wxMenuBar;

// The labels of one group (a menu's items, or the menu bar's titles), each
// with a mnemonic, in the toolkit's form ("&Load game save"). A label that
// has one keeps it; the others, in order, take the first letter of one of
// their words that no label of the group has taken, else any letter or
// digit not taken; one with nothing left keeps none. A shortcut after a tab
// stays as it is.
std::vector<wxString> withMnemonics(const std::vector<wxString>& labels);

// Every title of `bar` and every item of its menus and submenus gets the
// mnemonic withMnemonics gives it, on the desktop's own menu widgets: the
// toolkit's labels (GetMenuLabel, GetItemLabel) stay as they were made, so
// the fixed labels read the same. Called once the menus hold their items.
void giveMnemonics(wxMenuBar* bar);

// `label` in the toolkit's form ("&Compare", "&&" for a plain '&') as GTK
// writes it ("_Compare", "__" for a plain '_').
wxString gtkMnemonicLabel(const wxString& label);

// The letter `label` (the toolkit's form) has as its mnemonic, in lower
// case; 0 for none.
wxUniChar mnemonicOf(const wxString& label);
