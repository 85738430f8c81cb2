#pragma once

#include <wx/string.h>

// Finds (and creates when missing) the per-user preference folder of a game,
// as prefPath::locateFolder locates it (preferenceFolder.h), with the path in
// the toolkit's strings. Folders it creates are owner-only.
// The search happens in the constructor; it never throws for an ordinary
// failure, which shows in the bool conversion and in getError().
class wxPrefPathFinder
{
public:
    // `maxNameLength` is the longest maker or game name accepted, in bytes of
    // its narrow form (the editor passes 64).
    wxPrefPathFinder(const wxString& maker, const wxString& game, int maxNameLength);
    wxPrefPathFinder(const wxPrefPathFinder&) = delete;
    wxPrefPathFinder& operator=(const wxPrefPathFinder&) = delete;

    explicit operator bool() const { return found; }
    // The folder, ending with "/"; empty when not found.
    const wxString& getPath() const { return path; }
    // Why the folder was not found; empty when it was.
    const wxString& getError() const { return error; }

private:
    wxString path;
    wxString error;
    bool found = false;
};
