#pragma once

#include <string>

// A name or path in single quotes, the way every message of the editor and
// its libraries shows one.
inline std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}
