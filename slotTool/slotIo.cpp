#include "slotTool/slotIo.h"

#include "gameSave/gameLoading.h"
#include "saves/atomicFile.h"
#include "saves/backedUpWriting.h"
#include "saves/saveErrors.h"
#include "saves/slotBackups.h"
#include "saves/slotFileWriting.h"
#include "slotTool/toolErrors.h"
#include "support/quoting.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sys/stat.h>

namespace slotIo
{
namespace
{
std::string systemReason()
{
    return std::strerror(errno);
}

// Appends at most `maxBytes` + 1 bytes of `in` to `text`: one more than allowed
// is enough to know that the input is too large.
void readBounded(std::istream& in, std::string& text, std::size_t maxBytes)
{
    char chunk[65536];
    while (text.size() <= maxBytes && in.read(chunk, sizeof chunk).gcount() > 0)
    {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
}
} // namespace

void readSlot(const std::filesystem::path& path, GameSlotData& slot)
{
    std::ifstream in(path, std::ios::in);
    if (!in)
    {
        throw FileAccessError("cannot open: " + systemReason());
    }
    try
    {
        gameLoading::readDataFromFile(in, slot);
    }
    catch (const std::runtime_error& error)
    {
        // A folder opens like a file and then reads as an empty one; say what it is.
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored))
        {
            throw FileAccessError("is a directory");
        }
        throw SlotFormatError(error.what());
    }
}

std::filesystem::path writeSlot(const GameSlotData& slot, const std::filesystem::path& target,
                                const SlotBackups& backups, std::vector<std::string>& notes)
{
    try
    {
        SlotWriteReport report;
        std::filesystem::path backup = writeSlotFileWithBackup(slot, target, backups, &report);
        notes.insert(notes.end(), report.notes.begin(), report.notes.end());
        return backup;
    }
    catch (const BackupError& error)
    {
        throw FileAccessError(std::string(error.what()) + "; nothing was written");
    }
    catch (const SaveOpenError& error)
    {
        throw FileAccessError(error.what());
    }
    catch (const SaveWriteError& error)
    {
        throw FileAccessError(error.what());
    }
}

std::string readText(const std::string& path, std::size_t maxBytes)
{
    std::string text;
    if (path == "-")
    {
        readBounded(std::cin, text, maxBytes);
        if (std::cin.bad())
        {
            throw FileAccessError("cannot read the standard input: " + systemReason());
        }
    }
    else
    {
        std::ifstream in(path, std::ios::in | std::ios::binary);
        if (!in)
        {
            throw FileAccessError("cannot open " + quoted(path) + ": " + systemReason());
        }
        readBounded(in, text, maxBytes);
        if (in.bad())
        {
            throw FileAccessError("cannot read " + quoted(path) + ": " + systemReason());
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
    // A link stays a link: the file it names gets the new content.
    std::filesystem::path target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
    {
        target = std::filesystem::weakly_canonical(target, error);
        if (error)
        {
            throw FileAccessError("cannot follow the link " + quoted(path) + ": " +
                                  error.message());
        }
    }
    try
    {
        // A replaced file keeps its permission bits and, where allowed, its
        // owner; a new one gets what the umask allows.
        struct stat former = {};
        const bool replacing = ::stat(target.c_str(), &former) == 0;
        mode_t mode = former.st_mode & 07777;
        if (!replacing)
        {
            // umask() can only be read by setting it; this program has one thread.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        AtomicFile file(target);
        file.write(text);
        file.commit(mode, replacing ? &former : nullptr);
    }
    catch (const SaveOpenError& failure)
    {
        throw FileAccessError(failure.what());
    }
    catch (const SaveWriteError& failure)
    {
        throw FileAccessError(failure.what());
    }
}
} // namespace slotIo
