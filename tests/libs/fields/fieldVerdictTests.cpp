/*
 * Tests how judgeField judges a field's text under a reading rule and an optional game range. Each
 * table row gives the text, whether the field is empty and whether the page showed the text for
 * the slot, and expects a state, a reason and an explanation. Further tests check how verdictText
 * and verdictLine join those parts, how ranges are looked up by record member, that each range
 * names its values in order, and that range comparison does not wrap.
 */
#include "fields/fieldVerdict.h"
#include "fields/gameObjectRows.h"
#include "fields/gameRanges.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
const std::string GameObjectEmpty = "wxTextCtrl of is empty.";
const std::string HeaderEmpty = "Header campaign and date is empty, data is not valid.";

// Each rule pairs a reading with the message reported for an empty field; the last three also take
// a game range, looked up by member name.
const FieldRule Plain32{ReadingRule::Unsigned32, GameObjectEmpty};
const FieldRule Plain64{ReadingRule::Unsigned64, GameObjectEmpty};
const FieldRule Real{ReadingRule::Real, GameObjectEmpty};
const FieldRule Header{ReadingRule::Text, HeaderEmpty};
const FieldRule Skill{ReadingRule::Unsigned32, GameObjectEmpty, gameRangeOf("skillLevel")};
const FieldRule Campaign{ReadingRule::Unsigned32, GameObjectEmpty, gameRangeOf("campaignType")};
const FieldRule Rims{ReadingRule::Signed32, GameObjectEmpty, gameRangeOf("rimCount")};

constexpr auto Fine = FieldState::Fine;
constexpr auto Warning = FieldState::Warning;
constexpr auto Error = FieldState::Error;

// The game's value meanings as the ranges state them; an explanation quotes them first.
const std::string Skills = "the game uses 0 easy, 1 medium, 2 hard";
const std::string RimValues = "the game uses -1 no rim, 0 one rim, 1 two rims, 2 three rims";

// Holds its rule by reference. The rules above are defined earlier in this file, so they are built
// before the table that refers to them.
struct VerdictCase
{
    const FieldRule& rule;
    std::string text;
    // Whether the control itself is empty, kept apart from the text: here an empty text in a field
    // that is not empty gives the conversion's error, not the rule's empty message.
    bool fieldIsEmpty;
    FieldState state;
    std::string reason;
    // Second part of the verdict; it is empty when the reason says enough, as for trailing text
    // alone or for a wrap alone.
    std::string explanation;
    // The text is what the page showed for the slot, not typed.
    bool shownForSlot = false;
};

