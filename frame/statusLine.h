#pragma once

#include <wx/stattext.h>
#include <wx/string.h>

#include <string>
#include <vector>

class wxWindow;

// The line under the log window that tells the outcome of the last command in
// plain words. It is a native label whose accessible role is "status bar", so
// a screen reader finds it; each new text is also announced, so a screen
// reader speaks it without the user going there.
class StatusLine : public wxStaticText
{
public:
    explicit StatusLine(wxWindow* parent);

    // Shows `words` and announces them; the same words again are announced
    // again (a second failed save is news too).
    void tell(const wxString& words);
    // How many times tell() ran (tests wait for it).
    unsigned told = 0;
};

// The name a screen reader gives `window`: set on the accessible object of its
// native widget (for a multi-line text, the text view inside its scrolled
// window; for a data view, its tree view).
void nameForScreenReaders(wxWindow* window, const wxString& name);

// From this call on, every question (a native message dialog) is named for
// screen readers by its title and described by its message, so that it is
// announced as "Unsaved changes", not by its kind.
void nameQuestionsForScreenReaders();

// What a screen reader reads of `window`'s native widget: its accessible name
// and role name ("status bar", "text", "table", ...).
struct AccessibleLook
{
    std::string name;
    std::string role;
};
AccessibleLook accessibleLookOf(wxWindow* window);

// Names for a status text: "Coins" or "Coins, Skill level".
wxString listOfNames(const std::vector<std::string>& names);
