#pragma once

#include <filesystem>
#include <sys/types.h>

// A temporary file beside `target`, in the same folder so that a rename can
// replace the target in one step. Until commit() succeeds, the target is left
// alone and destroying this object removes the temporary file.
//
// Its name is "." + the target's name + "." + six random characters, so that
// leftovers of a killed process can be recognised (removeStaleTemporaries).
class AtomicFile
{
public:
    // Throws SaveOpenError when the temporary file cannot be created.
    explicit AtomicFile(const std::filesystem::path& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Where to write the new content.
    const std::filesystem::path& path() const { return temporaryPath; }

    // Flushes the temporary file to disk, gives it `mode` as permission bits,
    // renames it over the target and flushes the folder. Throws SaveWriteError.
    void commit(mode_t mode);

private:
    std::filesystem::path target;
    std::filesystem::path temporaryPath;
    int descriptor = -1;
    bool committed = false;
};

// Removes the temporary files that earlier, interrupted saves of `target` left
// in its folder. Best effort: what cannot be removed is tried again next time.
void removeStaleTemporaries(const std::filesystem::path& target);
