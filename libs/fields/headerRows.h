#pragma once

#include "gameSave/gameSlotData.h"

#include <array>
#include <cstddef>
#include <string>

// The rows of the header page, described once: which header string each row
// holds and the name a check gives it when the field is empty.
enum class HeaderRow : std::size_t
{
    Campaign,
    ScoreAndCoins,
};

struct HeaderRowEntry
{
    HeaderRow row;
    // "<name> is empty, data is not valid."
    const char* name;
    std::string GameSlotData::*member;
};

inline const std::array<HeaderRowEntry, 2> HeaderRows = {{
    {HeaderRow::Campaign, "Header campaign and date", &GameSlotData::campaignInfos},
    {HeaderRow::ScoreAndCoins, "Header score and coin", &GameSlotData::scoreAndCoinsInfos},
}};

constexpr std::size_t indexOf(HeaderRow row)
{
    return static_cast<std::size_t>(row);
}
