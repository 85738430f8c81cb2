#pragma once

#include "support/fileDescriptor.h"

#include <chrono>
#include <filesystem>
#include <string>

// A new file in `folder` under a name no one else uses: `prefix` and six
// random letters or digits. It is created exclusively and owner-only, so
// nobody else's file is ever opened or truncated, and it is only reached
// through the descriptor it was created with. Until keep(), destroying this
// object removes it. The prefix is the programs' own, so that what a killed
// process left is told apart from any file of the user's (removeLeftovers).
class TemporaryFile
{
public:
    static constexpr std::size_t RandomLength = 6;

    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Makes the file. Returns 0, or the errno of the failure (then there is
    // no file).
    int create(const std::filesystem::path& folder, const std::string& prefix);

    const std::filesystem::path& path() const { return filePath; }
    int descriptor() const { return file.get(); }
    // Closes the descriptor and reports its error, as FileDescriptor::close;
    // the file keeps its name until this object goes.
    int close() { return file.close(); }
    // Closes the file and leaves it under its name: it was renamed into its
    // place, or it must outlive a failure.
    void keep();

private:
    std::filesystem::path filePath;
    FileDescriptor file;
    bool kept = false;
};

// Whether `name` is one that TemporaryFile gives for `prefix`.
bool isTemporaryName(const std::string& name, const std::string& prefix);

// Removes from `folder` what killed processes left under the names of
// TemporaryFile for `prefix`: plain files with one name, owned by this user
// and untouched for `age`, so certainly nobody's work in progress. With a
// `folderRecord`, a folder of such a name (one that mkdtemp made) goes too,
// when it holds that one file at most. Best effort: what cannot be listed or
// removed harms nothing but space and is tried again next time.
void removeLeftovers(const std::filesystem::path& folder, const std::string& prefix,
                     std::chrono::seconds age, const char* folderRecord = nullptr);