// Wrapping follows unsigned arithmetic: -5 becomes 4294967296 - 5 = 4294967291 in 32 bits and
// 18446744073709551611 in 64, and a slot value of 4000000000 shows as -294967296. A minus sign
// allows magnitudes up to the type's maximum, so -4294967295 is accepted as 1. When a range
// warning takes the reason, the wrap and trailing-text notes move into the explanation. The signed
// rim rule stores 4294967295 bit for bit as -1, and 2147483648 as -2147483648.
const VerdictCase VerdictCases[] = {
    // The 32-bit rule: the reason is the exception checking the fields reports.
    {Plain32, "seven", false, Error, "stoul", "not a whole number"},
    {Plain32, "", true, Error, GameObjectEmpty, "empty: type a number"},
    {Plain32, "4294967296", false, Error, "stoul", "above 4294967295"},
    {Plain32, "-4294967296", false, Error, "stoul", "below -4294967295"},
    {Plain32, "   ", false, Error, "stoul", "only blanks, no number"},
    {Plain32, "+", false, Error, "stoul", "not a whole number"},
    // Characters the conversion cannot represent arrive as no text at all.
    {Plain32, "", false, Error, "stoul", "not a whole number"},
    {Plain32, "  7", false, Fine, "", ""},
    {Plain32, "7 ", false, Fine, "", ""},
    // A minus sign wraps in an unsigned member: said when typed; when the page
    // showed it, it is how the slot's large value shows.
    {Plain32, "-1", false, Warning, "-1 is stored as 4294967295", ""},
    {Plain32, " -5 ", false, Warning, "-5 is stored as 4294967291", ""},
    {Plain32, "-4294967295", false, Warning, "-4294967295 is stored as 1", ""},
    {Plain32, "-0", false, Fine, "", ""},
    {Plain32, "-294967296", false, Warning, "the slot holds 4000000000", "", true},
    {Plain32, "-1", false, Warning, "the slot holds 4294967295", "", true},
    {Plain32, "7", false, Fine, "", "", true},
    {Plain32, "4294967295", false, Fine, "", ""},
    // Text after the number is ignored: said, since "1ab" storing 1 surprises.
    {Plain32, "7 apples", false, Warning, "reads 7; the rest is ignored", ""},
    {Plain32, "1ab", false, Warning, "reads 1; the rest is ignored", ""},
    {Plain32, "3.7", false, Warning, "reads 3; the rest is ignored", ""},
    {Plain32, "-1x", false, Warning, "-1 is stored as 4294967295",
     "reads 4294967295; the rest is ignored"},
    // The 64-bit rule has its own limit.
    {Plain64, "4294967296", false, Fine, "", ""},
    {Plain64, "-5", false, Warning, "-5 is stored as 18446744073709551611", ""},
    {Plain64, "18446744073709551616", false, Error, "stoul", "above 18446744073709551615"},
    {Plain64, "-18446744073709551616", false, Error, "stoul", "below -18446744073709551615"},
    {Plain64, "seven", false, Error, "stoul", "not a whole number"},
    // The real rule's messages name the text.
    {Real, "2.5", false, Fine, "", ""},
    {Real, "2.5kg", false, Warning, "reads 2.500000; the rest is ignored", ""},
    {Real, "-2.5", false, Fine, "", ""},
    {Real, "seven", false, Error, "no real number in 'seven'", "not a number"},
    {Real, " ", false, Error, "no real number in ' '", "only blanks, no number"},
    {Real, "1e400", false, Error, "real number out of the range of a double in '1e400'",
     "too large or too close to zero for a real number"},
    {Real, "", true, Error, GameObjectEmpty, "empty: type a number"},
    // Header strings: only emptiness fails; blanks are a text.
    {Header, "", true, Error, HeaderEmpty, "empty: the game needs a text here"},
    {Header, " ", false, Fine, "", ""},
    {Header, "Campaign with shop", false, Fine, "", ""},
    // The game's ranges warn about values the number rules accept.
    {Skill, "2", false, Fine, "", ""},
    {Skill, "3", false, Warning, "3 is not a value the game uses", Skills},
    // What the text does not say follows the game's values, a line each.
    {Skill, "-1", false, Warning, "4294967295 is not a value the game uses",
     Skills + "\n-1 is stored as 4294967295"},
    {Skill, "-1", false, Warning, "4294967295 is not a value the game uses",
     Skills + "\nthe slot holds 4294967295", true},
    {Skill, "3 apples", false, Warning, "3 is not a value the game uses",
     Skills + "\nreads 3; the rest is ignored"},
    {Skill, "2 apples", false, Warning, "reads 2; the rest is ignored", ""},
    {Skill, "seven", false, Error, "stoul", "not a whole number"},
    {Skill, "", true, Error, GameObjectEmpty, "empty: type a number"},
    {Campaign, "1", false, Fine, "", ""},
    {Campaign, "2", false, Warning, "2 is not a value the game uses",
     "the game uses 0 with shop, 1 without shop"},
    // The rim count is stored bit for bit into a signed member.
    {Rims, "-1", false, Fine, "", ""},
    {Rims, "-1 rim", false, Warning, "reads -1; the rest is ignored", ""},
    {Rims, "4294967295", false, Fine, "", ""},
    {Rims, "2", false, Fine, "", ""},
    {Rims, "3", false, Warning, "3 is not a value the game uses", RimValues},
    {Rims, "-2", false, Warning, "-2 is not a value the game uses", RimValues},
    {Rims, "2147483648", false, Warning, "-2147483648 is not a value the game uses", RimValues},
};

TEST(FieldVerdict, GivesCheckingsReasonAndThePlayersWords)
{
    for (const VerdictCase& c : VerdictCases)
    {
        SCOPED_TRACE("text '" + c.text + "'" + (c.fieldIsEmpty ? " (empty field)" : "") +
                     (c.shownForSlot ? " (shown for the slot)" : ""));
        const FieldVerdict verdict = judgeField(c.rule, c.text, c.fieldIsEmpty, c.shownForSlot);
        EXPECT_EQ(verdict.state, c.state);
        // outsideGameRange must be set exactly when the reason is a range warning, including when
        // the value that falls outside is a wrapped one.
        EXPECT_EQ(verdict.outsideGameRange,
                  c.reason.find("not a value the game uses") != std::string::npos);
        EXPECT_EQ(verdict.reason, c.reason);
        EXPECT_EQ(verdict.explanation, c.explanation);
    }
}

