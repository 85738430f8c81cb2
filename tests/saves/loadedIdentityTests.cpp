#include "saves/fileLoading.h"
#include "slotFiles/fileIdentity.h"
#include "testSupport.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// Two slots take turns at one name, as another program saving over and over
// would, while the slot is loaded again and again: the identity the editor
// keeps after each load is the one of the bytes it loaded (their checksum,
// and the file that held them), never of the file that came next.
class LoadedIdentity : public LogWindowTest
{
};

TEST_F(LoadedIdentity, DescribesTheBytesLoadedWhileTheFileIsReplaced)
{
    TempFolder folder;
    GameSlotData first;
    GameSlotData second;
    changeEveryValue(second);
    writeWithLibrary(folder / "first.save", first);
    writeWithLibrary(folder / "second.save", second);
    const std::string firstBytes = readBytes(folder / "first.save");
    const std::string secondBytes = readBytes(folder / "second.save");
    const ino_t firstInode = statusOf(folder / "first.save").st_ino;
    const ino_t secondInode = statusOf(folder / "second.save").st_ino;
    const fs::path slot = folder / "slot.save";
    fs::create_hard_link(folder / "first.save", slot);

    std::atomic<bool> stop{false};
    std::thread writer(
        [&]
        {
            // Each rename puts the other file's inode at the slot's name.
            for (int turn = 0; !stop; ++turn)
            {
                const fs::path next = folder / (turn % 2 == 0 ? "second.save" : "first.save");
                std::error_code ignored;
                fs::create_hard_link(next, folder / "next.save", ignored);
                fs::rename(folder / "next.save", slot, ignored);
            }
        });
    int mismatches = 0;
    for (int load = 0; load < 300 && mismatches == 0; ++load)
    {
        clearLog();
        GameSlotData record;
        FileIdentity identity;
        if (!loadGameSlot(*log, record, slot.string(), &identity))
        {
            ADD_FAILURE() << logText();
            break;
        }
        KnownSlotFile known;
        known.remember(slot, "", identity);
        const bool isFirst = static_cast<bool>(sameSlot(first, record));
        const std::string& bytes = isFirst ? firstBytes : secondBytes;
        if (known.identity().checksum != checksumOf(bytes) ||
            known.identity().inode != (isFirst ? firstInode : secondInode))
        {
            ++mismatches;
        }
    }
    stop = true;
    writer.join();
    EXPECT_EQ(mismatches, 0);
}
} // namespace
