#pragma once

#include <string>

// A name or path in single quotes, the way every message of the editor and
// its libraries shows one.
//
// The text is taken by value: where <iomanip> is included, argument-dependent
// lookup also finds std::quoted for a std::string argument, and its overload
// for a non-const string would be the better match than a const reference
// (and quote with double quotes and escapes). A by-value parameter ties with
// it, and the non-template wins.
inline std::string quoted(std::string text)
{
    text.insert(text.begin(), '\'');
    text += '\'';
    return text;
}
