#pragma once

#include "gameSave/gameSlotData.h"
#include "slotFiles/fileIdentity.h"
#include "support/fileDescriptor.h"
#include "support/fileError.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

// A slot read from its file, and what that file was as it was read: the
// identity describes exactly the bytes the record was decoded from.
struct SlotFile
{
    GameSlotData record;
    FileIdentity identity;
    // The bytes the record was decoded from, the whole file.
    std::string bytes;
};

// Why a slot file could not be read. what() gives the reason without the
// path, which each caller puts in its own words; path() is the file.
class SlotReadError : public FileError
{
public:
    // Missing, NotRegularFile, CannotOpen (the open failed for another
    // reason: access, too many files), CannotRead, NotASlot (what() is the
    // format reader's reason).
    using Kind = FileError::Kind;

    SlotReadError(Kind kind, const std::filesystem::path& file, const std::string& reason,
                  int error = 0, mode_t fileType = 0)
        : FileError(kind, file, error, reason), type(fileType)
    {
    }
    // error(): the errno behind Missing, CannotOpen and CannotRead; EISDIR
    // for a folder.
    // The file type (S_IFDIR, S_IFIFO...) of a file that is not a regular file.
    mode_t fileType() const { return type; }
    // Whether the name could not even be looked up: a CannotOpen for a folder
    // on the way that may not be searched, a name too long, a loop of links.
    // Every other kind is an answer about the file itself.
    bool lookupFailed() const { return notLookedUp; }
    void setLookupFailed() { notLookedUp = true; }
    // For NotASlot, the identity of the bytes that were read and refused, and
    // those bytes (as far as a slot goes, and one byte more), so that a caller
    // watching the file need not read it a second time.
    const FileIdentity& refused() const { return refusedIdentity; }
    const std::string& refusedBytes() const { return refusedContent; }
    void setRefused(const FileIdentity& identity, std::string bytes)
    {
        refusedIdentity = identity;
        refusedContent = std::move(bytes);
    }

private:
    FileIdentity refusedIdentity;
    std::string refusedContent;
    mode_t type;
    bool notLookedUp = false;
};

// Reads the slot file `file`: only a regular file is read, and a FIFO, socket,
// folder or device is refused at once, without waiting on it. Throws
// SlotReadError.
SlotFile readSlotFile(const std::filesystem::path& file);

// Opens `file` for reading, provided it is a regular file, and puts the status
// of the open descriptor in `opened`. Refuses, like readSlotFile, what is not
// a regular file without waiting on it. Throws SlotReadError (Missing,
// NotRegularFile, CannotOpen). Whether the file is there is told by its one
// look at the name: a missing file is never opened.
FileDescriptor openRegularFile(const std::filesystem::path& file, struct stat& opened);

// Why a file of type `mode` is not read as a slot: "is a directory", "is a
// FIFO, not a regular file"...
std::string notRegularReason(mode_t mode);
