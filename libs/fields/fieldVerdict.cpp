#include "fields/fieldVerdict.h"

#include "fields/gameRanges.h"
#include "fields/numberRules.h"

#include <cstdint>
#include <stdexcept>

namespace
{
bool onlyBlanks(const std::string& text, std::size_t from = 0)
{
    return text.find_first_not_of(" \t\n\v\f\r", from) == std::string::npos;
}

// A field holding nothing but blanks; a field whose characters did not
// convert also arrives empty here, and that is no blank.
bool blankField(const std::string& text)
{
    return !text.empty() && onlyBlanks(text);
}

bool hasMinusSign(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
    return first != std::string::npos && text[first] == '-';
}

std::string limitOf(ReadingRule reading)
{
    return reading == ReadingRule::Unsigned64 ? "18446744073709551615" : "4294967295";
}

FieldVerdict error(std::string reason, std::string explanation)
{
    return {FieldState::Error, std::move(reason), std::move(explanation)};
}

// Whatever follows the number is ignored by the rules; say so, since "7 apples"
// or "3.7" reading as a plain number surprises.
FieldVerdict fine(const std::string& text, std::size_t numberEnd, const std::string& shown)
{
    if (onlyBlanks(text, numberEnd))
    {
        return {};
    }
    return {FieldState::Fine, "", "reads " + shown + "; the rest is ignored"};
}

template <typename Value>
FieldVerdict withinRange(FieldVerdict verdict, const GameRange* range, Value value,
                         const std::string& shown)
{
    if (range == nullptr || inGameRange(*range, value))
    {
        return verdict;
    }
    return {FieldState::Warning, shown + " is not a value the game uses", gameUses(*range)};
}

FieldVerdict judgeInteger(const FieldRule& rule, const std::string& text)
{
    try
    {
        if (rule.reading == ReadingRule::Unsigned64)
        {
            const unsigned long long value = readUnsigned64(text);
            const std::string shown = std::to_string(value);
            return withinRange(fine(text, readIntegerEnd(text), shown), rule.range, value, shown);
        }
        const std::uint32_t value = readUnsigned32(text);
        if (rule.reading == ReadingRule::Signed32)
        {
            const long long stored = static_cast<std::int32_t>(value);
            const std::string shown = std::to_string(stored);
            return withinRange(fine(text, readIntegerEnd(text), shown), rule.range, stored, shown);
        }
        const unsigned long long stored = value;
        const std::string shown = std::to_string(stored);
        return withinRange(fine(text, readIntegerEnd(text), shown), rule.range, stored, shown);
    }
    catch (const std::invalid_argument& failure)
    {
        return error(failure.what(),
                     blankField(text) ? "only blanks, no number" : "not a whole number");
    }
    catch (const std::out_of_range& failure)
    {
        const std::string limit = limitOf(rule.reading);
        return error(failure.what(), hasMinusSign(text) ? "below -" + limit : "above " + limit);
    }
}

FieldVerdict judgeReal(const FieldRule& rule, const std::string& text)
{
    try
    {
        const double value = readReal(text);
        const std::string shown = formatReal(value);
        return withinRange(fine(text, readRealEnd(text), shown), rule.range, value, shown);
    }
    catch (const std::invalid_argument& failure)
    {
        return error(failure.what(), blankField(text) ? "only blanks, no number" : "not a number");
    }
    catch (const std::out_of_range& failure)
    {
        return error(failure.what(), "too large or too close to zero for a real number");
    }
}
} // namespace

FieldVerdict judgeField(const FieldRule& rule, const std::string& text, bool fieldIsEmpty)
{
    if (fieldIsEmpty)
    {
        return error(rule.emptyReason, rule.reading == ReadingRule::Text
                                           ? "empty: the game needs a text here"
                                           : "empty: type a number");
    }
    switch (rule.reading)
    {
    case ReadingRule::Text:
        return {};
    case ReadingRule::Real:
        return judgeReal(rule, text);
    case ReadingRule::Unsigned32:
    case ReadingRule::Signed32:
    case ReadingRule::Unsigned64:
        break;
    }
    return judgeInteger(rule, text);
}

std::string verdictText(const FieldVerdict& verdict)
{
    if (verdict.reason.empty())
    {
        return verdict.explanation;
    }
    if (verdict.explanation.empty())
    {
        return verdict.reason;
    }
    return verdict.reason + "\n" + verdict.explanation;
}
