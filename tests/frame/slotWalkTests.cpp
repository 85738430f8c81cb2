// How much work a load and a save of the window do: how many times the slot
// file is opened (by anyone, as the kernel tells it) and how many times the
// record is encoded into a slot's bytes. The test program is linked with the
// encoder wrapped (see CMakeLists.txt), so that every call from the libraries
// is counted.
#include "frameFixture.h"

#include "fileBytes.h"
#include "frame/compareWindow.h"
#include "frame/slotWatcher.h"
#include "gameSave/gameSaving.h"
#include "slotFiles/slotBackups.h"

#include <wx/textctrl.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
int encodings = 0;
} // namespace

// The linker sends every call of gameSaving::encodeSlot from another object
// here, and the real one is reached under the __real_ name.
std::string realEncodeSlot(const GameSlotData& slot) // NOLINT(readability-identifier-naming)
    asm("__real__ZN10gameSaving10encodeSlotB5cxx11ERK12GameSlotData");
std::string countedEncodeSlot(const GameSlotData& slot) asm(
    "__wrap__ZN10gameSaving10encodeSlotB5cxx11ERK12GameSlotData");
std::string countedEncodeSlot(const GameSlotData& slot)
{
    ++encodings;
    return realEncodeSlot(slot);
}

namespace
{
// Counts the opens of one file of a folder, through the kernel's own
// notifications, whoever opens it.
class OpenCounter
{
public:
    explicit OpenCounter(const fs::path& file)
        : name(file.filename().string()), queue(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The closes are watched too, though not counted: the kernel merges
        // an event into the one before when they are alike and unread, so
        // two opens in a row with nothing between would count as one.
        if (queue < 0 ||
            inotify_add_watch(queue, file.parent_path().c_str(), IN_OPEN | IN_CLOSE) < 0)
        {
            ADD_FAILURE() << "cannot watch " << file.parent_path() << ": " << std::strerror(errno);
        }
    }
    ~OpenCounter()
    {
        if (queue >= 0)
        {
            ::close(queue);
        }
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // The opens of the file since the last call.
    int opens()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096 + sizeof(inotify_event) + NAME_MAX + 1];
        for (;;)
        {
            const ssize_t got = ::read(queue, buffer, sizeof buffer);
            if (got <= 0)
            {
                return count;
            }
            for (ssize_t at = 0; at < got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) != 0 && event->len > 0 && name == event->name)
                {
                    ++count;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    std::string name;
    int queue;
};

class SlotWalkTest : public FrameTest
{
};

TEST_F(SlotWalkTest, ALoadAndASaveOpenTheSlotAndEncodeTheRecordAsLittleAsTheyCan)
{
    const fs::path sample = copySample("gameInProgress.save");
    OpenCounter counter(sample);
    const struct
    {
        const char* command;
        std::function<void()> run;
        int opens;
        int encodings;
    } commands[] = {
        // One read of the file; the record read needs no encoding.
        {"load", [&] { frame->commands.load(sample.string()); }, 1, 0},
        // The file is looked at for changes before it is replaced, then
        // copied into the backups; the record is encoded once, to be written.
        {"save",
         [&]
         {
             frame->gameObjectsPage.textCtrls.at(3)->SetValue("4242");
             ASSERT_TRUE(frame->commands.save());
         },
         2, 1},
    };
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.command);
        counter.opens();
        encodings = 0;
        command.run();
        EXPECT_EQ(counter.opens(), command.opens);
        EXPECT_EQ(encodings, command.encodings);
    }
}

// A write of another program is read once: the one read decides that it is
// the game's, gives the bytes its backup keeps, and gives the compare window
// the file on disk it shows.
TEST_F(SlotWalkTest, AGameWriteIsReadOnceForTheDecisionTheBackupAndTheCompareWindow)
{
    const fs::path sample = copySample("gameInProgress.save");
    frame->commands.load(sample.string());
    frame->views.openCompareWindow();
    CompareWindow* window = frame->views.openedCompareWindow();
    ASSERT_NE(window, nullptr);
    const SlotBackups backups(frame->openSlot.backupsFolder());
    OpenCounter counter(sample);
    GameSlotData written;
    const struct
    {
        const char* write;
        bool inPlace;
    } writes[] = {{"in place", true}, {"renamed over the slot", false}};
    for (const auto& write : writes)
    {
        SCOPED_TRACE(write.write);
        written.objectValue3 += 7;
        const std::string bytes = gameSaving::encodeSlot(written);
        const fs::path staged = sample.string() + ".new";
        writeBytes(write.inPlace ? sample : staged, bytes);
        if (!write.inPlace)
        {
            fs::rename(staged, sample);
        }
        const std::size_t kept = backups.list(sample).size();
        counter.opens();

        frame->views.watcher().check();

        EXPECT_EQ(counter.opens(), 1);
        const std::vector<SlotBackup> now = backups.list(sample);
        ASSERT_EQ(now.size(), kept + 1);
        EXPECT_EQ(now.front().source, BackupSource::GameWrite);
        EXPECT_EQ(readBytes(now.front().path), bytes);
        // The window shows the game's version as the file on disk.
        bool shown = false;
        for (const ComparedRow& row : window->comparison().rows)
        {
            shown = shown || (row.field.member == "objectValue3" &&
                              row.field.right == std::to_string(written.objectValue3));
        }
        EXPECT_TRUE(shown);
    }
}

// With the compare window open, a load refreshes it once.
TEST_F(SlotWalkTest, ALoadRefreshesTheCompareWindowOnce)
{
    const fs::path sample = copySample("gameInProgress.save");
    frame->views.openCompareWindow();
    CompareWindow* window = frame->views.openedCompareWindow();
    ASSERT_NE(window, nullptr);
    const unsigned before = window->refreshes();
    frame->commands.load(sample.string());
    EXPECT_EQ(window->refreshes(), before + 1);
}
} // namespace
