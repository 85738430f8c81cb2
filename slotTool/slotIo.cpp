#include "slotTool/slotIo.h"

#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "gameSave/gameSlotData.h"
#include "gameSave/slotFormat.h"
#include "slotFiles/atomicFile.h"
#include "slotFiles/backedUpWriting.h"
#include "slotFiles/saveErrors.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotFileWriting.h"
#include "slotFiles/slotReading.h"
#include "slotTool/toolErrors.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace slotIo
{
namespace
{
std::string systemReason()
{
    return errnoText(errno);
}

// Writes `text` into the FIFO or character device `path` (of type `mode`) as
// a stream, as a shell's redirection does: a FIFO's open waits for a reader
// there too; a device's does not (a serial line would wait for its carrier).
// Whatever else the name holds once open is left as it is.
void writeIntoStream(const std::string& path, mode_t mode, const std::string& text)
{
    const int wait = S_ISFIFO(mode) ? 0 : O_NONBLOCK;
    FileDescriptor out(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | wait));
    struct stat opened = {};
    if (!out.valid() || ::fstat(out.get(), &opened) != 0)
    {
        throw FileAccessError("cannot open " + quoted(path) + ": " + systemReason());
    }
    if (!S_ISFIFO(opened.st_mode) && !S_ISCHR(opened.st_mode))
    {
        throw FileAccessError(quoted(path) +
                              " was replaced while it was being opened; nothing was written");
    }
    const int flags = ::fcntl(out.get(), F_GETFL);
    int failure = (flags < 0 || ::fcntl(out.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
                      ? errno
                      : writeAll(out.get(), text);
    const int closeFailure = out.close();
    if (failure == 0)
    {
        failure = closeFailure;
    }
    if (failure != 0)
    {
        throw FileAccessError("cannot write to " + quoted(path) + ": " + errnoText(failure));
    }
}

// Decodes the bytes of a slot read whole from the standard input.
void decodeSlotBytes(const std::string& bytes, GameSlotData& slot)
{
    try
    {
        gameLoading::readDataFromBytes(bytes, slot);
    }
    catch (const std::runtime_error& error)
    {
        throw SlotReadError(SlotReadError::Kind::NotASlot, "-", error.what());
    }
}
} // namespace

void readSlotFromStandardInput(GameSlotData& slot)
{
    if (::isatty(STDIN_FILENO) != 0)
    {
        throw UsageError("the standard input is a terminal; give the slot through a pipe or a "
                         "redirection ('-' reads it from there)");
    }
    // One byte more than the largest slot tells a longer input from a slot.
    std::string bytes;
    const int failure = readBounded(STDIN_FILENO, slotFormat::MaxSlotBytes, bytes);
    if (failure != 0)
    {
        throw SlotReadError(SlotReadError::Kind::CannotRead, "-",
                            "cannot read: " + errnoText(failure), failure);
    }
    if (bytes.size() > slotFormat::MaxSlotBytes)
    {
        throw SlotReadError(SlotReadError::Kind::NotASlot, "-",
                            "longer than the largest slot (" +
                                std::to_string(slotFormat::MaxSlotBytes) + " bytes)");
    }
    decodeSlotBytes(bytes, slot);
}

void writeSlotToStandardOutput(const GameSlotData& slot)
{
    if (::isatty(STDOUT_FILENO) != 0)
    {
        throw UsageError("the standard output is a terminal; a slot is binary data: redirect it "
                         "to a file or a pipe");
    }
    std::cout.flush();
    const int failure = writeAll(STDOUT_FILENO, gameSaving::encodeSlot(slot));
    if (failure != 0)
    {
        throw FileAccessError("cannot write to the standard output: " + errnoText(failure));
    }
}

void readSlot(const std::filesystem::path& path, GameSlotData& slot)
{
    slot = readSlotFile(path).record;
}

std::filesystem::path writeSlot(const GameSlotData& slot, const std::filesystem::path& target,
                                const SlotBackups& backups, BackupSource source,
                                std::vector<std::string>& notes)
{
    try
    {
        SlotWriteReport report;
        std::filesystem::path backup =
            writeSlotFileWithBackup(slot, target, backups, source, &report);
        notes.insert(notes.end(), report.notes.begin(), report.notes.end());
        return backup;
    }
    catch (const BackupError& error)
    {
        // The save stops before its first write when the former file cannot
        // be kept: the message says so.
        throw BackupError(std::string(error.what()) + "; nothing was written", error.path(),
                          error.error());
    }
}

std::string readText(const std::string& path, std::size_t maxBytes)
{
    std::string text;
    if (path == "-")
    {
        // The descriptor itself: the standard stream would take a read error
        // for the end of the input.
        const int failure = readBounded(STDIN_FILENO, maxBytes, text);
        if (failure != 0)
        {
            throw FileAccessError("cannot read the standard input: " + errnoText(failure));
        }
    }
    else
    {
        FileDescriptor file;
        try
        {
            struct stat opened = {};
            file = openRegularFile(path, opened);
        }
        catch (const SlotReadError& error)
        {
            const bool stream = error.kind() == SlotReadError::Kind::NotRegularFile;
            throw FileAccessError(quoted(path) + ": " + error.what() +
                                  (stream ? " (a stream is read as '-', the standard input)" : ""));
        }
        const int failure = readBounded(file.get(), maxBytes, text);
        if (failure != 0)
        {
            throw FileAccessError("cannot read " + quoted(path) + ": " + errnoText(failure));
        }
    }
    if (text.size() > maxBytes)
    {
        throw FileAccessError((path == "-" ? std::string("the standard input") : quoted(path)) +
                              " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    return text;
}

void writeText(const std::string& path, const std::string& text)
{
    if (path == "-")
    {
        std::cout << text;
        std::cout.flush();
        if (!std::cout)
        {
            throw FileAccessError("cannot write to the standard output: " + systemReason());
        }
        return;
    }
    // A FIFO or a character device (/dev/null, a terminal) takes the text as a
    // stream; replacing it would put a plain file in its place. Other files
    // that are not regular files are refused. The look follows links.
    struct stat seen = {};
    if (::stat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode))
    {
        if (S_ISFIFO(seen.st_mode) || S_ISCHR(seen.st_mode))
        {
            writeIntoStream(path, seen.st_mode, text);
            return;
        }
        throw FileAccessError(quoted(path) + " " + notRegularReason(seen.st_mode) +
                              "; JSON is written to a regular file, a FIFO or a character device");
    }
    // A link stays a link: the file it names gets the new content.
    std::filesystem::path target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
    {
        target = std::filesystem::weakly_canonical(target, error);
        if (error)
        {
            throw FileAccessError("cannot follow the link " + quoted(path) + ": " +
                                  errorCodeText(error));
        }
    }
    // A replaced file keeps its permission bits and, where allowed, its
    // owner; a new one gets what the umask allows.
    struct stat former = {};
    const bool replacing = ::stat(target.c_str(), &former) == 0;
    mode_t mode = former.st_mode & 07777;
    if (!replacing)
    {
        mode = 0666 & ~currentUmask();
    }
    AtomicFile file(target);
    file.write(text);
    file.commit(mode, replacing ? &former : nullptr);
}
} // namespace slotIo
