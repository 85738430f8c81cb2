/*
 * Decides which characters of a text may reach a terminal as they are and rewrites the others.
 * plainLength is the one test: it decodes the UTF-8 character at a position and returns its byte
 * length, or 0 for a byte that must be escaped. isPlain, shellEscaped and escapedControls all walk
 * the text with it, advancing by that length, or by a single byte when it is 0. shellEscaped
 * alternates single-quoted plain runs with $'...' runs of escaped bytes; quoted and shownName only
 * choose between it and the text as it is.
 */
#include "support/quoting.h"

#include <cstddef>
#include <vector>

namespace
{
// The length of the character at `at` when it may reach a terminal as it is,
// 0 when it must be escaped: controls, DEL, the C1 controls, the line and
// paragraph separators, and bytes that do not form a UTF-8 character.
std::size_t plainLength(const std::string& text, std::size_t at)
{
    // A position past the end reads as 0, which fails the continuation test, so a sequence cut
    // short at the end is escaped instead of read beyond the string.
    const auto byte = [&](std::size_t i)
    { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0U; };
    const unsigned first = byte(at);
    if (first < 0x80)
    {
        return first >= 0x20 && first != 0x7F ? 1 : 0;
    }
    std::size_t length = 0;
    unsigned code = 0;
    // 0xC0 and 0xC1 could only encode ASCII overlong, 0xF5 and above would pass U+10FFFF, and 0x80
    // to 0xBF are continuation bytes: all fall to the else and are escaped.
    if (first >= 0xC2 && first <= 0xDF)
    {
        length = 2;
        code = first & 0x1FU;
    }
    else if (first >= 0xE0 && first <= 0xEF)
    {
        length = 3;
        code = first & 0x0FU;
    }
    else if (first >= 0xF0 && first <= 0xF4)
    {
        length = 4;
        code = first & 0x07U;
    }
    else
    {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i)
    {
        const unsigned next = byte(at + i);
        if ((next & 0xC0U) != 0x80)
        {
            return 0;
        }
        // Example: "\xC2\x9B" gives (0x02 << 6) | 0x1B = 0x9B, a C1 control, so the length
        // returned is 0.
        code = (code << 6U) | (next & 0x3FU);
    }
    // Indexed by length to refuse overlong forms the lead-byte ranges let through: E0 80 80
    // decodes to 0, below 0x800.
    const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid =
        code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    // Valid two-byte characters start at 0x80, so code <= 0x9F catches the C1 range 0x80 to 0x9F.
    const bool control = code <= 0x9F || code == 0x2028 || code == 0x2029;
    return valid && !control ? length : 0;
}

bool isPlain(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t length = plainLength(text, at);
        if (length == 0)
        {
            return false;
        }
        at += length;
    }
    return true;
}

// The C escape of one byte: the usual letters, else three octal digits.
std::string escapedByte(unsigned char byte)
{
    switch (byte)
    {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default:
        break;
    }
    // Each digit takes three bits of the byte: 0x1B becomes "\033".
    const char octal[] = {'\\', static_cast<char>('0' + ((byte >> 6U) & 7U)),
                          static_cast<char>('0' + ((byte >> 3U) & 7U)),
                          static_cast<char>('0' + (byte & 7U)), '\0'};
    return octal;
}

// The shell's form: plain runs in single quotes, the others in $'...'.
std::string shellEscaped(const std::string& text)
{
    std::string result;
    std::size_t at = 0;
    // Each pass consumes at least one byte, as one of the two inner loops always advances, so the
    // loop ends.
    while (at < text.size())
    {
        std::string plain;
        std::size_t length = 0;
        while (at < text.size() && (length = plainLength(text, at)) != 0)
        {
            if (text[at] == '\'')
            {
                // A quote is plain but cannot stand inside single quotes: it closes them, adds an
                // escaped quote and reopens, so "it's" becomes 'it'\''s'.
                plain += "'\\''";
            }
            else
            {
                plain.append(text, at, length);
            }
            at += length;
        }
        if (!plain.empty())
        {
            result += "'" + plain + "'";
        }
        std::string escaped;
        // Escaping goes one byte at a time, so a refused two-byte sequence such as C2 9B comes out
        // as "\302\233": the lone 0x9B is refused too.
        while (at < text.size() && plainLength(text, at) == 0)
        {
            escaped += escapedByte(static_cast<unsigned char>(text[at]));
            ++at;
        }
        if (!escaped.empty())
        {
            result += "$'" + escaped + "'";
        }
    }
    return result;
}
} // namespace

std::string quoted(std::string text)
{
    if (!isPlain(text))
    {
        return shellEscaped(text);
    }
    text.insert(text.begin(), '\'');
    text += '\'';
    return text;
}

std::string shownName(const std::string& text)
{
    return isPlain(text) ? text : shellEscaped(text);
}

std::string escapedControls(const std::string& text)
{
    std::string result;
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t length = plainLength(text, at);
        if (length == 0)
        {
            // A refused byte is escaped alone and the walk resumes at the next byte, which may
            // start a plain character.
            result += escapedByte(static_cast<unsigned char>(text[at]));
            ++at;
        }
        else
        {
            result.append(text, at, length);
            at += length;
        }
    }
    return result;
}
