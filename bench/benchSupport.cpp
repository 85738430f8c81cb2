/*
 * Joins a path relative to the source tree onto the root named by SAVES_EDITOR_SOURCE_DIR.
 */
#include "benchSupport.h"

std::filesystem::path sourcePath(const std::string& relative)
{
    return std::filesystem::path(SAVES_EDITOR_SOURCE_DIR) / relative;
}
