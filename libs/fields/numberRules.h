#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How the page fields are read and shown. All of these are independent of the
// process locale: the decimal point is always ".".

// strtoul-like reading in base 10 with a 32-bit result: leading white space,
// an optional sign, the longest run of digits; the rest is ignored. A minus
// sign wraps (-1 reads 4294967295). Throws std::invalid_argument("stoul")
// without digits and std::out_of_range("stoul") above 4294967295.
std::uint32_t readUnsigned32(const std::string& text);

// The same with a 64-bit result and limit.
unsigned long long readUnsigned64(const std::string& text);

// Leading white space, then the longest leading decimal real number (sign,
// digits, optional fraction, optional exponent), or an infinity or NaN as
// "%f" writes them ("inf", "-inf", "nan", "-nan", in any case; also
// "infinity" and "nan(...)" as strtod reads them). Throws
// std::invalid_argument without a number and std::out_of_range outside the
// range of a double (also when a non-zero number is too small to be
// represented, as strtod reports it).
double readReal(const std::string& text);

// Where the number that the integer rules (readIntegerEnd) or the real rule
// (readRealEnd) read in `text` ends: the index of the first character they
// ignore, or 0 when the text holds no number for them.
std::size_t readIntegerEnd(const std::string& text);
std::size_t readRealEnd(const std::string& text);

// readReal for a field that showed `former`: a NaN read over a NaN of the same
// sign keeps `former` bit for bit, since "nan" cannot show a NaN's payload
// and an unedited field must leave the record as it was.
double readRealOver(const std::string& text, double former);

// "%f": fixed notation with six decimals; readReal reads the text back to the
// value it shows.
std::string formatReal(double value);
