#pragma once

#include <string>

// A name or path in single quotes, the way every message of the editor and
// its libraries shows one. A name with a character that a terminal would
// take for a command or a line break (a C0 or C1 control, DEL, U+2028,
// U+2029, a byte that is no UTF-8) is written as the shell reads it back, the
// way the core utilities quote such names: 'a'$'\n''b', each of those
// characters escaped, so that it can reach no terminal and no log line.
//
// The text is taken by value: where <iomanip> is included, argument-dependent
// lookup also finds std::quoted for a std::string argument, and its overload
// for a non-const string would be the better match than a const reference
// (and quote with double quotes and escapes). A by-value parameter ties with
// it, and the non-template wins.
std::string quoted(std::string text);

// `text` as it is when it has none of those characters, else quoted as
// above: for a name printed on its own (velmorra-slot check's lines).
std::string shownName(const std::string& text);

// `text` with each of those characters replaced by a C escape ("\n",
// "\033", "\302\233"), the rest left alone: the last guard of a message
// that may carry bytes of a file (a parser's excerpt of its input).
std::string escapedControls(const std::string& text);
