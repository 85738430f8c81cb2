#pragma once

#include <filesystem>
#include <string>

// A path inside the source tree, e.g. "data/samples/gameInProgress.save".
std::filesystem::path sourcePath(const std::string& relative);

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};
