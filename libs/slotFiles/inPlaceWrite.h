#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

// Writes `bytes` into the existing slot file `file` itself instead of
// replacing it, for a file with other names (hard links): a replacement would
// leave the other names on the old slot. Every name sees the new content, and
// the file keeps its owner, group and permission bits (less its set-id bits).
//
// `former` is the file's status as the save found it; the file must still be
// that one. Before the first byte changes, a copy of the former content goes
// to a temporary file beside it; a write that fails midway puts that content
// back, and only if that fails too is the copy kept (its name is in the
// error). `beforeReplace`, when set, runs once the copy is made, right before
// the file is written.
//
// Returns the sentences the user must read: that the file was written in
// place, and which special bits were dropped. Throws SaveOpenError when the
// file cannot be opened for writing or the copy cannot be made (nothing
// changed), SaveWriteError when the write fails.
std::vector<std::string> writeInPlace(const std::filesystem::path& file, const struct stat& former,
                                      const std::string& bytes,
                                      const std::function<void()>& beforeReplace);
