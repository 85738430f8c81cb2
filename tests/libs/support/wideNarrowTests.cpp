/*
 * Checks toWide and toNarrow, which convert between std::string and wxString through the C
 * library's current LC_CTYPE. Under a UTF-8 LC_CTYPE, non-ASCII text round-trips. Under the C
 * locale, text that cannot be converted comes back empty. adoptEnvironmentCharacterSet is checked
 * to take LC_CTYPE from the environment while LC_NUMERIC stays at C. The fixture records the whole
 * locale before each test and restores it afterwards, so one test's setlocale calls never reach
 * the next.
 */
#include "support/wideNarrow.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace
{
const char* const ZoeUtf8 = "zo\xC3\xAB";

// Each test sets the locale it needs; the process's locale is put back after.
class WideNarrowTest : public testing::Test
{
protected:
    // The name is copied into a string because the pointer setlocale returns may be overwritten by
    // the next setlocale call.
    void SetUp() override { savedLocale = std::setlocale(LC_ALL, nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, savedLocale.c_str()); }

    std::string savedLocale;
};

TEST_F(WideNarrowTest, NonAsciiRoundTripsUnderUtf8Locale)
{
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
    {
        GTEST_SKIP() << "the C.UTF-8 locale is not installed";
    }

    const wxString wide = toWide(std::string(ZoeUtf8));
    EXPECT_EQ(wide.length(), 3u);
    EXPECT_EQ(wide, wxString::FromUTF8(ZoeUtf8));
    EXPECT_EQ(toWide(ZoeUtf8), wide);
    EXPECT_EQ(toNarrow(wide), ZoeUtf8);
    EXPECT_EQ(toNarrow(toWide(std::string("/home/zo\xC3\xAB/.local/share/"))),
              "/home/zo\xC3\xAB/.local/share/");
}

TEST_F(WideNarrowTest, UnconvertibleTextBecomesEmptyUnderCLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);

    EXPECT_EQ(toWide(std::string("plain ASCII")), "plain ASCII");
    EXPECT_EQ(toNarrow(wxString("plain ASCII")), "plain ASCII");
    EXPECT_TRUE(toWide(std::string(ZoeUtf8)).empty());
    EXPECT_TRUE(toWide(ZoeUtf8).empty());
    EXPECT_EQ(toNarrow(wxString::FromUTF8(ZoeUtf8)), "");
    EXPECT_TRUE(toWide(static_cast<const char*>(nullptr)).empty());
}

TEST_F(WideNarrowTest, AdoptingTheEnvironmentMakesNonAsciiConvert)
{
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
    {
        GTEST_SKIP() << "the C.UTF-8 locale is not installed";
    }
    // Resetting to C after probing means the conversion below succeeds only if
    // adoptEnvironmentCharacterSet itself switched LC_CTYPE.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);

    const char* savedLcAll = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer getenv returned.
    const std::string savedValue = savedLcAll ? savedLcAll : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    adoptEnvironmentCharacterSet();
    // Every result is captured before LC_ALL is put back, and compared only afterwards, so the
    // environment is restored whatever the outcome.
    const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    const std::string narrow = toNarrow(wxString::FromUTF8(ZoeUtf8));
    if (savedLcAll)
    {
        setenv("LC_ALL", savedValue.c_str(), 1);
    }
    else
    {
        unsetenv("LC_ALL");
    }

    EXPECT_EQ(ctype, "C.UTF-8");
    EXPECT_EQ(numeric, "C");
    EXPECT_EQ(narrow, ZoeUtf8);
}
} // namespace
