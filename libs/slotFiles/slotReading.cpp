#include "slotFiles/slotReading.h"

#include "gameSave/gameLoading.h"
#include "gameSave/slotFormat.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace
{
// Nothing by that name, or a file where a folder should be.
bool missingError(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

[[noreturn]] void refuseType(const std::filesystem::path& file, mode_t mode)
{
    const mode_t type = mode & S_IFMT;
    throw SlotReadError(SlotReadError::Kind::NotRegularFile, file, notRegularReason(type),
                        S_ISDIR(type) ? EISDIR : 0, type);
}
} // namespace

std::string notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
    {
        return "is a directory";
    }
    const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                                        : "a special file";
    return std::string("is ") + kind + ", not a regular file";
}

FileDescriptor openRegularFile(const std::filesystem::path& file, struct stat& opened)
{
    // A look first refuses what is not a regular file without opening it:
    // opening a device can act on it, and no open reaches a socket. It is
    // also the one check that the file is there. The open does not wait
    // either (a FIFO swapped in meanwhile would wait for a writer), and the
    // type is checked again on the open descriptor, which is the file that
    // gets read, whatever the name points to by then.
    struct stat seen = {};
    if (::stat(file.c_str(), &seen) != 0)
    {
        const int error = errno;
        SlotReadError failure(missingError(error) ? SlotReadError::Kind::Missing
                                                  : SlotReadError::Kind::CannotOpen,
                              file, "cannot open: " + errnoText(error), error);
        if (!missingError(error))
        {
            failure.setLookupFailed();
        }
        throw failure;
    }
    if (!S_ISREG(seen.st_mode))
    {
        refuseType(file, seen.st_mode);
    }
    FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!descriptor.valid())
    {
        // A file removed right after the look is missing all the same.
        const int error = errno;
        throw SlotReadError(missingError(error) ? SlotReadError::Kind::Missing
                                                : SlotReadError::Kind::CannotOpen,
                            file, "cannot open: " + errnoText(error), error);
    }
    if (::fstat(descriptor.get(), &opened) != 0)
    {
        const int error = errno;
        throw SlotReadError(SlotReadError::Kind::CannotOpen, file,
                            "cannot open: " + errnoText(error), error);
    }
    if (!S_ISREG(opened.st_mode))
    {
        refuseType(file, opened.st_mode);
    }
    // A regular file's reads never wait: the non-blocking flag changes nothing
    // for the reads to come.
    return descriptor;
}

SlotFile readSlotFile(const std::filesystem::path& file)
{
    struct stat opened = {};
    const FileDescriptor descriptor = openRegularFile(file, opened);

    // One byte past the largest slot is enough to tell that data follows the
    // checksum: a huge file is not read whole to be refused.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(
        std::min<off_t>(opened.st_size, off_t{slotFormat::MaxSlotBytes} + 1)));
    const int failure = readBounded(descriptor.get(), slotFormat::MaxSlotBytes, bytes);
    if (failure != 0)
    {
        throw SlotReadError(SlotReadError::Kind::CannotRead, file,
                            gameLoading::readFailureText(bytes.size(), errnoText(failure)),
                            failure);
    }

    SlotFile slot;
    try
    {
        gameLoading::readDataFromBytes(bytes, slot.record);
    }
    catch (const std::runtime_error& error)
    {
        SlotReadError refusal(SlotReadError::Kind::NotASlot, file, error.what());
        const FileIdentity refused = identityOf(opened, bytes);
        refusal.setRefused(refused, std::move(bytes));
        throw refusal;
    }
    slot.identity = identityOf(opened, bytes);
    slot.bytes = std::move(bytes);
    return slot;
}
