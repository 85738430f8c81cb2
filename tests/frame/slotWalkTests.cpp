// How much work a load and a save of the window do: how many times the slot
// file is opened (by anyone, as the kernel tells it) and how many times the
// record is encoded into a slot's bytes. The test program is linked with the
// encoder wrapped (see CMakeLists.txt), so that every call from the libraries
// is counted.
#include "frameFixture.h"

#include "gameSave/gameSaving.h"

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
        if (queue < 0 || inotify_add_watch(queue, file.parent_path().c_str(), IN_OPEN) < 0)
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
                if (event->len > 0 && name == event->name)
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
} // namespace
