/*
 * Tests readSlotFile. A good file gives its record and an identity of the bytes read; each path
 * that is no regular slot, or cannot be reached, fails at once with a SlotReadError whose kind,
 * text, errno and lookup flag are checked; and a file with no permission bits fails for an
 * unprivileged user. The fixture writes a changed record with the library before each test, and
 * the expected decoding reasons come from the library itself.
 */
#include "boundSocket.h"
#include "fileTestSupport.h"
#include "gameSave/gameLoading.h"
#include "slotComparison.h"
#include "slotFiles/slotReading.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Kind = SlotReadError::Kind;

// What the format library itself says of `bytes`.
std::string decoderReason(const std::string& bytes)
{
    // Returns the library's own error text for bytes it refuses; if it accepts them, the test
    // fails and the reason is empty.
    GameSlotData scratch;
    try
    {
        gameLoading::readDataFromBytes(bytes, scratch);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    ADD_FAILURE() << "the library decoded the bytes without error";
    return {};
}

class SlotReading : public testing::Test
{
protected:
    void SetUp() override
    {
        // Changed values make a member read back at its default show up as a difference.
        changeEveryValue(sample);
        writeWithLibrary(folder / "sample.save", sample);
        sampleBytes = readBytes(folder / "sample.save");
    }

    TempFolder folder;
    GameSlotData sample;
    std::string sampleBytes;
};

TEST_F(SlotReading, AGoodSlotComesWithTheIdentityOfTheBytesRead)
{
    const fs::path file = folder / "sample.save";

    const SlotFile read = readSlotFile(file);

    EXPECT_TRUE(sameSlot(sample, read.record));
    const struct stat status = statusOf(file);
    EXPECT_TRUE(read.identity.exists);
    EXPECT_EQ(read.identity.device, status.st_dev);
    EXPECT_EQ(read.identity.inode, status.st_ino);
    EXPECT_EQ(read.identity.size, sampleBytes.size());
    EXPECT_EQ(read.identity.checksum, checksumOf(sampleBytes));
    // A fresh identity of the untouched file must agree with the one taken while reading.
    EXPECT_TRUE(read.identity.sameMetadata(identifyFile(file)));

    // The identity stays the one of what was read once the file is replaced.
    GameSlotData other;
    writeWithLibrary(folder / "other.save", other);
    // The rename puts a new inode and other bytes under the same name, while read.identity keeps
    // the old inode and checksum.
    fs::rename(folder / "other.save", file);
    EXPECT_FALSE(read.identity.sameContent(identifyFile(file)));
    EXPECT_EQ(read.identity.inode, status.st_ino);
}

// Every way a slot file can fail to be read: the kind, the reason (without
// the path), and that nothing waits on a FIFO or a socket.
TEST_F(SlotReading, RefusesWhatIsNotARegularSlotFileAtOnce)
{
    const fs::path fifo = folder / "pipe.save";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // If reading wrongly blocks opening the FIFO, the write open after three seconds releases it;
    // it lives for the whole loop.
    const FifoRescue rescue(fifo, O_WRONLY | O_NONBLOCK);
    const BoundSocket socket(folder / "socket.save");
    fs::create_directory(folder / "folder.save");
    const std::string cut = sampleBytes.substr(0, sampleBytes.size() - 3);
    writeBytes(folder / "cut.save", cut);
    writeBytes(folder / "empty.save", "");
    // A good slot followed by a sparse gigabyte: refused without reading it all.
    fs::copy_file(folder / "sample.save", folder / "huge.save");
    // Extends the copy to 1 GiB with zeros past the sample's bytes.
    ASSERT_EQ(::truncate((folder / "huge.save").c_str(), 1LL << 30), 0);
    // The expected reason is the library's for the sample followed by 64 zero bytes.
    const std::string hugeStart = readBytes(folder / "sample.save") + std::string(64, '\0');

    struct Case
    {
        fs::path file;
        Kind kind;
        std::string reason;
        // The errno the error carries, 0 where none.
        int error;
        // Only a name that cannot be looked up at all, never a missing file.
        bool lookupFailed = false;
    };
    // A file used as a folder counts as Missing with ENOTDIR, while a 300-character name cannot be
    // looked up at all, so only it sets lookupFailed.
    const Case cases[] = {
        {fifo, Kind::NotRegularFile, "is a FIFO, not a regular file", 0},
        {folder / "socket.save", Kind::NotRegularFile, "is a socket, not a regular file", 0},
        {folder / "folder.save", Kind::NotRegularFile, "is a directory", EISDIR},
        {"/dev/null", Kind::NotRegularFile, "is a character device, not a regular file", 0},
        {folder / "missing.save", Kind::Missing, "cannot open: No such file or directory", ENOENT},
        {folder / "sample.save/below", Kind::Missing, "cannot open: Not a directory", ENOTDIR},
        {folder / std::string(300, 'n'), Kind::CannotOpen, "cannot open: File name too long",
         ENAMETOOLONG, true},
        {folder / "cut.save", Kind::NotASlot, decoderReason(cut), 0},
        {folder / "empty.save", Kind::NotASlot, decoderReason(""), 0},
        {folder / "huge.save", Kind::NotASlot, decoderReason(hugeStart), 0},
    };
    for (const Case& failure : cases)
    {
        SCOPED_TRACE(failure.file.string());
        // Bytes read in each case must stay under a MiB, so the huge file is refused without being
        // read whole.
        const std::uint64_t before = bytesReadByThisProcess();
        try
        {
            readSlotFile(failure.file);
            ADD_FAILURE() << "read without error";
        }
        catch (const SlotReadError& error)
        {
            EXPECT_EQ(error.kind(), failure.kind);
            EXPECT_EQ(error.what(), failure.reason);
            EXPECT_EQ(error.error(), failure.error);
            EXPECT_EQ(error.lookupFailed(), failure.lookupFailed);
        }
        // Nothing is read whole to be refused, and returning at all shows
        // that nothing waited for a writer.
        EXPECT_LT(bytesReadByThisProcess() - before, MiB);
    }
}

TEST_F(SlotReading, AnUnreadableFileCannotBeOpened)
{
    const fs::path file = folder / "sample.save";
    // The mode is set before the switch, as the unprivileged user does not own the file and could
    // not change it.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    const UnprivilegedScope unprivileged;
    // Skips when the switch was refused or the user still opens the file, where no EACCES could
    // come.
    if (const std::string why = unreadableSkipReason(unprivileged, file); !why.empty())
    {
        GTEST_SKIP() << why;
    }
    try
    {
        readSlotFile(file);
        ADD_FAILURE() << "read without error";
    }
    catch (const SlotReadError& error)
    {
        EXPECT_EQ(error.kind(), Kind::CannotOpen);
        EXPECT_EQ(error.error(), EACCES);
        EXPECT_STREQ(error.what(), "cannot open: Permission denied");
    }
}

} // namespace
