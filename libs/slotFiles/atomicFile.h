#pragma once

#include "support/temporaryFile.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// A temporary file beside `target`, in the same folder so that a rename can
// replace the target in one step. Until commit() succeeds, the target is left
// alone and destroying this object removes the temporary file.
//
// Its name is "." + the target's name + TemporaryMarker + six random
// characters. The marker is the editor's own, so that a leftover of a killed
// save is told apart from any file of the user's (removeStaleTemporaries).
// The file is only ever reached through the descriptor it was created with,
// never opened again by name.
class AtomicFile
{
public:
    static constexpr const char* TemporaryMarker = ".velmorra-tmp.";

    // Throws SaveOpenError when the temporary file cannot be created.
    explicit AtomicFile(const std::filesystem::path& target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::filesystem::path& path() const { return temporary.path(); }
    int descriptor() const { return temporary.descriptor(); }

    // Appends `bytes`. Throws SaveWriteError with the system's reason.
    void write(const std::string& bytes);

    // Flushes the temporary file to disk, gives it the owner and group of
    // `former` (the file it replaces, or null for a new file) where this
    // process may and `mode` without its special bits as permission bits,
    // renames it over the target and flushes the folder. Returns a sentence
    // for each thing of the former file that could not be kept. Throws
    // SaveWriteError.
    std::vector<std::string> commit(mode_t mode, const struct stat* former);

    // Closes the file and leaves it in place, for a copy that must outlive a
    // failure (see writeInPlace).
    void keep();

private:
    std::filesystem::path target;
    TemporaryFile temporary;
};

// A leftover older than this is certainly no save still at work.
constexpr int StaleTemporaryMinutes = 10;

// Removes the temporary files that earlier, interrupted saves of `target` left
// in its folder: only files named by AtomicFile for this target, plain files
// with one name, owned by this user and untouched for StaleTemporaryMinutes.
// Best effort: what cannot be removed is tried again next time.
void removeStaleTemporaries(const std::filesystem::path& target);
