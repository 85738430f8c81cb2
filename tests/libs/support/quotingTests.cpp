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
// A name with a character a terminal would act on (a control, DEL, a C1
// control, a line or paragraph separator, a byte that is no UTF-8) is
// written as the shell reads it back; any other name keeps its plain form.
TEST(Quoting, NamesWithControlsAreWrittenAsTheShellReadsThemBack)
{
    struct Case
    {
        std::string name;
        std::string quoted;   // as quoted() writes it
        std::string shown;    // as shownName() writes it
        std::string controls; // as escapedControls() writes it
    };
    const Case cases[] = {
        {"slot.save", "'slot.save'", "slot.save", "slot.save"},
        {"Zoë's slöt — 1.save", "'Zoë's slöt — 1.save'", "Zoë's slöt — 1.save",
         "Zoë's slöt — 1.save"},
        {"", "''", "", ""},
        {"a\nb", "'a'$'\\n''b'", "'a'$'\\n''b'", "a\\nb"},
        {"\x1b[31mred", "$'\\033''[31mred'", "$'\\033''[31mred'", "\\033[31mred"},
        {"it's\t", "'it'\\''s'$'\\t'", "'it'\\''s'$'\\t'", "it's\\t"},
        {"c1\xc2\x9b", "'c1'$'\\302\\233'", "'c1'$'\\302\\233'", "c1\\302\\233"},
        {"nel\xc2\x85x", "'nel'$'\\302\\205''x'", "'nel'$'\\302\\205''x'", "nel\\302\\205x"},
        {"ls\xe2\x80\xa8ps\xe2\x80\xa9", "'ls'$'\\342\\200\\250''ps'$'\\342\\200\\251'",
         "'ls'$'\\342\\200\\250''ps'$'\\342\\200\\251'", "ls\\342\\200\\250ps\\342\\200\\251"},
        {"del\x7f", "'del'$'\\177'", "'del'$'\\177'", "del\\177"},
        {"lone\x9b", "'lone'$'\\233'", "'lone'$'\\233'", "lone\\233"},
        {"latin\xe9", "'latin'$'\\351'", "'latin'$'\\351'", "latin\\351"},
        {"overlong\xc0\xaf", "'overlong'$'\\300\\257'", "'overlong'$'\\300\\257'",
         "overlong\\300\\257"},
        {"surrogate\xed\xa0\x80", "'surrogate'$'\\355\\240\\200'", "'surrogate'$'\\355\\240\\200'",
         "surrogate\\355\\240\\200"},
        {"cut\xe2\x80", "'cut'$'\\342\\200'", "'cut'$'\\342\\200'", "cut\\342\\200"},
        {std::string("nul\0x", 5), "'nul'$'\\000''x'", "'nul'$'\\000''x'", "nul\\000x"},
        {"emoji \xf0\x9f\x98\x80", "'emoji \xf0\x9f\x98\x80'", "emoji \xf0\x9f\x98\x80",
         "emoji \xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(quoted(c.name), c.quoted);
        EXPECT_EQ(shownName(c.name), c.shown);
        EXPECT_EQ(escapedControls(c.name), c.controls);
    }
}
} // namespace
