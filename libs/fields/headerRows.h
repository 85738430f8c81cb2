#pragma once

#include "gameSave/gameSlotData.h"

#include <array>
#include <cstddef>
#include <string>

// The rows of the header page, described once: which header string each row
// holds and the name a check gives it when the field is empty.

// The texts file (in the language folder) whose label i names row i.
inline constexpr const char* HeaderTextsFile = "savesEditorHeaders.txt";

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
    // The member's name: its key in velmorra-slot and its JSON form.
    const char* key;
};

inline const std::array<HeaderRowEntry, 2> HeaderRows = {{
    {HeaderRow::Campaign, "Header campaign and date", &GameSlotData::campaignInfos,
     "campaignInfos"},
    {HeaderRow::ScoreAndCoins, "Header score and coin", &GameSlotData::scoreAndCoinsInfos,
     "scoreAndCoinsInfos"},
}};

constexpr std::size_t indexOf(HeaderRow row)
{
    return static_cast<std::size_t>(row);
}
