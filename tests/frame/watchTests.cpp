#include "frameFixture.h"

#include "fileBytes.h"
#include "slotFiles/slotBackups.h"
#include "support/quoting.h"
#include "support/wideNarrow.h"

#include <wx/app.h>
#include <wx/infobar.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace
{
std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

class WatchTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        slot = copySample("gameInProgress.save");
        frame->loadSlotFromPath(slot.string());
        mark = logMark();
    }

    // Waits until the frame has checked the slot after the events of a write.
    bool waitForCheck()
    {
        const unsigned before = frame->watchedSlotChecks;
        return waitFor([&] { return frame->watchedSlotChecks > before; });
    }

    // Another process writes `bytes` to the slot: in place (cp), or the way
    // games do, as a new file renamed over it (mv).
    void otherProcessWrites(const std::string& bytes, bool inPlace)
    {
        const fs::path staged = tempRoot / "staged.save";
        writeBytes(staged, bytes);
        const std::string command =
            inPlace ? "cp " + quoted(staged.string()) + " " + quoted(slot.string())
                    : "cp " + quoted(staged.string()) + " " + quoted(slot.string() + ".new") +
                          " && mv " + quoted(slot.string() + ".new") + " " + quoted(slot.string());
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::vector<SlotBackup> backups() const
    {
        return SlotBackups(frame->backupsFolder()).list(slot);
    }
    std::string writtenLine() const
    {
        return "'" + slot.string() + "' was written by another program";
    }

    fs::path slot;
    std::size_t mark = 0;
};

TEST_F(WatchTest, AWriteByAnotherProgramIsKeptOnceNamedOnceAndOfferedForReloading)
{
    for (const bool inPlace : {true, false})
    {
        SCOPED_TRACE(inPlace ? "in place" : "renamed over");
        const std::size_t before = backups().size();
        const std::string bytes =
            readBytes(fs::path(SOURCE_DIR) / "data/samples/newGame.save") + (inPlace ? "A" : "B");
        otherProcessWrites(bytes, inPlace);
        ASSERT_TRUE(waitFor([&] { return backups().size() > before; }));
        ASSERT_TRUE(waitFor([&] { return frame->changedFileBar()->IsShown(); }));
        const std::vector<SlotBackup> now = backups();
        EXPECT_EQ(now.size(), before + 1);
        EXPECT_EQ(readBytes(now.front().path), bytes);
        EXPECT_EQ(now.front().source, BackupSource::GameWrite);
        EXPECT_EQ(countOf(logSince(mark), writtenLine()), 1u) << logSince(mark);
        EXPECT_NE(logSince(mark).find(now.front().path.string()), std::string::npos);
        EXPECT_TRUE(frame->changedFileBar()->HasButtonId(ReloadChangedFileId));
        mark = logMark();
    }
}

TEST_F(WatchTest, IdenticalBytesWrittenTwiceAreKeptAndNamedOnce)
{
    const std::string bytes = readBytes(fs::path(SOURCE_DIR) / "data/samples/newGame.save");
    otherProcessWrites(bytes, false);
    ASSERT_TRUE(waitFor([&] { return countOf(logSince(mark), writtenLine()) == 1; }));
    const std::size_t kept = backups().size();
    otherProcessWrites(bytes, false);
    ASSERT_TRUE(waitForCheck());
    otherProcessWrites(bytes, true);
    ASSERT_TRUE(waitForCheck());
    EXPECT_EQ(backups().size(), kept);
    EXPECT_EQ(countOf(logSince(mark), writtenLine()), 1u) << logSince(mark);
}

TEST_F(WatchTest, TheEditorsOwnSaveIsNotReported)
{
    frame->gameObjectsPage.textCtrls.at(2)->SetValue("3");
    ASSERT_TRUE(frame->saveOpenSlot());
    // The save kept the former file; that is its own backup.
    const std::size_t kept = backups().size();
    ASSERT_GT(kept, 0u);
    EXPECT_EQ(backups().front().source, BackupSource::EditorSave);
    ASSERT_TRUE(waitForCheck());
    EXPECT_EQ(backups().size(), kept);
    EXPECT_EQ(countOf(logSince(mark), "by another program"), 0u) << logSince(mark);
    EXPECT_FALSE(frame->changedFileBar()->IsShown());
}

TEST_F(WatchTest, ADeletedSlotIsSaidOnceAndNothingIsWritten)
{
    const std::size_t kept = backups().size();
    fs::remove(slot);
    ASSERT_TRUE(waitFor([&] { return frame->changedFileBar()->IsShown(); }));
    EXPECT_FALSE(frame->changedFileBar()->HasButtonId(ReloadChangedFileId));
    frame->changedFileBar()->Dismiss();
    // Another look at the missing slot says nothing more.
    frame->checkWatchedSlot();
    EXPECT_FALSE(frame->changedFileBar()->IsShown());
    EXPECT_FALSE(fs::exists(slot));
    EXPECT_EQ(backups().size(), kept);
    EXPECT_EQ(countOf(logSince(mark), "by another program"), 0u) << logSince(mark);
}
} // namespace
