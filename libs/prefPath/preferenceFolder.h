#pragma once

#include <string>

// The per-user preference folder of a game, without the toolkit:
// $XDG_DATA_HOME/<maker>/<game>, or <home>/.local/share/<maker>/<game> where
// XDG_DATA_HOME is unset or not absolute; <home> is $HOME when absolute, else
// the user database's entry (some services start programs without HOME).
// The editor (through wxPrefPathFinder) and velmorra-slot both search here,
// so that they always agree on the folder.
namespace prefPath
{
// The names the editor's folder is found under, and the longest name the
// editor accepts (in bytes).
constexpr const char* MakerName = "Quillstead";
constexpr const char* GameName = "Velmorra";
constexpr int MaxNameLength = 64;
// The game's own slot files lie in this folder of the preference folder.
constexpr const char* GameSavesFolderName = "gameSaves";

// What a search gives: the folder (no trailing '/'), or why there is none.
struct FolderSearch
{
    std::string folder;
    std::string error; // empty when the folder was found

    explicit operator bool() const { return error.empty(); }
};

// Why `name` cannot be a level of the folder, or an empty string. `role`
// ("maker's name", "game's name") starts the reason; `maxNameLength` bounds
// its length in bytes.
std::string nameProblem(const std::string& name, const std::string& role, int maxNameLength);

// Checks both names and locates the folder; creates nothing.
FolderSearch locateFolder(const std::string& maker, const std::string& game, int maxNameLength);

// Creates every missing level of `folder` (an absolute path) owner-only
// (0700, whatever the umask); levels that exist are left as they are.
// Returns why it could not, or an empty string.
std::string createOwnerOnlyFolders(const std::string& folder);
} // namespace prefPath
