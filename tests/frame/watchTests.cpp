#include "frameFixture.h"

#include "eventLoopWait.h"
#include "fileBytes.h"
#include "frame/slotWatcher.h"
#include "gameSave/gameSaving.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotFileWriting.h"
#include "support/fileDescriptor.h"
#include "support/quoting.h"
#include "support/wideNarrow.h"

#include <wx/app.h>
#include <wx/infobar.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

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
        frame->commands.load(slot.string());
        mark = logMark();
    }

    // Waits until the frame has checked the slot after the events of a write.
    bool waitForCheck()
    {
        const unsigned before = frame->views.watcher().checks();
        return waitFor([&] { return frame->views.watcher().checks() > before; });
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

    // Runs the event loop for all of `span`, whatever happens meanwhile.
    static void runLoopFor(std::chrono::milliseconds span)
    {
        runEventLoopUntil([] { return false; }, span);
    }

    bool barSaysGone() const
    {
        return frame->changedFileBar()->IsShown() &&
               !frame->changedFileBar()->HasButtonId(ReloadChangedFileId);
    }

    std::vector<SlotBackup> backups() const
    {
        return SlotBackups(frame->openSlot.backupsFolder()).list(slot);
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
    ASSERT_TRUE(frame->commands.save());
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
    frame->views.watcher().check();
    EXPECT_FALSE(frame->changedFileBar()->IsShown());
    EXPECT_FALSE(fs::exists(slot));
    EXPECT_EQ(backups().size(), kept);
    EXPECT_EQ(countOf(logSince(mark), "by another program"), 0u) << logSince(mark);
}
TEST_F(WatchTest, AnIdleEditorNeverOpensTheSlot)
{
    // A first outside write, noticed and kept, so that the check has run.
    const std::string newGame = readBytes(fs::path(SOURCE_DIR) / "data/samples/newGame.save");
    otherProcessWrites(newGame, false);
    ASSERT_TRUE(waitFor([&] { return countOf(logSince(mark), writtenLine()) == 1; }));
    // Every open of the slot file, by anyone, from now on.
    const FileDescriptor opens(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_TRUE(opens.valid());
    ASSERT_GE(::inotify_add_watch(opens.get(), slot.c_str(), IN_OPEN), 0);
    const unsigned checks = frame->views.watcher().checks();
    // Nothing changes for five seconds: the absence of opens over a window.
    runLoopFor(std::chrono::seconds(5));
    std::size_t opened = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got = 0; (got = ::read(opens.get(), events, sizeof events)) > 0;)
    {
        for (char* at = events; at < events + got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            opened += (event->mask & IN_OPEN) != 0 ? 1 : 0;
            at += sizeof(inotify_event) + event->len;
        }
    }
    EXPECT_EQ(opened, 0u);
    EXPECT_EQ(frame->views.watcher().checks(), checks);
    // Still watching: the next write is noticed.
    otherProcessWrites(newGame + "again", true);
    EXPECT_TRUE(waitFor([&] { return countOf(logSince(mark), writtenLine()) == 2; }))
        << logSince(mark);
}

TEST_F(WatchTest, AHugeFileInTheSlotsPlaceIsReadOnlyAsFarAsASlotGoes)
{
    // The slot followed by a sparse gigabyte.
    ASSERT_EQ(::truncate(slot.c_str(), 1LL << 30), 0);
    const std::uint64_t before = bytesReadByThisProcess();
    frame->views.watcher().check();
    // The window's own activation looks at the file too.
    wxActivateEvent activation(wxEVT_ACTIVATE, true);
    frame->ProcessWindowEvent(activation);
    const std::uint64_t read = bytesReadByThisProcess() - before;
    EXPECT_LT(read, std::uint64_t{1} << 20) << read << " bytes read";
}

TEST_F(WatchTest, AGameWriteTheMomentTheSaveLandsIsTheGames)
{
    const std::string game = readBytes(fs::path(SOURCE_DIR) / "data/samples/newGame.save");
    // The game rewrites the slot right after the editor's new file took its
    // place, before the save has returned.
    slotWriteHooks().landed = [&] { writeBytes(slot, game); };
    frame->gameObjectsPage.textCtrls.at(2)->SetValue("3");
    const bool saved = frame->commands.save();
    slotWriteHooks().landed = nullptr;
    ASSERT_TRUE(saved);
    ASSERT_TRUE(waitFor([&] { return countOf(logSince(mark), writtenLine()) == 1; }))
        << logSince(mark);
    EXPECT_EQ(readBytes(backups().front().path), game);
    EXPECT_TRUE(frame->changedFileBar()->HasButtonId(ReloadChangedFileId));
    EXPECT_TRUE(frame->changedFileBar()->IsShown());
}

TEST_F(WatchTest, AFolderRemovedOrRenamedAndMadeAgainIsWatchedAgain)
{
    const fs::path folder = slot.parent_path();
    const std::string newGame = readBytes(fs::path(SOURCE_DIR) / "data/samples/newGame.save");
    for (const bool renamed : {true, false})
    {
        SCOPED_TRACE(renamed ? "renamed away" : "removed");
        if (renamed)
        {
            fs::rename(folder, folder.string() + ".old");
        }
        else
        {
            fs::remove_all(folder);
        }
        ASSERT_TRUE(waitFor([&] { return barSaysGone(); }));
        fs::create_directory(folder);
        // Two game writes into the folder made again: both kept and said.
        const std::string tag = renamed ? "renamed" : "removed";
        for (const std::string& bytes : {newGame + tag + "1", newGame + tag + "2"})
        {
            const std::size_t said = countOf(logSince(mark), writtenLine());
            otherProcessWrites(bytes, false);
            ASSERT_TRUE(waitFor([&] { return countOf(logSince(mark), writtenLine()) == said + 1; }))
                << logSince(mark);
            EXPECT_EQ(readBytes(backups().front().path), bytes);
            EXPECT_TRUE(frame->changedFileBar()->HasButtonId(ReloadChangedFileId));
        }
    }
}

TEST_F(WatchTest, ASlotPutBackAsItWasClearsTheBar)
{
    const std::string bytes = readBytes(slot);
    const std::size_t kept = backups().size();
    fs::remove(slot);
    ASSERT_TRUE(waitFor([&] { return barSaysGone(); }));
    writeBytes(slot, bytes);
    EXPECT_TRUE(waitFor([&] { return !frame->changedFileBar()->IsShown(); }));
    EXPECT_EQ(backups().size(), kept);
    EXPECT_EQ(countOf(logSince(mark), "by another program"), 0u) << logSince(mark);
}
TEST_F(WatchTest, TheWindowComingBackLeavesTheBarAboutAMissingSlot)
{
    // The slot alone removed (its folder still watched), or its whole folder
    // renamed away (nothing left to watch).
    const fs::path folder = slot.parent_path();
    const std::string bytes = readBytes(slot);
    for (const bool folderGone : {false, true})
    {
        SCOPED_TRACE(folderGone ? "folder renamed away" : "slot removed");
        if (folderGone)
        {
            fs::rename(folder, folder.string() + ".old");
        }
        else
        {
            fs::remove(slot);
        }
        ASSERT_TRUE(waitFor([&] { return barSaysGone(); }));
        wxActivateEvent activation(wxEVT_ACTIVATE, true);
        frame->ProcessWindowEvent(activation);
        EXPECT_TRUE(barSaysGone());
        if (folderGone)
        {
            fs::rename(folder.string() + ".old", folder);
        }
        else
        {
            writeBytes(slot, bytes);
        }
        ASSERT_TRUE(waitFor([&] { return !frame->changedFileBar()->IsShown(); }));
    }
}

TEST_F(WatchTest, ASlotThatTheWindowFoundBackIsSaidGoneAgainWhenItGoesAgain)
{
    // The window comes back while the slot's return is still on its way to
    // the watch (here: before the event loop turns again), and the slot goes
    // again before the watch looked: the activation's look is what the
    // watch has to go on.
    const std::string bytes = readBytes(slot);
    fs::remove(slot);
    ASSERT_TRUE(waitFor([&] { return barSaysGone(); }));
    writeBytes(slot, bytes);
    wxActivateEvent activation(wxEVT_ACTIVATE, true);
    frame->ProcessWindowEvent(activation);
    EXPECT_FALSE(frame->changedFileBar()->IsShown());
    fs::remove(slot);
    EXPECT_TRUE(waitFor([&] { return barSaysGone(); }));
}

TEST_F(WatchTest, AGameWriteIsKeptOnlyOnceItReadsAsASlot)
{
    // The game empties the slot, then writes it in pieces of this size: the
    // whole at once, or six bytes at a time.
    for (const std::size_t piece : {std::size_t{100000}, std::size_t{6}})
    {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        GameSlotData record;
        record.objectValue3 = static_cast<std::uint32_t>(piece);
        const std::string bytes = gameSaving::encodeSlot(record);
        const std::size_t before = backups().size();
        const std::size_t said = countOf(logSince(mark), writtenLine());
        {
            std::ofstream out(slot, std::ios::binary | std::ios::trunc);
        }
        ASSERT_TRUE(waitForCheck());
        for (std::size_t at = 0; at < bytes.size(); at += piece)
        {
            std::ofstream out(slot, std::ios::binary | std::ios::app);
            out << bytes.substr(at, piece);
            out.close();
            ASSERT_TRUE(waitForCheck());
        }
        ASSERT_TRUE(waitFor([&] { return countOf(logSince(mark), writtenLine()) > said; }));
        EXPECT_EQ(countOf(logSince(mark), writtenLine()), said + 1) << logSince(mark);
        EXPECT_EQ(countOf(logSince(mark), "does not read as a slot"), 0u) << logSince(mark);
        ASSERT_EQ(backups().size(), before + 1);
        EXPECT_EQ(readBytes(backups().front().path), bytes);
    }
}

TEST_F(WatchTest, AFileThatNeverReadsAsASlotIsKeptOnceWhenItStaysSo)
{
    const std::size_t before = backups().size();
    const std::string bytes = "not a slot at all";
    otherProcessWrites(bytes, false);
    ASSERT_TRUE(waitFor([&] { return countOf(logSince(mark), "does not read as a slot") == 1; }))
        << logSince(mark);
    ASSERT_EQ(backups().size(), before + 1);
    EXPECT_EQ(readBytes(backups().front().path), bytes);
    EXPECT_EQ(countOf(logSince(mark), writtenLine()), 1u) << logSince(mark);
    EXPECT_TRUE(frame->changedFileBar()->HasButtonId(ReloadChangedFileId));
    // Looked at again, unchanged: neither kept nor said again.
    frame->views.watcher().check();
    EXPECT_EQ(backups().size(), before + 1);
    EXPECT_EQ(countOf(logSince(mark), writtenLine()), 1u) << logSince(mark);
}
} // namespace
