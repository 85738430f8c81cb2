/*
 * Builds FileIdentity values from stat results and the bytes read, and uses them in KnownSlotFile
 * to tell whether the file last loaded or saved still holds those bytes. placeOf fills place,
 * time, mode and group and seeds the checksum; identifyFile then folds the bytes in, while
 * lookUpFile stops at the stat. diskStateOf compares content alone, and judge and lookOnDisk apply
 * it to the remembered identity. Until remember is called, known() is false and every look reports
 * Unchanged.
 */
#include "slotFiles/fileIdentity.h"

#include "gameSave/slotFormat.h"
#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::uint64_t FnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t FnvPrime = 1099511628211ULL;
constexpr std::int64_t NanosecondsPerSecond = 1000000000;

// One FNV-1a step per byte: xor in the byte, then multiply by the prime, wrapping modulo 2^64.
// Passing a previous result back in continues the same hash, which lets identifyFile hash a file
// chunk by chunk. The unsigned char cast keeps bytes above 0x7F from sign-extending into the upper
// bits.
std::uint64_t addToChecksum(std::uint64_t checksum, const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        checksum ^= static_cast<unsigned char>(bytes[i]);
        checksum *= FnvPrime;
    }
    return checksum;
}

// The place and time of `status`; the size and checksum are the caller's.
FileIdentity placeOf(const struct stat& status)
{
    FileIdentity identity;
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modifiedNanoseconds =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * NanosecondsPerSecond +
        status.st_mtim.tv_nsec;
    // Seeded with the offset basis so that identifyFile can fold bytes straight in; a caller that
    // reads nothing leaves it at this seed.
    identity.checksum = FnvOffset;
    identity.mode = static_cast<std::uint32_t>(status.st_mode);
    identity.group = static_cast<std::uint32_t>(status.st_gid);
    return identity;
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file, int error)
{
    throw std::runtime_error("couldn't " + what + " '" + file.string() + "': " + errnoText(error));
}
} // namespace

bool FileIdentity::sameMetadata(const FileIdentity& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modifiedNanoseconds == other.modifiedNanoseconds;
}

bool FileIdentity::sameContent(const FileIdentity& other) const
{
    return exists == other.exists && size == other.size && checksum == other.checksum;
}

std::uint64_t checksumOf(const std::string& bytes)
{
    return addToChecksum(FnvOffset, bytes.data(), bytes.size());
}

FileIdentity identityOf(const struct stat& status, const std::string& bytes)
{
    FileIdentity identity = placeOf(status);
    identity.size = bytes.size();
    identity.checksum = checksumOf(bytes);
    return identity;
}

FileIdentity lookUpFile(const std::filesystem::path& file)
{
    struct stat status;
    if (::stat(file.c_str(), &status) != 0)
    {
        return FileIdentity();
    }
    return placeOf(status);
}

FileIdentity identifyFile(const std::filesystem::path& file)
{
    // Non-blocking, so that a FIFO put in the slot's place cannot hang the window.
    const FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.valid())
    {
        // Only a missing file, or a missing folder on the way to it, counts as absent; any other
        // failure, such as a permission error, throws.
        if (errno == ENOENT || errno == ENOTDIR)
        {
            return FileIdentity();
        }
        fail("open", file, errno);
    }
    struct stat status;
    if (::fstat(descriptor.get(), &status) != 0)
    {
        fail("look up", file, errno);
    }
    FileIdentity identity = placeOf(status);
    // Files that are not regular (a FIFO, a device, a folder) are not read: their checksum stays
    // at the seed and their size is what fstat gave.
    if (S_ISREG(status.st_mode))
    {
        // As the slot reader does, one byte past the largest slot at most: a
        // huge file in the slot's place is told apart from any slot without
        // being read to its end.
        constexpr std::uint64_t Bound = std::uint64_t{slotFormat::MaxSlotBytes} + 1;
        std::uint64_t total = 0;
        const int error = readToEnd(descriptor.get(),
                                    [&](const char* data, std::size_t size)
                                    {
                                        // Takes no more than what is left below Bound, and
                                        // returning false once total reaches it stops the read:
                                        // with 10 bytes left and a 4096-byte chunk, 10 are hashed
                                        // and reading ends.
                                        const std::size_t taken = static_cast<std::size_t>(
                                            std::min<std::uint64_t>(size, Bound - total));
                                        identity.checksum =
                                            addToChecksum(identity.checksum, data, taken);
                                        total += taken;
                                        return total < Bound;
                                    });
        if (error != 0)
        {
            fail("read", file, error);
        }
        // What was read, should the file grow or shrink while being read.
        identity.size = total;
    }
    return identity;
}

void KnownSlotFile::remember(const std::filesystem::path& file, const std::string& slotBytes)
{
    FileIdentity identity;
    try
    {
        identity = identifyFile(file);
    }
    catch (const std::runtime_error&)
    {
        // Stored as missing, so diskStateOf later finds any file there Changed, since exists
        // differs.
        identity = FileIdentity();
    }
    remember(file, slotBytes, identity);
}

void KnownSlotFile::remember(const std::filesystem::path& file, const std::string& slotBytes,
                             const FileIdentity& identity)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // Stored absolute, so that a later change of the working folder does not change which file is
    // meant; the path as given is kept when that fails.
    filePath = error ? file : absolute;
    rememberedSlot = slotBytes;
    fileIdentity = identity;
}

bool KnownSlotFile::isFile(const std::filesystem::path& file) const
{
    if (!known())
    {
        return false;
    }
    std::error_code error;
    // equivalent needs both files to exist; when it fails or says no, normalized absolute paths
    // are compared, which still matches a file that is now missing.
    if (std::filesystem::equivalent(file, filePath, error))
    {
        return true;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return !error && absolute.lexically_normal() == filePath.lexically_normal();
}

DiskState diskStateOf(const FileIdentity& known, const FileIdentity& now)
{
    if (!now.exists)
    {
        return DiskState::Gone;
    }
    return now.sameContent(known) ? DiskState::Unchanged : DiskState::Changed;
}

DiskState KnownSlotFile::judge(const FileIdentity& now)
{
    if (!known())
    {
        return DiskState::Unchanged;
    }
    const DiskState state = diskStateOf(fileIdentity, now);
    if (state == DiskState::Unchanged)
    {
        // Only when Unchanged is the new place and time taken, so that later metadata moves are
        // compared against it; Changed and Gone keep the old identity, and the change goes on
        // being reported.
        fileIdentity = now;
    }
    return state;
}

DiskLook KnownSlotFile::lookOnDisk()
{
    if (!known())
    {
        return {DiskState::Unchanged, FileIdentity()};
    }
    // The bytes are read every time: matching metadata proves nothing, since
    // a program can rewrite a file in place and put its time back, or do it
    // within one tick of a coarse file system clock.
    DiskLook look;
    look.identity = identifyFile(filePath);
    look.state = judge(look.identity);
    return look;
}
