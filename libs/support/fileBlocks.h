#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <system_error>

// The small file operations that saving, backing up, identifying and reading
// slot files share, each written once. Plain C++ and POSIX, no toolkit. The
// ones that can fail return 0 or the errno of the failure: every caller words
// its own message around errnoText.

// What the system says of the errno `error`, for messages: always the
// English text, whatever the user's language, like every other message of
// the programs' libraries (the C library would translate strerror's text).
std::string errnoText(int error);

// The same for an error code of the standard library: errnoText for the
// system's codes, the category's own message for any other.
std::string errorCodeText(const std::error_code& error);

// The what() text of `error`, the system's part of it in English for an
// error that carries a system error code (a filesystem error, for one, has
// the translated text of its code in its what()).
std::string exceptionText(const std::exception& error);

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is
// closed, so that no file the program opens later takes one of their
// numbers and receives what is meant for the standard output or error.
// Called first thing by every program. Returns 0 or the errno of the failure.
int openClosedStandardDescriptors();

// The folder that holds `file`: its parent, or "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file);

// Writes all of `size` bytes to `descriptor` at its offset, retrying writes
// that a signal interrupted or that wrote only part. Returns 0 or the errno.
int writeAll(int descriptor, const char* data, std::size_t size);
int writeAll(int descriptor, const std::string& bytes);

// The same at `offset`, leaving the descriptor's offset where it is.
int writeAllAt(int descriptor, const char* data, std::size_t size, off_t offset);

// How flushing a folder's entries to disk went: `openError` when the folder
// could not be opened (then nothing was flushed), else `syncError` when it
// could not be flushed. A file system that cannot flush a folder at all
// (EINVAL, EROFS) counts as flushed: its entries are as durable as it makes them.
struct FolderSync
{
    int openError = 0;
    int syncError = 0;
    bool done() const { return openError == 0 && syncError == 0; }
};

// Makes the entries of `folder` (a file created, renamed or linked there)
// durable.
FolderSync syncFolder(const std::filesystem::path& folder);

// The process's umask. It can only be read by setting it, so it is set to 0
// and put straight back: the programs create files from one thread only, so
// nothing is created in between.
mode_t currentUmask();
