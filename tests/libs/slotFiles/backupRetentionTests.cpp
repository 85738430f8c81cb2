#include "slotFiles/backupRetention.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A slot's backups newest first, one letter each: 'g' a slot another program
// wrote (or a restore), 's' a slot a save replaced, 'x' a file that never read
// as a slot, 'X' such a file a save replaced. The answer: '+' stays, '-' goes.
std::vector<RetainedBackup> backupsOf(const std::string& letters)
{
    std::vector<RetainedBackup> backups;
    for (const char letter : letters)
    {
        backups.push_back({letter == 'g' || letter == 's', letter == 's' || letter == 'X'});
    }
    return backups;
}

std::string answerOf(const std::vector<bool>& keep)
{
    std::string answer;
    for (const bool stays : keep)
    {
        answer += stays ? '+' : '-';
    }
    return answer;
}

TEST(BackupRetention, KeepsRecentSlotsTheNewestSaveAndNeverASlotForAFileThatIsNone)
{
    struct Case
    {
        const char* what;
        const char* backups;
        std::size_t made;
        std::size_t limit;
        const char* expected;
    };
    const Case cases[] = {
        {"under the limit, all stay", "gsg", 0, 5, "+++"},
        {"the oldest slots go first", "gggggg", 0, 4, "++++--"},
        {"the newest save stays past the limit", "ggggs", 0, 3, "++--+"},
        {"only the newest save is held", "ggsgs", 0, 3, "+++--"},
        {"a run of game writes keeps the save", "ggggggs", 0, 2, "+-----+"},
        {"a new file that is no slot removes no slot", "xggg", 0, 3, "++++"},
        {"files that are no slot go before slots", "gxgxg", 0, 3, "+-+-+"},
        {"files that are no slot fill what slots leave", "gxxg", 0, 3, "++-+"},
        {"a save of a file that was no slot stays", "ggxgX", 0, 2, "++--+"},
        {"the one just made stays, whatever its place", "gggg", 3, 2, "+--+"},
        {"a new file that is no slot among many", "xxxggg", 0, 3, "+--+++"},
        {"nothing kept yet", "", 0, 3, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answerOf(backupsToKeep(backupsOf(c.backups), c.made, c.limit)), c.expected)
            << c.backups;
    }
}
} // namespace
