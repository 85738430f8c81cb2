#include "support/logFile.h"
#include "support/textsBlocks.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace
{
// Loads texts blocks from files of a temporary folder. The log file stays
// closed: the texts loader only writes to it on failure, and then nowhere.
class HeaderStrings : public ::testing::Test
{
protected:
    // A usable block holding `lines`.
    std::unique_ptr<TextsBlocks> textsWith(const std::vector<std::string>& lines)
    {
        // Writes one line per entry into a new file, each ending in a newline, and builds the
        // block with the number of lines written.
        std::string content;
        for (const std::string& line : lines)
        {
            content += line + "\n";
        }
        // The counter gives each call its own file name, so several blocks in one test do not
        // overwrite each other.
        const std::string path = dir.file("texts" + std::to_string(++files) + ".txt");
        writeBytes(path, content);
        auto texts = std::make_unique<TextsBlocks>(errorLog, path, lines.size());
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(static_cast<bool>(*texts)) << "test texts not loaded from " << path;
        return texts;
    }

    TempFolder dir;
    LogFile errorLog;
    int files = 0;
};

// Calls the given member function on slot and returns the runtime_error message, or an empty
// string if the call succeeded.
std::string errorOf(void (GameSlotData::*operation)(const TextsBlocks&), GameSlotData& slot,
                    const TextsBlocks& texts)
{
    try
    {
        (slot.*operation)(texts);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

// Sets TZ for the lifetime of the object, restoring the old value after.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // hadOld keeps an unset TZ apart from one set to an empty string, so the destructor can
        // restore either state.
        hadOld = old != nullptr;
        if (hadOld)
        {
            oldValue = old;
        }
        setenv("TZ", zone, 1);
        // tzset makes the C library read TZ again; without it, local time could keep using the
        // previous zone.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadOld)
        {
            setenv("TZ", oldValue.c_str(), 1);
        }
        else
        {
            // TZ was unset before, so it is removed again rather than left holding the test's zone
            // for later tests.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool hadOld = false;
    std::string oldValue;
};

// 2026-11-28 21:14:00 UTC
constexpr std::time_t SampleTime = 1795900440;
} // namespace

TEST_F(HeaderStrings, GameTextsComposeTheHeaders)
{
    TextsBlocks gameTexts(errorLog, CAMPAIGN_TEXTS, 9);
    ASSERT_TRUE(static_cast<bool>(gameTexts));

    // A fresh record already holds the headers the commands would compose.
    GameSlotData fresh;
    GameSlotData composed;
    // With default values, the composed headers must equal the ones a fresh record already holds.
    composed.setCampaign(gameTexts);
    composed.setScoreAndCoins(gameTexts);
    EXPECT_EQ(composed.campaignInfos, fresh.campaignInfos);
    EXPECT_EQ(composed.scoreAndCoinsInfos, fresh.scoreAndCoinsInfos);

    GameSlotData slot;
    slot.campaignType = 1;
    slot.objectValue1 = 18446744073709551615ull;
    slot.objectValue3 = 4294967295u;
    slot.setCampaign(gameTexts);
    slot.setScoreAndCoins(gameTexts);
    EXPECT_EQ(slot.campaignInfos, "Campaign without shop");
    EXPECT_EQ(slot.scoreAndCoinsInfos, "Score: 18446744073709551615 - Coins: 4294967295");
}

TEST_F(HeaderStrings, OtherLanguagesUseTheirOwnLines)
{
    // A four-line block in another language, with bytes past ASCII, shows that the labels come
    // from the texts and only the separators ': ' and ' - ' are fixed.
    const auto texts =
        textsWith({"Campagne avec boutique", "Campagne sans boutique", "Points", "Pièces"});
    GameSlotData slot;
    slot.objectValue1 = 48210;
    slot.objectValue3 = 375;
    slot.setCampaign(*texts);
    slot.setScoreAndCoins(*texts);
    EXPECT_EQ(slot.campaignInfos, "Campagne avec boutique");
    EXPECT_EQ(slot.scoreAndCoinsInfos, "Points: 48210 - Pièces: 375");
}

TEST_F(HeaderStrings, MissingTextsAreNamedAndChangeNothing)
{
    // A default-constructed block counts as not loaded.
    const TextsBlocks notLoaded;
    const auto oneLine = textsWith({"Campaign with shop"});
    const auto threeLines = textsWith({"Campaign with shop", "Campaign without shop", "Score"});
    const auto fourLines =
        textsWith({"Campaign with shop", "Campaign without shop", "Score", "Coins"});
    const struct
    {
        const char* name;
        void (GameSlotData::*operation)(const TextsBlocks&);
        const TextsBlocks& texts;
        std::uint32_t campaignType;
        const char* error;
    } cases[] = {
        {"campaign, not loaded", &GameSlotData::setCampaign, notLoaded, 0,
         "campaign texts not loaded"},
        {"campaign, line 1 missing", &GameSlotData::setCampaign, *oneLine, 1,
         "campaign texts hold 1 line, line 1 ('Campaign without shop') is needed"},
        {"campaign type 2", &GameSlotData::setCampaign, *fourLines, 2,
         "campaign type 2 has no campaign text (0 is with shop, 1 without shop)"},
        {"score, not loaded", &GameSlotData::setScoreAndCoins, notLoaded, 0,
         "campaign texts not loaded"},
        {"score, line 2 missing", &GameSlotData::setScoreAndCoins, *oneLine, 0,
         "campaign texts hold 1 line, line 2 ('Score') is needed"},
        {"score, line 3 missing", &GameSlotData::setScoreAndCoins, *threeLines, 0,
         "campaign texts hold 3 lines, line 3 ('Coins') is needed"},
    };
    // Each case sets campaignType on both the marked record and its reference, so sameSlot checks
    // that the failed call changed nothing else.
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        GameSlotData slot = markedSlot();
        slot.campaignType = tc.campaignType;
        EXPECT_EQ(errorOf(tc.operation, slot, tc.texts), tc.error);
        GameSlotData expected = markedSlot();
        expected.campaignType = tc.campaignType;
        EXPECT_TRUE(sameSlot(expected, slot));
    }
}

// The suffix is ' - ' followed by the local date and time to the minute. POSIX TZ offsets count
// west as positive, so EAST-5 is five hours ahead of UTC and 21:14 becomes 02:14 the next day,
// while WEST+9:30 gives 21:14 - 9:30 = 11:44.
TEST(DateString, AppendsTheLocalDateAndTime)
{
    const struct
    {
        const char* zone;
        const char* suffix;
    } cases[] = {
        {"UTC0", " - 2026-11-28 21:14"},
        {"EAST-5", " - 2026-11-29 02:14"}, // five hours east: already the next day
        {"WEST+9:30", " - 2026-11-28 11:44"},
    };
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.zone);
        // Declared inside the loop so the zone is restored after each case.
        ScopedTimeZone zone(tc.zone);
        GameSlotData slot;
        slot.campaignInfos = "Campaign without shop";
        slot.addDateToString(SampleTime);
        EXPECT_EQ(slot.campaignInfos, std::string("Campaign without shop") + tc.suffix);
    }
}

TEST(DateString, CurrentTimeIsUsedWithoutArgument)
{
    ScopedTimeZone zone("UTC0");
    GameSlotData slot;
    slot.campaignInfos = "C";
    // The readings before and after bracket the clock reading the call makes itself.
    const std::time_t before = std::time(nullptr);
    slot.addDateToString();
    const std::time_t after = std::time(nullptr);

    // Accept the minute of either reading, in case the clock turned a minute.
    GameSlotData atBefore;
    atBefore.campaignInfos = "C";
    atBefore.addDateToString(before);
    GameSlotData atAfter;
    atAfter.campaignInfos = "C";
    atAfter.addDateToString(after);
    EXPECT_TRUE(slot.campaignInfos == atBefore.campaignInfos ||
                slot.campaignInfos == atAfter.campaignInfos)
        << slot.campaignInfos;
    // 'C - ' plus a 16-character date and time: the length checks the fixed width whatever the
    // current date is.
    EXPECT_EQ(slot.campaignInfos.size(), std::string("C - 2026-11-28 21:14").size());
}
