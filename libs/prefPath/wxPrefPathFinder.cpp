#include "prefPath/wxPrefPathFinder.h"

#include "prefPath/preferenceFolder.h"
#include "support/wideNarrow.h"

#include <string>

namespace
{
// Error texts may quote a path that the current locale cannot convert; they
// must still say something, so such bytes are shown as '?'.
wxString readable(const std::string& narrow)
{
    const wxString wide = toWide(narrow);
    if (!wide.empty() || narrow.empty())
    {
        return wide;
    }
    std::string ascii = narrow;
    for (char& character : ascii)
    {
        if (static_cast<unsigned char>(character) > 127)
        {
            character = '?';
        }
    }
    return wxString::FromAscii(ascii.c_str());
}

// Checks one name and turns it into its narrow form, into `narrow`; returns
// the reason it cannot be used, or an empty string.
std::string checkName(const wxString& name, const std::string& role, int maxNameLength,
                      std::string& narrow)
{
    if (name.empty())
    {
        return prefPath::nameProblem(std::string(), role, maxNameLength);
    }
    narrow = toNarrow(name);
    if (narrow.empty())
    {
        return "the " + role + " cannot be converted to the current character set";
    }
    return prefPath::nameProblem(narrow, role, maxNameLength);
}
} // namespace

wxPrefPathFinder::wxPrefPathFinder(const wxString& maker, const wxString& game, int maxNameLength)
{
    std::string makerName;
    std::string gameName;
    std::string reason = checkName(maker, "maker's name", maxNameLength, makerName);
    if (reason.empty())
    {
        reason = checkName(game, "game's name", maxNameLength, gameName);
    }
    prefPath::FolderSearch search;
    if (reason.empty())
    {
        search = prefPath::locateFolder(makerName, gameName, maxNameLength);
        reason = search.error;
    }
    const std::string& folder = search.folder;
    // Checked before creating anything: a folder the toolkit's strings cannot
    // name is of no use to the editor.
    wxString widePath;
    if (reason.empty())
    {
        widePath = toWide(folder + "/");
        if (widePath.empty())
        {
            reason = "the folder '" + folder + "' cannot be converted to the current character set";
        }
    }
    if (reason.empty())
    {
        reason = prefPath::createOwnerOnlyFolders(folder);
    }

    if (!reason.empty())
    {
        error = readable(reason);
        return;
    }
    path = widePath;
    found = true;
}
