#pragma once

#include <filesystem>
#include <string>

// A path inside the source tree, e.g. "data/samples/gameInProgress.save".
std::filesystem::path sourcePath(const std::string& relative);
