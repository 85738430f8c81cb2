#pragma once

#include <cstddef>
#include <string>

// The rows of the bag bonuses page: counter i of the record under label i of
// the page's texts file.

inline constexpr const char* BagBonusesTextsFile = "savesEditorBagBonuses.txt";

// The counters the page has labels for.
inline constexpr std::size_t BagBonusRowCount = 6;

// "bagBonuses[2]": the counter's key in velmorra-slot and in messages.
inline std::string bagBonusKey(std::size_t row)
{
    return "bagBonuses[" + std::to_string(row) + "]";
}
