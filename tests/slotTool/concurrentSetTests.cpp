// Two `set` commands changing one slot at the same moment: each reads, changes
// and writes the slot under the save lock, so the second reads what the first
// wrote and neither change is lost. The meeting is forced through the save
// lock's hooks, not left to timing.
#include "gameSave/gameLoading.h"
#include "gameSave/gameSlotData.h"
#include "slotFiles/saveLock.h"
#include "slotFiles/slotBackups.h"
#include "slotJson/slotJson.h"
#include "slotTool/slotCommands.h"
#include "tempFolder.h"

#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{
// Empties the save lock's hooks at the end of a test, however it ends.
struct HooksReset
{
    ~HooksReset() { saveLockHooks() = SaveLockHooks(); }
};

TEST(SlotToolSet, TwoSetsOfOneSlotAtOnceKeepBothChanges)
{
    const TempFolder folder;
    const std::filesystem::path slot = folder / "slot.save";
    std::filesystem::copy_file(std::string(SLOT_SAMPLES_DIR) + "/newGame.save", slot);
    const SlotBackups backups(folder / "backups");
    std::ostringstream firstMessages;
    std::ostringstream secondMessages;
    int secondStatus = -1;

    // The first set, once it holds the lock, starts the second and goes on
    // only when the second is waiting for that lock (or, should it not wait
    // at all, has ended).
    std::mutex mutex;
    std::condition_variable changed;
    bool secondStarted = false;
    bool secondWaitsOrEnded = false;
    std::thread second;
    const HooksReset reset;
    saveLockHooks().waiting = [&]
    {
        const std::lock_guard<std::mutex> lock(mutex);
        secondWaitsOrEnded = true;
        changed.notify_all();
    };
    saveLockHooks().locked = [&]
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (secondStarted)
            {
                return;
            }
            secondStarted = true;
        }
        second = std::thread(
            [&]
            {
                secondStatus = slotCommands::set(slot.string(), {"rimCount=7"}, "", backups,
                                                 secondMessages, true);
                const std::lock_guard<std::mutex> lock(mutex);
                secondWaitsOrEnded = true;
                changed.notify_all();
            });
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return secondWaitsOrEnded; });
    };

    const int firstStatus =
        slotCommands::set(slot.string(), {"skillLevel=2"}, "", backups, firstMessages, true);
    ASSERT_TRUE(second.joinable());
    second.join();

    EXPECT_EQ(firstStatus, 0) << firstMessages.str();
    EXPECT_EQ(secondStatus, 0) << secondMessages.str();
    GameSlotData result;
    std::ifstream in(slot);
    gameLoading::readDataFromFile(in, result);
    const slotJson::Json members = slotJson::toJson(result);
    EXPECT_EQ(members.at("skillLevel"), 2) << "the first change was lost";
    EXPECT_EQ(members.at("rimCount"), 7) << "the second change was lost";
}
} // namespace
