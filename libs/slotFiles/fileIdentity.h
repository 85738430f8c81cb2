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
    // Its permission bits and group, which a copy of it is given; neither
    // tells files nor contents apart.
    std::uint32_t mode = 0;
    std::uint32_t group = 0;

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

// Where a file the editor read or wrote stands on disk now, against the
// bytes it read or wrote there.
enum class DiskState
{
    // The same bytes, wherever they lie now and whatever their time.
    Unchanged,
    // Other bytes: another program wrote the file.
    Changed,
    // Nothing there: the file was deleted or renamed away.
    Gone,
};

// The one decision about such a file: `known` is the identity of the bytes
// the editor read or wrote there (exists false when it could not tell them),
// `now` that of the file as it was just read. The content decides, never the
// metadata alone. Looks at nothing on disk.
DiskState diskStateOf(const FileIdentity& known, const FileIdentity& now);

// One look at a file the editor holds: what was found, and what it was.
struct DiskLook
{
    DiskState state = DiskState::Gone;
    // The file as it was read for this look (exists false when gone).
    FileIdentity identity;
};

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
    // Where the remembered file stands, as `now`, the identity the caller
    // has just read of it, shows: one read serves both the caller and the
    // decision. When only the metadata moved (identical bytes rewritten), the
    // remembered identity is refreshed. Unchanged when no file is known.
    DiskState judge(const FileIdentity& now);
    // One read of the remembered file (identifyFile), judged. Throws like
    // identifyFile; with no file known, finds it unchanged without a look.
    DiskLook lookOnDisk();
    // Whether the remembered file now holds other bytes than the editor read
    // or wrote. A file now missing has nothing to lose and nothing to reload:
    // it counts as unchanged. Throws like identifyFile.
    bool changedOnDisk() { return lookOnDisk().state == DiskState::Changed; }

private:
    std::filesystem::path filePath;
    FileIdentity fileIdentity;
    std::string rememberedSlot;
};
