#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>

// What a file was when the editor last read or wrote it: where it lies on
// disk, its size, its modification time and a checksum of its bytes. Another
// program that rewrites the file changes it; rewriting identical bytes does
// not change the content. Plain C++: usable without the toolkit.
struct FileIdentity
{
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    // FNV-1a over the bytes; with the size, tells content apart.
    std::uint64_t checksum = 0;

    // Same place, size and time. Says nothing of the content: a file can be
    // rewritten in place with its time put back.
    bool sameMetadata(const FileIdentity& other) const;
    bool sameContent(const FileIdentity& other) const;
};

// The identity of `file` now, following links. A missing file gives
// exists == false. Like the slot reader, it reads at most one byte past the
// largest slot: the size and checksum of a larger file are those of that
// much of it, which no slot can equal. Throws std::runtime_error, naming the file, when it
// exists but cannot be read.
FileIdentity identifyFile(const std::filesystem::path& file);

// The place, size and time of `file` (following links) by a look alone,
// without opening it: the checksum is left out. exists is false when it
// cannot be looked up.
FileIdentity lookUpFile(const std::filesystem::path& file);

// The checksum identifyFile uses.
std::uint64_t checksumOf(const std::string& bytes);

// The identity of a file whose status is `status` and from which `bytes` were
// read, whole: the size is what was read, should the file have grown or
// shrunk meanwhile.
FileIdentity identityOf(const struct stat& status, const std::string& bytes);

// A file the editor read or wrote, and the slot it held then.
class KnownSlotFile
{
public:
    bool known() const { return !filePath.empty(); }
    const std::filesystem::path& path() const { return filePath; }
    const FileIdentity& identity() const { return fileIdentity; }

    // The editor has just loaded `file` into, or saved to it, a slot whose
    // bytes are `slotBytes`. A file that cannot be identified counts as
    // missing, so that any later file there counts as changed.
    void remember(const std::filesystem::path& file, const std::string& slotBytes);
    // The same with the identity of the very bytes that were loaded, so that
    // nothing written to the file since counts as what the editor read.
    void remember(const std::filesystem::path& file, const std::string& slotBytes,
                  const FileIdentity& identity);
    // Whether a slot whose bytes are `slotBytes` differs from the one remembered.
    bool slotDiffers(const std::string& slotBytes) const { return slotBytes != rememberedSlot; }
    // Remembers the slot alone (a fresh start, with no file).
    void rememberSlot(const std::string& slotBytes) { rememberedSlot = slotBytes; }

    // Whether `file` names the remembered file.
    bool isFile(const std::filesystem::path& file) const;
    // Whether the remembered file now holds other bytes than the editor read
    // or wrote; the checksum of its bytes decides, whatever its metadata. A
    // file now missing has nothing to lose and nothing to reload: it counts
    // as unchanged. When only the metadata moved (identical bytes rewritten),
    // the remembered identity is refreshed. Throws like identifyFile.
    bool changedOnDisk();
    // The same for `now`, the remembered file's identity as the caller has
    // just read it, so that one read serves both the caller and this check.
    bool differsFrom(const FileIdentity& now);

private:
    std::filesystem::path filePath;
    FileIdentity fileIdentity;
    std::string rememberedSlot;
};
