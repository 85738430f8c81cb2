#include "benchSupport.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <stdlib.h>

std::filesystem::path sourcePath(const std::string& relative)
{
    return std::filesystem::path(SAVES_EDITOR_SOURCE_DIR) / relative;
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "slotBench.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from '" + pattern +
                                 "': " + std::strerror(errno));
    folder = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
