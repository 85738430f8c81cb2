#pragma once

#include <string>
#include <string_view>

// The values the game itself uses for some of the record's numbers, as the
// "Set values" presets write them. A value outside is still accepted by the
// editor (the player may know better), but it is pointed out.
struct GameRange
{
    long long lowest;
    long long highest;
    // Every value of the range with its meaning in the game.
    std::string_view meaning;
};

// The known ranges; the row tables (gameObjectRows.h) say which member each
// belongs to. A newly learnt range is one more constant here and a pointer in
// its row.
inline constexpr GameRange CampaignTypeRange = {0, 1, "0 with shop, 1 without shop"};
inline constexpr GameRange SkillLevelRange = {0, 2, "0 easy, 1 medium, 2 hard"};
inline constexpr GameRange RacketSizeRange = {0, 2, "0 small, 1 medium, 2 large"};
// "No rim at all" writes -1 and "3 rim even" writes 2: one less than the rims.
inline constexpr GameRange RimCountRange = {-1, 2,
                                            "-1 no rim, 0 one rim, 1 two rims, 2 three rims"};

// The range of the record member `member` ("skillLevel"), from the row
// tables, or nullptr when the game's values for it are not known.
const GameRange* gameRangeOf(std::string_view member);

bool inGameRange(const GameRange& range, long long value);
bool inGameRange(const GameRange& range, unsigned long long value);
bool inGameRange(const GameRange& range, double value);

// "the game uses 0 easy, 1 medium, 2 hard"
std::string gameUses(const GameRange& range);
