/*
 * Judges a field's text against a FieldRule. An empty field or text that does not convert gives an
 * Error verdict. A value that reads but is outside the rule's game range, or whose text does not
 * plainly say what is stored, gives a Warning. Text that states its value plainly gives the
 * default verdict. Integer fields are read by numberRules, and its invalid_argument and
 * out_of_range exceptions become error reasons and explanations. verdictText and verdictLine
 * flatten a verdict into several lines or into a single line.
 */
#include "fields/fieldVerdict.h"

#include "fields/gameRanges.h"
#include "fields/numberRules.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace
{
bool onlyBlanks(const std::string& text, std::size_t from = 0)
{
    // Blanks are the six whitespace characters of the C locale.
    return text.find_first_not_of(" \t\n\v\f\r", from) == std::string::npos;
}

// A field holding nothing but blanks; a field whose characters did not
// convert also arrives empty here, and that is no blank.
bool blankField(const std::string& text)
{
    // An empty string therefore is not blank, and its explanation becomes "not a whole number" or
    // "not a number".
    return !text.empty() && onlyBlanks(text);
}

bool hasMinusSign(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
    // Only the first non-blank character counts: " -5" has a minus sign, while "5-" does not.
    return first != std::string::npos && text[first] == '-';
}

std::string limitOf(ReadingRule reading)
{
    // These are the largest 64-bit and 32-bit unsigned values. Signed32 also reads through the
    // 32-bit reader, so it shares the second limit.
    return reading == ReadingRule::Unsigned64 ? "18446744073709551615" : "4294967295";
}

FieldVerdict error(std::string reason, std::string explanation)
{
    return {FieldState::Error, std::move(reason), std::move(explanation)};
}

// The number as the text writes it, without the blanks before it: "-5" of " -5 apples".
std::string numberAsWritten(const std::string& text, std::size_t numberEnd)
{
    const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
    // When the text is all blanks, or the number would start at or after numberEnd, the whole text
    // is returned.
    return first == std::string::npos || first >= numberEnd ? text
                                                            : text.substr(first, numberEnd - first);
}

// What a field stores when its text does not say it plainly, one finding a
// line. The rules ignore whatever follows the number ("7 apples" and "3.7"
// read as plain numbers), and in an unsigned member a minus sign wraps.
struct Findings
{
    std::vector<std::string> lines;

    void restIgnored(const std::string& text, std::size_t numberEnd, const std::string& shown)
    {
        // "7 apples" (numberEnd 1) gives "reads 7; the rest is ignored". Trailing blanks alone
        // give no finding.
        if (!onlyBlanks(text, numberEnd))
        {
            lines.push_back("reads " + shown + "; the rest is ignored");
        }
    }
    // `stored` is the unsigned value that a text with a minus sign gave.
    void minusWrapped(const std::string& text, std::size_t numberEnd, const std::string& stored,
                      bool shownForSlot)
    {
        // "-0" stores 0 and is not reported. A wrap goes to the front of the list so that it
        // becomes the verdict's reason, and any ignored-rest line moves into the explanation.
        if (!hasMinusSign(text) || stored == "0")
        {
            return;
        }
        // A slot's unsigned value of 2147483648 and above shows as a
        // negative number, which reads back to it: nothing wraps there.
        lines.insert(lines.begin(),
                     shownForSlot ? "the slot holds " + stored
                                  : numberAsWritten(text, numberEnd) + " is stored as " + stored);
    }
};

std::string joined(const std::vector<std::string>& lines, std::size_t from, const char* between)
{
    std::string all;
    for (std::size_t i = from; i < lines.size(); ++i)
    {
        // The separator goes only between lines. A `from` at or past the end gives "".
        all += (i == from ? "" : between) + lines[i];
    }
    return all;
}

template <typename Value>
FieldVerdict verdictOf(const Findings& findings, const GameRange* range, Value value,
                       const std::string& shown)
{
    // The range is checked before the findings. An out-of-range warning puts the game's usual
    // values first and the findings after them.
    if (range != nullptr && !inGameRange(*range, value))
    {
        std::string explanation = gameUses(*range);
        if (!findings.lines.empty())
        {
            explanation += "\n" + joined(findings.lines, 0, "\n");
        }
        return {FieldState::Warning, shown + " is not a value the game uses",
                std::move(explanation), true};
    }
    if (findings.lines.empty())
    {
        return {};
    }
    // The first finding becomes the reason, and the rest, joined by line feeds, become the
    // explanation.
    return {FieldState::Warning, findings.lines.front(), joined(findings.lines, 1, "\n")};
}

FieldVerdict judgeInteger(const FieldRule& rule, const std::string& text, bool shownForSlot)
{
    try
    {
        Findings findings;
        // readIntegerEnd runs before the value is read, so its exceptions reach the same handlers.
        const std::size_t numberEnd = readIntegerEnd(text);
        if (rule.reading == ReadingRule::Unsigned64)
        {
            const unsigned long long value = readUnsigned64(text);
            const std::string shown = std::to_string(value);
            findings.restIgnored(text, numberEnd, shown);
            findings.minusWrapped(text, numberEnd, shown, shownForSlot);
            return verdictOf(findings, rule.range, value, shown);
        }
        // Both 32-bit readings go through the unsigned reader. Signed32 then reinterprets the
        // bits, so 4294967295 becomes -1, and it records no wrap because a minus sign is meant
        // there.
        const std::uint32_t value = readUnsigned32(text);
        if (rule.reading == ReadingRule::Signed32)
        {
            // Stored bit for bit into a signed member: a minus sign means what it says.
            const long long stored = static_cast<std::int32_t>(value);
            const std::string shown = std::to_string(stored);
            findings.restIgnored(text, numberEnd, shown);
            return verdictOf(findings, rule.range, stored, shown);
        }
        // The value is widened to the type of the 64-bit case, so both unsigned readings reach
        // verdictOf as one type.
        const unsigned long long stored = value;
        const std::string shown = std::to_string(stored);
        findings.restIgnored(text, numberEnd, shown);
        findings.minusWrapped(text, numberEnd, shown, shownForSlot);
        return verdictOf(findings, rule.range, stored, shown);
    }
    catch (const std::invalid_argument& failure)
    {
        return error(failure.what(),
                     blankField(text) ? "only blanks, no number" : "not a whole number");
    }
    catch (const std::out_of_range& failure)
    {
        const std::string limit = limitOf(rule.reading);
        // A minus sign decides which bound was crossed: "-99999999999" gives "below -4294967295".
        return error(failure.what(), hasMinusSign(text) ? "below -" + limit : "above " + limit);
    }
}

FieldVerdict judgeReal(const FieldRule& rule, const std::string& text)
{
    try
    {
        const double value = readReal(text);
        // Findings and warnings show the value as formatReal prints it, not as it was typed. Reals
        // get no minus-wrap check.
        const std::string shown = formatReal(value);
        Findings findings;
        findings.restIgnored(text, readRealEnd(text), shown);
        return verdictOf(findings, rule.range, value, shown);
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

FieldVerdict judgeField(const FieldRule& rule, const std::string& text, bool fieldIsEmpty,
                        bool shownForSlot)
{
    // Emptiness comes from the caller's flag, not from `text`, and is checked before any reading.
    if (fieldIsEmpty)
    {
        return error(rule.emptyReason, rule.reading == ReadingRule::Text
                                           ? "empty: the game needs a text here"
                                           : "empty: type a number");
    }
    // The switch has no default, so a reading that no case names also falls through to
    // judgeInteger.
    switch (rule.reading)
    {
    case ReadingRule::Text:
        // Text fields get no check beyond emptiness.
        return {};
    case ReadingRule::Real:
        return judgeReal(rule, text);
    case ReadingRule::Unsigned32:
    case ReadingRule::Signed32:
    case ReadingRule::Unsigned64:
        break;
    }
    return judgeInteger(rule, text, shownForSlot);
}

std::string verdictText(const FieldVerdict& verdict)
{
    // A missing part drops its line break: only a reason gives just the reason, and only an
    // explanation gives just the explanation.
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

std::string verdictLine(const FieldVerdict& verdict)
{
    std::string line = verdictText(verdict);
    // The search resumes where "; " was inserted. That piece holds no line feed, so "a\nb\nc"
    // becomes "a; b; c".
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
    {
        line.replace(at, 1, "; ");
    }
    return line;
}
