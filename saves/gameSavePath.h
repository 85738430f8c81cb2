#pragma once

#include "prefPath/preferenceFolder.h"

#include <wx/string.h>

class wxPrefPathFinder;

constexpr const char* GameSavesDirectory = prefPath::GameSavesFolderName;

// The saves folder: the preference folder followed by "gameSaves/".
wxString getGameSavesPath(const wxPrefPathFinder& finder);
