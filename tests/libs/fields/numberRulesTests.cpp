/*
 * Checks the text-to-number rules the fields use, and the fixed-decimal writer paired with them.
 * readUnsigned32 and readUnsigned64 share one table through expectIntegerOutcome, so each text is
 * judged against both limits side by side. readReal and readRealOver are checked on decimals,
 * infinities, NaNs and the sign of zero. formatReal is checked for its six-decimal text and for
 * reading back to that same text, and readIntegerEnd and readRealEnd give the offset where each
 * rule stops.
 */
#include "fields/numberRules.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

namespace
{
// The three results a text can be expected to give: a value, std::invalid_argument or
// std::out_of_range.
enum class Outcome
{
    Value,
    InvalidArgument,
    OutOfRange
};

// One text with its expected result under the 32-bit reader and under the 64-bit reader; the value
// is compared only when the outcome is Value.
struct IntegerCase
{
    std::string text;
    Outcome outcome32;
    std::uint32_t value32;
    Outcome outcome64;
    unsigned long long value64;
};

constexpr auto V = Outcome::Value;
constexpr auto Invalid = Outcome::InvalidArgument;
constexpr auto Range = Outcome::OutOfRange;

// Negative texts wrap as strtoul does: the magnitude is read and checked against the reader's own
// limit, then negated in unsigned arithmetic. So "-4294967295" gives 2^32 - 4294967295 = 1 at 32
// bits, while "-4294967296" is out of range there but gives 2^64 - 4294967296 at 64 bits. Reading
// stops at the first character that cannot continue an integer, so "3.7" and "1e3" give 3 and 1.
const IntegerCase IntegerCases[] = {
    {"7", V, 7, V, 7},
    {"  7", V, 7, V, 7},
    {"\t\n\v\f\r7", V, 7, V, 7},
    {"+7", V, 7, V, 7},
    {"7 apples", V, 7, V, 7},
    {"3.7", V, 3, V, 3},
    {"1e3", V, 1, V, 1},
    {"007", V, 7, V, 7},
    {"0", V, 0, V, 0},
    {"-0", V, 0, V, 0},
    {"-1", V, 4294967295u, V, 18446744073709551615ull},
    {"-3", V, 4294967293u, V, 18446744073709551613ull},
    {"-4294967295", V, 1, V, 18446744069414584321ull},
    {"4294967295", V, 4294967295u, V, 4294967295ull},
    {"2147483648", V, 2147483648u, V, 2147483648ull},
    {"4294967296", Range, 0, V, 4294967296ull},
    {"-4294967296", Range, 0, V, 18446744069414584320ull},
    {"18446744073709551615", Range, 0, V, 18446744073709551615ull},
    {"18446744073709551616", Range, 0, Range, 0},
    {"-18446744073709551615", Range, 0, V, 1},
    {"99999999999999999999", Range, 0, Range, 0},
    {"123456789012345678901234567890 trailing", Range, 0, Range, 0},
    {"", Invalid, 0, Invalid, 0},
    {"   ", Invalid, 0, Invalid, 0},
    {"seven", Invalid, 0, Invalid, 0},
    {"+", Invalid, 0, Invalid, 0},
    {"-", Invalid, 0, Invalid, 0},
    {"+-7", Invalid, 0, Invalid, 0},
    {"- 7", Invalid, 0, Invalid, 0},
    {".5", Invalid, 0, Invalid, 0},
    // A no-break space is not white space of the "C" locale.
    {"\xC2\xA0"
     "7",
     Invalid, 0, Invalid, 0},
};

// Runs one reader on one text and checks its outcome; either exception must carry the message
// "stoul", whichever width read the text.
template <typename Read, typename Value>
void expectIntegerOutcome(Read read, const std::string& text, Outcome outcome, Value expected)
{
    SCOPED_TRACE("text '" + text + "'");
    switch (outcome)
    {
    case Outcome::Value:
        EXPECT_EQ(read(text), expected);
        break;
    case Outcome::InvalidArgument:
        try
        {
            read(text);
            // Reached only if the reader returned instead of throwing.
            ADD_FAILURE() << "no std::invalid_argument";
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_STREQ(error.what(), "stoul");
        }
        break;
    case Outcome::OutOfRange:
        try
        {
            read(text);
            ADD_FAILURE() << "no std::out_of_range";
        }
        catch (const std::out_of_range& error)
        {
            EXPECT_STREQ(error.what(), "stoul");
        }
        break;
    }
}

// Every text goes to both readers, so a change to one width's limit shows up against the other
// column.
TEST(IntegerRules, ReadLikeStrtoulWithTheirOwnLimit)
{
    for (const IntegerCase& c : IntegerCases)
    {
        expectIntegerOutcome(readUnsigned32, c.text, c.outcome32, c.value32);
        expectIntegerOutcome(readUnsigned64, c.text, c.outcome64, c.value64);
    }
}

struct RealCase
{
    std::string text;
    Outcome outcome;
    double value;
};

// Unlike the integer rule, the real rule takes a leading dot, a fraction and an exponent. An
// exponent with no digits ("5e", "5e+x") is dropped and the mantissa kept, and a comma ends the
// number, so "1,5" gives 1. Magnitudes past what a double holds, such as 1e400 and 1e-400, are out
// of range.
const RealCase RealCases[] = {
    {"2.500000", V, 2.5},
    {"  2.5", V, 2.5},
    {"+2.5", V, 2.5},
    {"-1", V, -1.0},
    {"-1.000000", V, -1.0},
    {"3.7", V, 3.7},
    {"1e3", V, 1000.0},
    {"1E+3", V, 1000.0},
    {"2.5e-1", V, 0.25},
    {".5", V, 0.5},
    {"5.", V, 5.0},
    {"7 apples", V, 7.0},
    {"1.5.3", V, 1.5},
    {"5e", V, 5.0},
    {"5e+", V, 5.0},
    {"5e+x", V, 5.0},
    {"4294967296", V, 4294967296.0},
    {"0.1", V, 0.1},
    {"1,5", V, 1.0},
    {"", Invalid, 0.0},
    {"   ", Invalid, 0.0},
    {"seven", Invalid, 0.0},
    {".", Invalid, 0.0},
    {"-", Invalid, 0.0},
    {"+.", Invalid, 0.0},
    {"e5", Invalid, 0.0},
    {"in", Invalid, 0.0},
    {"na", Invalid, 0.0},
    {"- inf", Invalid, 0.0},
    {"1e400", Range, 0.0},
    {"-1e400", Range, 0.0},
    {"1e-400", Range, 0.0},
};

TEST(RealRule, ReadsTheLongestDecimalNumber)
{
    for (const RealCase& c : RealCases)
    {
        SCOPED_TRACE("text '" + c.text + "'");
        switch (c.outcome)
        {
        case Outcome::Value:
            EXPECT_EQ(readReal(c.text), c.value);
            break;
        case Outcome::InvalidArgument:
            EXPECT_THROW(readReal(c.text), std::invalid_argument);
            break;
        case Outcome::OutOfRange:
            EXPECT_THROW(readReal(c.text), std::out_of_range);
            break;
        }
    }
}

// Unlike the integer readers, whose message is only "stoul", readReal quotes the text that failed.
TEST(RealRule, ErrorMessagesNameTheText)
{
    try
    {
        readReal("seven");
        FAIL() << "no std::invalid_argument";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_NE(std::string(error.what()).find("'seven'"), std::string::npos) << error.what();
    }
    try
    {
        readReal("1e400");
        FAIL() << "no std::out_of_range";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_NE(std::string(error.what()).find("'1e400'"), std::string::npos) << error.what();
    }
}

// The infinities and NaNs that "%f" writes, in any case and with the longer
// spellings strtod takes; whatever follows is ignored, as after digits.
TEST(RealRule, ReadsInfinitiesAndNans)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* text;
        double value; // a NaN here means: any NaN of this sign
    } cases[] = {
        {"inf", inf},
        {"-inf", -inf},
        {"+inf", inf},
        {"INF", inf},
        {"  -Inf", -inf},
        {"infinity", inf},
        {"-INFINITY", -inf},
        {"infinit", inf},
        {"inf apples", inf},
        {"nan", std::nan("")},
        {"-nan", -std::nan("")},
        {"NaN", std::nan("")},
        {"-NAN", -std::nan("")},
        {"nan(123)", std::nan("")},
        {"nan(", std::nan("")},
        {"nan(1 2)", std::nan("")},
    };
    // A NaN never compares equal, so each case checks NaN-ness and sign separately and compares
    // values only when the expected value is not a NaN.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        const double read = readReal(c.text);
        EXPECT_EQ(std::isnan(read), std::isnan(c.value));
        EXPECT_EQ(std::signbit(read), std::signbit(c.value));
        if (!std::isnan(c.value))
        {
            EXPECT_EQ(read, c.value);
        }
    }
}

