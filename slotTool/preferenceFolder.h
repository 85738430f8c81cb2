#pragma once

#include <filesystem>

// The editor's preference folder, found as the editor finds it:
// $XDG_DATA_HOME/Quillstead/Velmorra when XDG_DATA_HOME is an absolute path,
// otherwise $HOME/.local/share/Quillstead/Velmorra. Nothing is created.
// Throws FileAccessError when neither variable gives an absolute path.
std::filesystem::path preferenceFolder();
