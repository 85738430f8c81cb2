#include "support/quoting.h"

#include <gtest/gtest.h>

// std::quoted is declared here: argument-dependent lookup offers it beside
// quoted() for every std::string argument.
#include <iomanip>
#include <sstream>
#include <string>

namespace
{
// Every kind of argument gets single quotes and no escapes, also where
// <iomanip> makes std::quoted (double quotes, backslash escapes) a candidate:
// a non-const std::string once chose it.
TEST(Quoting, SingleQuotesForEveryKindOfArgumentBesideStdQuoted)
{
    std::string name = "a \"b\".save";
    const std::string constName = "c.save";
    std::ostringstream out;
    out << quoted(name) << ' ' << quoted(constName) << ' ' << quoted(std::string("d")) << ' '
        << quoted("e");
    EXPECT_EQ(out.str(), "'a \"b\".save' 'c.save' 'd' 'e'");
    EXPECT_EQ(name, "a \"b\".save");
}
} // namespace
