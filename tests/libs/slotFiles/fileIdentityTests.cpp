/*
 * Tests how a slot file is identified and how a later look at the disk is judged. A FileIdentity
 * holds existence, device, inode, size, modification time and a checksum of the bytes, and
 * sameMetadata and sameContent compare its two halves. diskStateOf turns a remembered and a
 * current identity into Unchanged, Changed or Gone. KnownSlotFile remembers one file and looks
 * again on demand; the tests rewrite, rename, retime, remove or lock the file between calls and
 * check that only other bytes count as a change.
 */
#include "fileTestSupport.h"
#include "gameSave/slotFormat.h"
#include "slotFiles/fileIdentity.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace
{
namespace fs = std::filesystem;

// "slot.save" in `folder`, holding `bytes`.
fs::path slotFileIn(const TempFolder& folder, const std::string& bytes)
{
    fs::path file = folder / "slot.save";
    writeBytes(file, bytes);
    return file;
}

// Moves the file's modification time, as a rewrite a moment later would.
void touchLater(const fs::path& file)
{
    // Three seconds apart, the times differ even on file systems with coarse timestamps.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(3));
}

TEST(FileIdentity, TellsContentFromMetadata)
{
    TempFolder folder;
    const fs::path file = slotFileIn(folder, "the slot");
    const FileIdentity first = identifyFile(file);
    EXPECT_TRUE(first.exists);
    // "the slot" is 8 bytes.
    EXPECT_EQ(first.size, 8u);
    EXPECT_EQ(first.checksum, checksumOf("the slot"));
    EXPECT_TRUE(first.sameMetadata(identifyFile(file)));

    // Identical bytes written again: other time, same content.
    writeBytes(file, "the slot");
    touchLater(file);
    const FileIdentity rewritten = identifyFile(file);
    EXPECT_FALSE(rewritten.sameMetadata(first));
    EXPECT_TRUE(rewritten.sameContent(first));

    // Same size, other bytes.
    writeBytes(file, "the SLOT");
    EXPECT_FALSE(identifyFile(file).sameContent(first));
    // Swapped bytes must give another checksum, so it depends on byte order and not only on which
    // bytes occur.
    EXPECT_NE(checksumOf("ab"), checksumOf("ba"));

    EXPECT_FALSE(identifyFile(folder / "missing.save").exists);
    // A path below a regular file is reported as missing rather than thrown as an error.
    EXPECT_FALSE(identifyFile(file / "below").exists);
}

TEST(DiskState, TheContentDecidesAndAMissingFileIsGone)
{
    FileIdentity loaded;
    loaded.exists = true;
    loaded.device = 1;
    loaded.inode = 10;
    loaded.size = 6;
    loaded.modifiedNanoseconds = 1000;
    loaded.checksum = checksumOf("loaded");
    // Each case copies the loaded identity and changes only what the lambda sets.
    const auto with = [&](const std::function<void(FileIdentity&)>& change)
    {
        FileIdentity changed = loaded;
        change(changed);
        return changed;
    };
    struct Case
    {
        const char* what;
        FileIdentity known;
        FileIdentity now;
        DiskState expected;
    };
    // A default FileIdentity stands for a file that does not exist.
    const FileIdentity missing;
    const Case cases[] = {
        {"as read", loaded, loaded, DiskState::Unchanged},
        {"the same bytes renamed over it later", loaded,
         with([](FileIdentity& id) { id.inode = 11, id.modifiedNanoseconds = 9000; }),
         DiskState::Unchanged},
        {"other bytes behind the same metadata", loaded,
         with([](FileIdentity& id) { id.checksum = checksumOf("LOADED"); }), DiskState::Changed},
        {"grown", loaded,
         with([](FileIdentity& id) { id.size = 7, id.checksum = checksumOf("loaded!"); }),
         DiskState::Changed},
        {"emptied", loaded,
         with([](FileIdentity& id) { id.size = 0, id.checksum = checksumOf(""); }),
         DiskState::Changed},
        {"deleted", loaded, missing, DiskState::Gone},
        {"there now, unknown when remembered", missing, loaded, DiskState::Changed},
        {"never there", missing, missing, DiskState::Gone},
    };
    for (const Case& c : cases)
    {
        // Only content decides between Unchanged and Changed, while a file missing now is Gone
        // whatever was remembered.
        EXPECT_EQ(diskStateOf(c.known, c.now), c.expected) << c.what;
    }
}

TEST(KnownSlotFile, OneLookTellsTheStateWithWhatItRead)
{
    TempFolder folder;
    const fs::path file = folder / "slot.save";
    writeBytes(file, "loaded");
    KnownSlotFile known;
    // With no file remembered there is nothing to compare, so the look reports Unchanged.
    EXPECT_EQ(known.lookOnDisk().state, DiskState::Unchanged) << "no file known";
    // The second argument is the slot's own bytes, kept apart from the file's: slotDiffers
    // compares against it, while disk looks compare against the file.
    known.remember(file, "slot bytes");
    DiskLook look = known.lookOnDisk();
    EXPECT_EQ(look.state, DiskState::Unchanged);
    EXPECT_TRUE(look.identity.sameContent(known.identity()));

    writeBytes(file, "the game saved newer progress");
    look = known.lookOnDisk();
    EXPECT_EQ(look.state, DiskState::Changed);
    EXPECT_TRUE(look.identity.sameContent(identifyFile(file)));
    // A look returns the new identity but does not replace the remembered one.
    EXPECT_FALSE(known.identity().sameContent(look.identity)) << "a change is not remembered";

    fs::remove(file);
    look = known.lookOnDisk();
    EXPECT_EQ(look.state, DiskState::Gone);
    EXPECT_FALSE(look.identity.exists);
}

TEST(KnownSlotFile, ChangedOnlyWhenTheBytesChanged)
{
    TempFolder folder;
    const fs::path file = slotFileIn(folder, "loaded");
    KnownSlotFile known;
    EXPECT_FALSE(known.changedOnDisk());
    known.remember(file, "slot bytes");
    EXPECT_TRUE(known.isFile(file));
    // A path with a "." level still names the remembered file.
    EXPECT_TRUE(known.isFile(folder / "." / "slot.save"));
    EXPECT_FALSE(known.isFile(folder / "other.save"));
    EXPECT_FALSE(known.slotDiffers("slot bytes"));
    EXPECT_TRUE(known.slotDiffers("other bytes"));
    EXPECT_FALSE(known.changedOnDisk());

    // The same bytes written anew (another inode, another time) are no change,
    // and the identity remembered is refreshed.
    const fs::path replacement = folder / "replacement";
    writeBytes(replacement, "loaded");
    // Renaming over the file gives it a new inode, as an atomic save by another program would.
    fs::rename(replacement, file);
    touchLater(file);
    EXPECT_FALSE(known.changedOnDisk());
    // After an unchanged look the remembered identity takes the new metadata, so later looks
    // compare against it.
    EXPECT_TRUE(known.identity().sameMetadata(identifyFile(file)));

    writeBytes(file, "the game saved newer progress");
    EXPECT_TRUE(known.changedOnDisk());
    EXPECT_TRUE(known.changedOnDisk()) << "stays changed until remembered again";
    known.remember(file, "slot bytes");
    EXPECT_FALSE(known.changedOnDisk());

    // A file gone has nothing to lose.
    fs::remove(file);
    // A missing file reports no change, since there is no newer content to lose.
    EXPECT_FALSE(known.changedOnDisk());
}

// Another program rewrites the slot in place with other bytes of the same
// size and puts the modification time back (or does it within one tick of a
// file system's clock): every piece of metadata matches, the content does not.
TEST(KnownSlotFile, OtherBytesBehindUnchangedMetadataAreAChange)
{
    TempFolder folder;
    const fs::path file = slotFileIn(folder, "loaded");
    KnownSlotFile known;
    known.remember(file, "slot bytes");
    struct stat before
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    const int descriptor = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    // The same length written at offset 0 keeps the size at 6, so only the checksum can tell the
    // files apart.
    ASSERT_EQ(::pwrite(descriptor, "LOADED", 6, 0), 6);
    ASSERT_EQ(::close(descriptor), 0);
    // utimensat takes nanosecond times, so the restored access and modification times match the
    // ones read before exactly.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ASSERT_TRUE(identifyFile(file).sameMetadata(known.identity())) << "the metadata must match";

    EXPECT_TRUE(known.changedOnDisk());
    EXPECT_TRUE(known.changedOnDisk()) << "stays changed until remembered again";
}

TEST(FileIdentity, AHugeFileIsReadOnlyOneBytePastTheLargestSlot)
{
    TempFolder folder;
    const fs::path file = slotFileIn(folder, "slot");
    // Grows the file to 1 GiB without writing the added bytes.
    ASSERT_EQ(::truncate(file.c_str(), 1LL << 30), 0);
    const std::uint64_t before = bytesReadByThisProcess();
    const FileIdentity huge = identifyFile(file);
    // Under 1 MiB read for a 1 GiB file shows identifyFile stops early instead of reading it all.
    EXPECT_LT(bytesReadByThisProcess() - before, std::uint64_t{1} << 20);
    // The size reported is capped at one byte past the largest slot, not the file's true size.
    EXPECT_EQ(huge.size, std::uint64_t{slotFormat::MaxSlotBytes} + 1);
    // Another huge file with other first bytes is other content.
    writeBytes(file, "slot, rewritten");
    ASSERT_EQ(::truncate(file.c_str(), 1LL << 30), 0);
    // The checksum of the capped prefix still tells the two huge files apart, because their first
    // bytes differ.
    EXPECT_FALSE(identifyFile(file).sameContent(huge));
}

TEST(KnownSlotFile, UnreadableFileIsReported)
{
    TempFolder folder;
    const fs::path file = slotFileIn(folder, "loaded");
    KnownSlotFile known;
    known.remember(file, "");
    writeBytes(file, "changed");
    // Mode 0 refuses reading to any user without root's rights.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    UnprivilegedScope unprivileged;
    if (!unprivileged.active())
    {
        GTEST_SKIP() << "cannot drop root rights";
    }
    try
    {
        // The file changed after being remembered, so this call must read it, and the refused open
        // must come out as an exception naming the path.
        known.changedOnDisk();
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
}
} // namespace
