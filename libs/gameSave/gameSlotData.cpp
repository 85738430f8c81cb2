#include "gameSave/gameSlotData.h"

#include "support/textsBlocks.h"

#include <stdexcept>

namespace
{
// Lines of the campaign texts file used for the header strings.
constexpr std::size_t ScoreLine = 2;
constexpr std::size_t CoinsLine = 3;
// Indexed by line number, used only to name a missing line in messages.
const char* const LineRoles[] = {"Campaign with shop", "Campaign without shop", "Score", "Coins"};

// Throws unless `texts` is loaded and holds line `index`.
void requireLine(const TextsBlocks& texts, std::size_t index)
{
    if (!texts)
    {
        throw std::runtime_error("campaign texts not loaded");
    }
    if (texts.size() <= index)
    {
        throw std::runtime_error("campaign texts hold " + std::to_string(texts.size()) +
                                 (texts.size() == 1 ? " line" : " lines") + ", line " +
                                 std::to_string(index) + " ('" + LineRoles[index] + "') is needed");
    }
}
} // namespace

GameSlotData::GameSlotData()
    : leadingValue(1), campaignType(0), skillLevel(1), objectValue3(0), objectValue4(1.0),
      racketSize(1), objectValue6(1), objectValue7(3), rimCount(-1), objectValue1(0),
      bagBonuses(6, 0), campaignInfos("Campaign with shop"),
      scoreAndCoinsInfos("Score: 0 - Coins: 0")
{
}

void GameSlotData::setCampaign(const TextsBlocks& texts)
{
    if (!texts)
    {
        throw std::runtime_error("campaign texts not loaded");
    }
    if (campaignType > 1)
    {
        throw std::runtime_error("campaign type " + std::to_string(campaignType) +
                                 " has no campaign text (0 is with shop, 1 without shop)");
    }
    requireLine(texts, campaignType);
    campaignInfos = texts[campaignType];
}

void GameSlotData::addDateToString()
{
    addDateToString(std::time(nullptr));
}

void GameSlotData::addDateToString(std::time_t now)
{
    std::tm local{};
    // localtime_r fills the caller's tm rather than shared storage.
    if (localtime_r(&now, &local) == nullptr)
    {
        throw std::runtime_error("cannot convert the time " + std::to_string(now) +
                                 " to a local date");
    }
    char date[64];
    // strftime returns 0 when the text does not fit the buffer, which is treated as a failure.
    if (std::strftime(date, sizeof date, " - %Y-%m-%d %H:%M", &local) == 0)
    {
        throw std::runtime_error("cannot format the date of time " + std::to_string(now));
    }
    campaignInfos += date;
}

void GameSlotData::setScoreAndCoins(const TextsBlocks& texts)
{
    requireLine(texts, ScoreLine);
    requireLine(texts, CoinsLine);
    // With lines "Score" and "Coins", objectValue1 120 and objectValue3 45, this gives "Score: 120
    // - Coins: 45".
    scoreAndCoinsInfos = texts[ScoreLine] + ": " + std::to_string(objectValue1) + " - " +
                         texts[CoinsLine] + ": " + std::to_string(objectValue3);
}
