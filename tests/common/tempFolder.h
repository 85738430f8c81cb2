#pragma once

#include <filesystem>
#include <string>

// A fresh folder under /tmp, removed with its content when the object goes.
// It is open to every user (0755) so that cases run as an unprivileged user
// can reach inside; folders a case made read-only are opened again first.
class TempFolder
{
public:
    // The folder's name starts with `prefix`, so that a leftover tells who made
    // it; it is made inside `base`.
    explicit TempFolder(const std::string& prefix = "savesEditorTest",
                        const std::filesystem::path& base = "/tmp");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    std::filesystem::path operator/(const std::string& name) const { return root / name; }
    // The same as a narrow string, for the interfaces that take one.
    std::string file(const std::string& name) const { return (root / name).string(); }

private:
    std::filesystem::path root;
};
