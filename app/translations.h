#pragma once

#include <string>
#include <vector>

// Makes the window texts follow the user's language: the C library's locale
// from the environment, the toolkit's own catalog for its stock dialogs and
// buttons, and the editor's catalog, looked for in `folders` (see
// catalogFolders) before the toolkit's own places. Numbers keep reading and
// printing the C way, and the log lines are never translated, whatever the
// language. Without a catalog for the language every text stays English.
void startTranslations(const std::vector<std::string>& folders);

// The folders startTranslations is given when the editor starts: found
// from the running program, then the installed folder.
std::vector<std::string> editorCatalogFolders();
