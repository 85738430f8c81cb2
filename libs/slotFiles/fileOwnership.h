#pragma once

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

// A save replaces the slot file by a new one, which starts out belonging to
// whoever saves. These put back who may use the slot.

// Gives the new file open as `descriptor` the owner and group of the file it
// replaces, `former`, as far as this process may: root keeps both, another
// user keeps the group when a member of it. Returns one sentence, naming
// `file`, for each of the two that could not be kept (nothing when both were).
// Throws SaveWriteError when the new file cannot be looked at.
std::vector<std::string> keepOwnership(int descriptor, const struct stat& former,
                                       const std::filesystem::path& file);

// The permission bits a saved file may carry over from `mode`: never the
// set-user-id, set-group-id or sticky bits, which on a file rewritten by
// someone else (root above all) would hand that person's rights to the slot.
mode_t permissionsToKeep(mode_t mode);

// The sentence telling that the special bits of `mode` were dropped from
// `file`; empty when `mode` had none.
std::string droppedBitsNote(mode_t mode, const std::filesystem::path& file);
