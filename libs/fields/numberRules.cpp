#include "fields/numberRules.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace
{
// The white space of the "C" locale, whatever locale the process runs in.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipSpaces(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && isCSpace(text[pos]))
    {
        ++pos;
    }
    return pos;
}

// strtoul in base 10 with `limit` as the largest value, on every platform.
// The digits are accumulated with an overflow check so that any number of
// digits is safe; a minus sign wraps modulo limit + 1, as strtoul does.
unsigned long long readUnsignedUpTo(const std::string& text, unsigned long long limit)
{
    std::size_t pos = skipSpaces(text);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !isDigit(text[pos]))
    {
        throw std::invalid_argument("stoul");
    }

    unsigned long long value = 0;
    bool tooLarge = false;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
    {
        const unsigned digit = static_cast<unsigned>(text[pos] - '0');
        // Keep reading after an overflow: the whole run of digits belongs to the number.
        if (tooLarge || value > (limit - digit) / 10)
        {
            tooLarge = true;
        }
        else
        {
            value = value * 10 + digit;
        }
    }
    if (tooLarge)
    {
        throw std::out_of_range("stoul");
    }
    if (negative && value != 0)
    {
        value = limit - value + 1;
    }
    return value;
}

// Length of the longest prefix of text[start..] that is a decimal real number:
// [sign] (digits [. [digits]] | . digits) [(e|E) [sign] digits]. 0 when there is none.
std::size_t realNumberLength(const std::string& text, std::size_t start)
{
    std::size_t pos = start;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    {
        ++pos;
    }
    std::size_t mantissaDigits = 0;
    while (pos < text.size() && isDigit(text[pos]))
    {
        ++pos;
        ++mantissaDigits;
    }
    if (pos < text.size() && text[pos] == '.')
    {
        std::size_t afterPoint = pos + 1;
        while (afterPoint < text.size() && isDigit(text[afterPoint]))
        {
            ++afterPoint;
            ++mantissaDigits;
        }
        if (mantissaDigits > 0)
        {
            pos = afterPoint;
        }
    }
    if (mantissaDigits == 0)
    {
        return 0;
    }

    // An exponent counts only when digits follow it: "5e" and "5e+" read 5.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
        {
            ++exponent;
        }
        if (exponent < text.size() && isDigit(text[exponent]))
        {
            while (exponent < text.size() && isDigit(text[exponent]))
            {
                ++exponent;
            }
            pos = exponent;
        }
    }
    return pos - start;
}

bool matchesNoCase(const std::string& text, std::size_t pos, const char* word)
{
    for (; *word != '\0'; ++pos, ++word)
    {
        if (pos >= text.size() || (text[pos] | 0x20) != *word)
        {
            return false;
        }
    }
    return true;
}

bool isNanCharacter(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Length of the infinity or NaN that "%f" writes ("inf", "-nan"), in any
// case, with the longer spellings strtod also takes ("infinity", "nan(...)").
// 0 when text[start..] holds neither; `value` receives the value read.
std::size_t specialValueLength(const std::string& text, std::size_t start, double& value)
{
    std::size_t pos = start;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    {
        ++pos;
    }
    if (matchesNoCase(text, pos, "inf"))
    {
        pos += matchesNoCase(text, pos, "infinity") ? 8 : 3;
        value = std::numeric_limits<double>::infinity();
    }
    else if (matchesNoCase(text, pos, "nan"))
    {
        pos += 3;
        // "nan(chars)" counts only with its closing parenthesis, as for strtod.
        std::size_t close = pos;
        if (close < text.size() && text[close] == '(')
        {
            ++close;
            while (close < text.size() && isNanCharacter(text[close]))
            {
                ++close;
            }
            if (close < text.size() && text[close] == ')')
            {
                pos = close + 1;
            }
        }
        value = std::numeric_limits<double>::quiet_NaN();
    }
    else
    {
        return 0;
    }
    value = std::copysign(value, negative ? -1.0 : 1.0);
    return pos - start;
}
} // namespace

std::uint32_t readUnsigned32(const std::string& text)
{
    return static_cast<std::uint32_t>(
        readUnsignedUpTo(text, std::numeric_limits<std::uint32_t>::max()));
}

unsigned long long readUnsigned64(const std::string& text)
{
    return readUnsignedUpTo(text, std::numeric_limits<unsigned long long>::max());
}

double readReal(const std::string& text)
{
    const std::size_t start = skipSpaces(text);
    double special = 0.0;
    if (specialValueLength(text, start, special) > 0)
    {
        return special;
    }
    const std::size_t length = realNumberLength(text, start);
    if (length == 0)
    {
        throw std::invalid_argument("no real number in '" + text + "'");
    }

    // from_chars takes no leading '+'.
    const char* first = text.data() + start;
    const char* last = first + length;
    if (*first == '+')
    {
        ++first;
    }
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range)
    {
        throw std::out_of_range("real number out of the range of a double in '" + text + "'");
    }
    if (result.ec != std::errc() || result.ptr != last)
    {
        throw std::invalid_argument("cannot read the real number in '" + text + "'");
    }
    return value;
}

std::size_t readIntegerEnd(const std::string& text)
{
    std::size_t pos = skipSpaces(text);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    {
        ++pos;
    }
    if (pos >= text.size() || !isDigit(text[pos]))
    {
        return 0;
    }
    while (pos < text.size() && isDigit(text[pos]))
    {
        ++pos;
    }
    return pos;
}

std::size_t readRealEnd(const std::string& text)
{
    const std::size_t start = skipSpaces(text);
    double special = 0.0;
    if (const std::size_t length = specialValueLength(text, start, special))
    {
        return start + length;
    }
    const std::size_t length = realNumberLength(text, start);
    return length == 0 ? 0 : start + length;
}

double readRealOver(const std::string& text, double former)
{
    const double value = readReal(text);
    if (std::isnan(value) && std::isnan(former) && std::signbit(value) == std::signbit(former))
    {
        return former;
    }
    return value;
}

std::string formatReal(double value)
{
    // The largest double has 309 integer digits; with sign, point and six
    // decimals this fits with room to spare.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
    {
        throw std::logic_error("formatReal: buffer too small for a fixed double");
    }
    return std::string(buffer, result.ptr);
}
