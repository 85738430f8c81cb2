#pragma once

#include <wx/string.h>

class wxPrefPathFinder;

constexpr const char* GameSavesDirectory = "gameSaves";

// The saves folder: the preference folder followed by "gameSaves/".
wxString getGameSavesPath(const wxPrefPathFinder& finder);
