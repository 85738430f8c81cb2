#include "slotFiles/historyRetention.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr std::time_t Minute = 60;
constexpr std::time_t Hour = 60 * Minute;
constexpr std::time_t Day = 24 * Hour;
// A moment on a whole day, so that each case's stretches of time are plain.
constexpr std::time_t Now = 20'000 * Day;

// One version as a case writes it: its age, its source ('e' the editor, 't'
// velmorra-slot, 'g' the game, 'r' a restore's, 'u' unknown), its bytes by
// name, and flags: 'L' locked, 'J' just made, 'x' no slot.
struct Row
{
    std::time_t age;
    char source;
    std::string content;
    std::string flags{};
    std::uintmax_t bytes = 100;
};

BackupSource sourceOf(char letter)
{
    switch (letter)
    {
    case 'e':
        return BackupSource::EditorSave;
    case 't':
        return BackupSource::ToolSave;
    case 'g':
        return BackupSource::GameWrite;
    case 'r':
        return BackupSource::Restore;
    default:
        return BackupSource::Unknown;
    }
}

std::vector<HistoryVersion> versionsOf(const std::vector<Row>& rows)
{
    std::vector<HistoryVersion> versions;
    for (const Row& row : rows)
    {
        const std::string& flags = row.flags;
        HistoryVersion version;
        version.when = Now - row.age;
        version.source = sourceOf(row.source);
        version.bytes = row.bytes;
        version.content = row.content;
        version.slot = flags.find('x') == std::string::npos;
        version.locked = flags.find('L') != std::string::npos;
        version.justMade = flags.find('J') != std::string::npos;
        versions.push_back(version);
    }
    return versions;
}

// One letter per version: '.' stays, else why it goes: 'S' same bytes,
// 'B' burst, 'T' thinned, 'E' expired, 'O' over budget.
std::string answerOf(const std::vector<HistoryRemoval>& removals, std::size_t count)
{
    std::string answer(count, '.');
    for (const HistoryRemoval& removal : removals)
    {
        answer.at(removal.index) = "SBTEO"[static_cast<int>(removal.reason)];
    }
    return answer;
}

TEST(HistoryRetention, RemovesByContentBurstAgeAndBudgetButNeverWhatMatters)
{
    struct Case
    {
        const char* what;
        std::vector<Row> rows;
        const char* expected;
        std::uintmax_t budget = DefaultHistoryBudget;
    };
    const std::vector<Case> cases = {
        {"nothing yet", {}, ""},
        {"recent and different: all stay", {{0, 'e', "a"}, {60, 'g', "b"}, {90, 't', "c"}}, "..."},
        {"the older of two with the same bytes goes",
         {{0, 'e', "a"}, {60, 'g', "b"}, {120, 'g', "a"}},
         "..S"},
        {"same bytes, but locked", {{0, 'e', "a"}, {60, 'g', "b"}, {120, 'g', "a", "L"}}, "..."},
        {"unknown bytes are never the same", {{0, 'e', ""}, {60, 'g', "b"}, {120, 'g', ""}}, "..."},
        {"a burst of game writes keeps its newest",
         {{0, 'e', "a"}, {5, 'g', "b"}, {8, 'g', "c"}, {12, 'g', "d"}, {40, 'g', "e"}},
         "..BB."},
        {"the user's own quick saves are no burst",
         {{0, 'g', "a"}, {3, 'e', "b"}, {6, 'e', "c"}},
         "..."},
        {"thinned by age: all of the hour, one per 10 minutes, hour, day; none past 30 days",
         {{0, 'g', "a"},
          {30 * Minute, 'g', "b"},
          {31 * Minute, 'g', "c"},
          {2 * Hour + 60, 'g', "d"},
          {2 * Hour + 300, 'g', "e"},
          {2 * Day + 60, 'g', "f"},
          {2 * Day + 600, 'g', "h"},
          {10 * Day + 100, 'g', "i"},
          {10 * Day + 5000, 'g', "j"},
          {31 * Day, 'g', "k"}},
         "....T.T.TE"},
        {"never removed: locked, a restore's, the newest of a source",
         {{0, 'g', "a"},
          {40 * Day, 'e', "b"},
          {41 * Day, 'g', "c", "L"},
          {42 * Day, 'r', "d"},
          {43 * Day, 'r', "e"},
          {44 * Day, 'g', "f"}},
         ".....E"},
        {"the one just made stays, whatever its time and bytes",
         {{0, 'g', "a"}, {100, 'g', "b"}, {40 * Day, 'g', "a", "J"}},
         "..."},
        {"over budget: files that are no slot first, oldest first",
         {{0, 'g', "a"}, {60, 'g', "b", "x"}, {120, 'g', "c"}, {180, 'g', "d", "x"}},
         ".O.O",
         200},
        {"over budget: then the oldest slots",
         {{0, 'g', "a"}, {60, 't', "b"}, {120, 'g', "c"}, {180, 'g', "d"}},
         "..OO",
         200},
        {"what never goes stays over budget",
         {{0, 'e', "a", "", 500}, {10, 'g', "b", "", 500}},
         "..",
         100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answerOf(versionsToRemove(versionsOf(c.rows), Now, c.budget), c.rows.size()),
                  c.expected);
    }
}

// The game writes 22 times within a minute after the user restored a
// version and saved 5 times: the game's burst shrinks to its newest write,
// and the user's saves and the version the restore replaced all stay; within
// a budget of 4 versions, the oldest of the user's saves go, never the newest
// nor the restore's.
TEST(HistoryRetention, AGameBurstNeverPushesOutTheUsersSavesOrTheRestoredVersion)
{
    std::vector<Row> rows;
    rows.reserve(28);
    for (int i = 0; i < 22; ++i)
    {
        rows.push_back({3 + i * 57 / 22, 'g', "game write " + std::to_string(i)});
    }
    for (const auto& [minutes, name] :
         {std::pair{21, "e1"}, {22, "e2"}, {23, "e3"}, {24, "e4"}, {25, "e5"}})
    {
        rows.push_back({minutes * Minute, 'e', name});
    }
    rows.push_back({30 * Minute, 'r', "before the restore"});
    const std::string burst = "." + std::string(21, 'B');
    EXPECT_EQ(answerOf(versionsToRemove(versionsOf(rows), Now), rows.size()),
              burst + "....." + ".");
    EXPECT_EQ(
        answerOf(versionsToRemove(versionsOf(rows), Now, std::uintmax_t{4} * 100), rows.size()),
        burst + "..OOO" + ".");
}
} // namespace
