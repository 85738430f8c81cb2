#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class TextsBlocks;

// One save slot of the game. The members are in file order (see FORMAT.md).
class GameSlotData
{
public:
    // A new game's slot (values documented in FORMAT.md).
    GameSlotData();

    // campaignInfos = campaign text of `campaignType` (texts lines 0 and 1).
    // Throws std::runtime_error when the texts are not usable or too short,
    // or when campaignType is neither 0 nor 1.
    void setCampaign(const TextsBlocks& texts);
    // Appends " - YYYY-MM-DD HH:MM" (local time) to campaignInfos.
    void addDateToString();
    void addDateToString(std::time_t now);
    // scoreAndCoinsInfos = "<line 2>: <objectValue1> - <line 3>: <objectValue3>".
    // Throws std::runtime_error when the texts are not usable or too short.
    void setScoreAndCoins(const TextsBlocks& texts);

    std::int32_t leadingValue;
    std::uint32_t campaignType;
    std::uint32_t skillLevel;
    std::uint32_t objectValue3;
    double objectValue4;
    std::uint32_t racketSize;
    std::uint32_t objectValue6;
    std::uint32_t objectValue7;
    std::int32_t rimCount;
    unsigned long long objectValue1;
    std::vector<std::uint32_t> bagBonuses;
    std::string campaignInfos;
    std::string scoreAndCoinsInfos;
};