TEST(FieldVerdict, TextPutsTheReasonFirstAndTheWordsUnderIt)
{
    // The reason comes first and the explanation follows after a newline. A reason alone is the
    // whole text, and a fine field gives an empty text. These calls leave the fourth argument at
    // its default.
    EXPECT_EQ(verdictText(judgeField(Plain32, "seven", false)), "stoul\nnot a whole number");
    EXPECT_EQ(verdictText(judgeField(Skill, "3", false)),
              "3 is not a value the game uses\n" + Skills);
    EXPECT_EQ(verdictText(judgeField(Plain32, "7 apples", false)), "reads 7; the rest is ignored");
    EXPECT_EQ(verdictText(judgeField(Plain32, "7", false)), "");
}

TEST(FieldVerdict, LineJoinsTheWordsForTheLog)
{
    // For the log the parts join on one line with "; ". For "-1x" that gives the range warning,
    // the game's values, the wrap and the trailing text: four parts from a reason whose
    // explanation had three lines.
    EXPECT_EQ(verdictLine(judgeField(Skill, "3", false)),
              "3 is not a value the game uses; " + Skills);
    EXPECT_EQ(verdictLine(judgeField(Skill, "-1x", false)),
              "4294967295 is not a value the game uses; " + Skills +
                  "; -1 is stored as 4294967295; reads 4294967295; the rest is ignored");
    EXPECT_EQ(verdictLine(judgeField(Plain32, "-5", false)), "-5 is stored as 4294967291");
    EXPECT_EQ(verdictLine(judgeField(Plain32, "seven", false)), "stoul; not a whole number");
    EXPECT_EQ(verdictLine(judgeField(Plain32, "5", false)), "");
}

TEST(GameRanges, AreFoundByRecordMember)
{
    // Ranges are found by record member name; a member with no range, and the empty name, give
    // null.
    const GameRange* skill = gameRangeOf("skillLevel");
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->lowest, 0);
    EXPECT_EQ(skill->highest, 2);
    ASSERT_NE(gameRangeOf("racketSize"), nullptr);
    ASSERT_NE(gameRangeOf("campaignType"), nullptr);
    const GameRange* rims = gameRangeOf("rimCount");
    ASSERT_NE(rims, nullptr);
    EXPECT_EQ(rims->lowest, -1);
    EXPECT_EQ(rims->highest, 2);
    EXPECT_EQ(gameRangeOf("objectValue3"), nullptr);
    EXPECT_EQ(gameRangeOf(""), nullptr);
}

TEST(GameRanges, NameEveryValueTheyAllow)
{
    for (const GameObjectRowEntry& entry : GameObjectRows)
    {
        // Rows without a game range have no meaning text to check.
        if (entry.range == nullptr)
        {
            continue;
        }
        const GameRange& range = *entry.range;
        SCOPED_TRACE(entry.name);
        ASSERT_LE(range.lowest, range.highest);
        std::string rest(range.meaning);
        // Walks the meaning once: each value from lowest to highest must start what is left, and
        // then everything up to the next ", " is dropped. For "0 easy, 1 medium, 2 hard" the rest
        // goes to "1 medium, 2 hard", then "2 hard", then empty.
        for (long long value = range.lowest; value <= range.highest; ++value)
        {
            // In order, each value once: "0 easy, 1 medium, 2 hard".
            const std::string entry = std::to_string(value) + " ";
            // rfind from position 0 can only match at the start, so this is a starts-with test.
            ASSERT_EQ(rest.rfind(entry, 0), 0u) << "'" << rest << "' should start with " << value;
            const std::size_t next = rest.find(", ");
            rest = next == std::string::npos ? "" : rest.substr(next + 2);
        }
        EXPECT_EQ(rest, "") << "values beyond the range are named";
    }
}

TEST(GameRanges, CompareEveryNumberTypeWithoutWrapping)
{
    // Each number type is compared by value. The largest unsigned does not wrap to -1, and a
    // fraction between the bounds counts as inside, as 1.5 does in -1..2. No unsigned value falls
    // in an all-negative range.
    const GameRange& rims = *gameRangeOf("rimCount");
    EXPECT_TRUE(inGameRange(rims, -1LL));
    EXPECT_FALSE(inGameRange(rims, -2LL));
    EXPECT_TRUE(inGameRange(rims, 0ULL));
    EXPECT_FALSE(inGameRange(rims, std::numeric_limits<unsigned long long>::max()));
    EXPECT_TRUE(inGameRange(rims, 1.5));
    EXPECT_FALSE(inGameRange(rims, 2.5));
    const GameRange negativeOnly{-3, -1, ""};
    EXPECT_FALSE(inGameRange(negativeOnly, 0ULL));
    EXPECT_FALSE(inGameRange(negativeOnly, std::numeric_limits<unsigned long long>::max()));
}
} // namespace
