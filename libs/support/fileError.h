#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

// A file that could not be used: the one shape of a file failure thrown by
// the libraries. It tells what went wrong (its kind), with which file (its
// path, empty where the message names several or none) and the errno behind
// it (0 when the reason is not the system's). what() is the full message.
// The libraries' own error classes (SlotReadError, SaveOpenError,
// SaveWriteError, BackupError) are kinds of it, so that a program can map
// every file failure in one place.
class FileError : public std::runtime_error
{
public:
    enum class Kind
    {
        // Nothing by that name (or a file where a folder should be).
        Missing,
        // A folder, FIFO, socket or device where a regular file is wanted.
        NotRegularFile,
        // The file could not be opened or created.
        CannotOpen,
        // The system failed a read.
        CannotRead,
        // Writing the file or putting it in place failed.
        CannotWrite,
        // The bytes were read but are not a valid slot.
        NotASlot,
        // Keeping, finding or listing a slot's backups failed.
        CannotBackUp,
    };

    FileError(Kind kind, std::filesystem::path path, int error, const std::string& message)
        : std::runtime_error(message), failure(kind), file(std::move(path)), errorNumber(error)
    {
    }

    Kind kind() const { return failure; }
    const std::filesystem::path& path() const { return file; }
    int error() const { return errorNumber; }

private:
    Kind failure;
    std::filesystem::path file;
    int errorNumber;
};