// readRealOver takes the value already held. When the text reads to a NaN with the same sign as a
// held NaN, the held bits come back unchanged, so showing a field and reading it again keeps a
// NaN's payload.
TEST(RealRule, NanOverANanOfTheSameSignKeepsItsBits)
{
    const auto bits = [](double value)
    {
        std::uint64_t result = 0;
        std::memcpy(&result, &value, sizeof result);
        return result;
    };
    const auto fromBits = [](std::uint64_t value)
    {
        double result = 0.0;
        std::memcpy(&result, &value, sizeof result);
        return result;
    };
    // Built from raw bits because no text spells a payload.
    const double payload = fromBits(0x7FF0000000000123u);
    const double negativePayload = fromBits(0xFFF8000000abc000u);
    EXPECT_EQ(bits(readRealOver("nan", payload)), bits(payload));
    EXPECT_EQ(bits(readRealOver("-nan", negativePayload)), bits(negativePayload));
    // Any other text is read as it stands.
    EXPECT_TRUE(std::signbit(readRealOver("-nan", payload)));
    // The held value is not a NaN, so "nan" reads to the plain quiet NaN.
    EXPECT_EQ(bits(readRealOver("nan", 2.5)), bits(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(readRealOver("2.5", payload), 2.5);
    EXPECT_EQ(readRealOver("inf", payload), std::numeric_limits<double>::infinity());
}

TEST(RealRule, NegativeZeroKeepsItsSign)
{
    EXPECT_TRUE(std::signbit(readReal("-0.0")));
}

// Matches "%f": six rounded decimals, so 0.0000004 shows as 0.000000 and 0.0000006 as 0.000001.
// Infinities and NaNs are written as lower-case words with their sign.
TEST(FormatReal, WritesFixedSixDecimals)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {2.5, "2.500000"},
        {0.0, "0.000000"},
        {-1.0, "-1.000000"},
        {1000.0, "1000.000000"},
        {0.0000004, "0.000000"},
        {0.0000006, "0.000001"},
        {123456789.125, "123456789.125000"},
        {4294967296.0, "4294967296.000000"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(formatReal(c.value), c.text) << "value " << c.value;
    }
}

// Six decimals can drop digits, so the check is that the shown text is stable: 1.0/3.0 shows
// "0.333333", reads to 0.333333 and shows "0.333333" again.
TEST(FormatReal, EveryWrittenTextReadsBackToTheValueShown)
{
    const double values[] = {2.5,
                             -1.0,
                             0.0,
                             0.1,
                             3.7,
                             1e-7,
                             123.4567891,
                             -0.03125,
                             1e15,
                             1e300,
                             -1e308,
                             6.02e23,
                             1.0 / 3.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values)
    {
        const std::string shown = formatReal(value);
        const double read = readReal(shown);
        // Writing the read value again must give the same text: nothing is
        // lost between the field and the record.
        EXPECT_EQ(formatReal(read), shown) << "value " << value;
    }
    // Values with at most six exact binary-representable decimals come back unchanged.
    for (const double value : {2.5, -1.0, 0.0, 0.125, 1000.0, -0.03125, 1e15})
    {
        EXPECT_EQ(readReal(formatReal(value)), value) << "value " << value;
    }
}
// Both ends count leading white space and are 0 when nothing reads. "3.7" ends at 1 for the
// integer rule but at 3 for the real one, and "5e+" ends at 1 for reals because the dangling
// exponent is not taken.
TEST(NumberEnd, IsWhereTheRulesStopReading)
{
    const struct
    {
        std::string text;
        std::size_t integerEnd;
        std::size_t realEnd;
    } cases[] = {
        {"7", 1, 1},   {"  7", 3, 3}, {"7 apples", 1, 1}, {"-12x", 3, 3},  {"3.7", 1, 3},
        {"1e3", 1, 3}, {"5e+", 1, 1}, {".5", 0, 2},       {"seven", 0, 0}, {"", 0, 0},
        {"   ", 0, 0}, {"+", 0, 0},   {"2.500000", 1, 8},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(readIntegerEnd(c.text), c.integerEnd) << "text '" << c.text << "'";
        EXPECT_EQ(readRealEnd(c.text), c.realEnd) << "text '" << c.text << "'";
    }
}
} // namespace
