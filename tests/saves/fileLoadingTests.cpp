/*
 * Checks loadGameSlot, which reads a save file into a GameSlotData and writes one line to the log.
 * Before each test, LoadTest writes a sample record with every value changed, using the library's
 * own writer. Each test then loads a path and compares the exact log line and the record. The
 * expected reason for a failed read comes from gameLoading::readDataFromFile run on the same file,
 * so no reader message is written out in the tests. Filesystem errors other than a missing file
 * leave as std::filesystem::filesystem_error, with nothing logged.
 */
#include "gameSave/gameLoading.h"
#include "saves/fileLoading.h"
#include "testSupport.h"

#include <clocale>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

class LoadTest : public LogWindowTest
{
protected:
    void SetUp() override
    {
        LogWindowTest::SetUp();
        // Changing every value lets a successful load be told apart from a default record.
        changeEveryValue(sample);
        writeWithLibrary(folder / "sample.save", sample);
    }

    static std::string loadedLine(const std::string& path)
    {
        return "Save file: '" + path + "' loaded with success !\n";
    }
    static std::string missingLine(const std::string& path)
    {
        return "The file '" + path + "' doesn't exist.\n";
    }
    static std::string unopenableLine(const std::string& path)
    {
        return "Error: unable to open the game save file: '" + path + "' \n";
    }
    static std::string failedReadLine(const std::string& path, const std::string& reason)
    {
        return "Error: couldn't load game save with path '" + path + "' , because: " + reason +
               " .\n";
    }
    // What the library itself says of `file`, read into a scratch record.
    static std::string readerError(const std::filesystem::path& file)
    {
        // The expected reason is whatever the library throws for the file. A file it reads without
        // error adds a failure, because the test would then have no reason to expect.
        GameSlotData scratch;
        std::ifstream in(file, std::ios::in);
        try
        {
            gameLoading::readDataFromFile(in, scratch);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        ADD_FAILURE() << "the library read " << file << " without error";
        return {};
    }

    TempFolder folder;
    GameSlotData sample;
};

TEST_F(LoadTest, FillsTheRecordAndReportsSuccess)
{
    const std::string path = (folder / "sample.save").string();
    GameSlotData slot;

    loadGameSlot(*log, slot, path);

    EXPECT_TRUE(sameSlot(sample, slot));
    EXPECT_EQ(logText(), loadedLine(path));
}

TEST_F(LoadTest, MissingFilesAreReportedAndTheRecordKept)
{
    // An empty path, a path through a missing folder, and a path under a regular file are all
    // reported as missing.
    const std::string cases[] = {
        (folder / "absent.save").string(),
        "",
        (folder / "no folder/absent.save").string(),
        // A file used as a folder counts as a missing file too.
        (folder / "sample.save/absent.save").string(),
    };
    for (const std::string& path : cases)
    {
        SCOPED_TRACE("path '" + path + "'");
        clearLog();
        GameSlotData slot;
        // The slot starts with the same changed values as sample, so comparing it with sample
        // after the call shows the record was kept.
        changeEveryValue(slot);

        loadGameSlot(*log, slot, path);

        EXPECT_EQ(logText(), missingLine(path));
        EXPECT_TRUE(sameSlot(sample, slot));
    }
}

TEST_F(LoadTest, DamagedFileGivesTheReaderReasonAndKeepsTheRecord)
{
    const std::string whole = readBytes(folder / "sample.save");
    struct Damage
    {
        const char* name;
        std::string bytes;
    };
    std::string flipped = whole;
    // A single byte in the middle of the file is changed and the rest kept.
    flipped[flipped.size() / 2] ^= 0x5a;
    const Damage damages[] = {
        {"cut.save", whole.substr(0, whole.size() / 2)},
        {"flipped.save", flipped},
        {"empty.save", ""},
        {"text.save", "Score: 12 - Coins: 3\n"},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        clearLog();
        const std::filesystem::path file = folder / damage.name;
        writeBytes(file, damage.bytes);
        GameSlotData slot;

        loadGameSlot(*log, slot, file.string());

        EXPECT_EQ(logText(), failedReadLine(file.string(), readerError(file)));
        // These slots start as default records and must stay so; nothing from a partly read file
        // may remain.
        EXPECT_TRUE(sameSlot(GameSlotData(), slot));
    }
}

TEST_F(LoadTest, DirectoryIsOpenedAndItsReadFailureReported)
{
    // A folder exists, so it is opened; on Linux the open succeeds and the
    // first read fails, which the reader reports.
    const std::filesystem::path saves = folder / "gameSaves";
    std::filesystem::create_directory(saves);
    GameSlotData slot;
    changeEveryValue(slot);

    loadGameSlot(*log, slot, saves.string());

    const std::string prefix =
        "Error: couldn't load game save with path '" + saves.string() + "' , because: ";
    const std::string text = logText();
    // The reason text comes from the system, so only the prefix, the "Is a directory" words and
    // the closing " .\n" are checked.
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    EXPECT_NE(text.find("Is a directory"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 3), " .\n");
    EXPECT_TRUE(sameSlot(sample, slot));
}

TEST_F(LoadTest, SpecialFilesAreRefusedWithoutOpening)
{
    const std::filesystem::path fifo = folder / "pipe.save";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FifoRescue rescue(fifo, O_WRONLY | O_NONBLOCK);

    // Neither path is a regular file. Both must be refused with the unopenable line and a default
    // record, after reading less than a MiB.
    for (const std::string& path : {fifo.string(), std::string("/dev/zero")})
    {
        SCOPED_TRACE(path);
        clearLog();
        GameSlotData slot;
        const std::uint64_t before = bytesReadByThisProcess();

        loadGameSlot(*log, slot, path);

        // Returning at all shows that nothing waited for a writer.
        EXPECT_LT(bytesReadByThisProcess() - before, MiB);
        EXPECT_EQ(logText(), unopenableLine(path));
        EXPECT_TRUE(sameSlot(GameSlotData(), slot));
    }
}

TEST_F(LoadTest, HugeFileFailsQuickly)
{
    // A good slot followed by a sparse gigabyte of zeros.
    const std::filesystem::path file = folder / "huge.save";
    std::filesystem::copy_file(folder / "sample.save", file);
    // The copied slot is extended to 2^30 bytes, and the added tail reads as zeros.
    ASSERT_EQ(::truncate(file.c_str(), 1LL << 30), 0);
    GameSlotData slot;
    const std::uint64_t before = bytesReadByThisProcess();

    loadGameSlot(*log, slot, file.string());

    // Reading less than a MiB shows the loader stops early instead of reading the whole gigabyte.
    EXPECT_LT(bytesReadByThisProcess() - before, MiB);
    EXPECT_EQ(logText(), failedReadLine(file.string(), readerError(file)));
    EXPECT_TRUE(sameSlot(GameSlotData(), slot));
}

TEST_F(LoadTest, UnreadableFileIsReportedAsUnopenable)
{
    const std::filesystem::path file = folder / "sample.save";
    // Mode 0 denies reading to all but a user who ignores permission bits; in that case
    // unreadableSkipReason gives a reason and the test is skipped.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    GameSlotData slot;
    {
        const UnprivilegedScope unprivileged;
        if (const std::string why = unreadableSkipReason(unprivileged, file); !why.empty())
        {
            GTEST_SKIP() << why;
        }

        loadGameSlot(*log, slot, file.string());
    }
    EXPECT_EQ(logText(), unopenableLine(file.string()));
    EXPECT_TRUE(sameSlot(GameSlotData(), slot));
}

TEST_F(LoadTest, NonAsciiPathIsReportedUnchangedUnderUtf8)
{
    // The former locale is saved and restored. Under UTF-8 the non-ASCII path must appear byte for
    // byte in the log.
    const std::string former = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const std::string path = (folder / "Zoë's slöt — 1.save").string();
    std::filesystem::copy_file(folder / "sample.save", path);
    GameSlotData slot;

    loadGameSlot(*log, slot, path);

    std::setlocale(LC_CTYPE, former.c_str());
    EXPECT_EQ(logText(), loadedLine(path));
    EXPECT_TRUE(sameSlot(sample, slot));
}

TEST_F(LoadTest, NameTooLongLeavesAsAFilesystemErrorBeforeAnyMessage)
{
    // The status query fails for another reason than a missing file: the
    // caller's handler reports it.
    const std::string path = (folder / std::string(300, 'n')).string();
    GameSlotData slot;

    EXPECT_THROW(loadGameSlot(*log, slot, path), std::filesystem::filesystem_error);

    EXPECT_EQ(logText(), "");
    EXPECT_TRUE(sameSlot(GameSlotData(), slot));
}

TEST_F(LoadTest, AFolderThatMayNotBeSearchedLeavesAsAFilesystemErrorToo)
{
    // Whether the slot is there cannot be told: no message says it is missing.
    const std::filesystem::path closed = folder / "closed";
    std::filesystem::create_directory(closed);
    std::filesystem::copy_file(folder / "sample.save", closed / "sample.save");
    // With mode 0 on its folder, the file's status cannot be queried even though the file exists.
    ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
    GameSlotData slot;
    {
        const UnprivilegedScope unprivileged;
        if (const std::string why = unreadableSkipReason(unprivileged, closed / "sample.save");
            !why.empty())
        {
            GTEST_SKIP() << why; // root, who removes the folder whatever its mode
        }
        EXPECT_THROW(loadGameSlot(*log, slot, (closed / "sample.save").string()),
                     std::filesystem::filesystem_error);
    }
    // Mode 0700 gives access back to the folder after the load.
    ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);

    EXPECT_EQ(logText(), "");
    EXPECT_TRUE(sameSlot(GameSlotData(), slot));
}
} // namespace
