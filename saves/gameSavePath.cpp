#include "saves/gameSavePath.h"

#include "prefPath/wxPrefPathFinder.h"
#include "support/wideNarrow.h"

wxString getGameSavesPath(const wxPrefPathFinder& finder)
{
    // getPath() already ends with its separator, so nothing is inserted before the name.
    wxString path = finder.getPath();
    path += toWide(GameSavesDirectory);
    path += "/";
    return path;
}
