/*
 * Checks the locale and catalog helpers. They reduce a locale name to its language code, pick the
 * campaign folder for that language, and list and search the folders that may hold message
 * catalogs. They also read the messages locale from the environment the way the C library does,
 * and order the preferred languages. The folder searches run against a TempFolder tree that each
 * case builds, so each expectation depends only on the catalog files that case creates. One case
 * changes LC_ALL, LC_MESSAGES and LANG and puts back their earlier values at its end, so later
 * tests see the environment they started with.
 */
#include "support/languages.h"
#include "tempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The code ends at the first '_', '.' or '@', so "de_DE@euro" gives "de" and "es.UTF-8" gives
// "es". The C and POSIX locales, with or without a charset, and the empty name have no language
// and give an empty code.
TEST(Languages, TheLanguageCodeIsTheLocaleNameUpToTerritoryCharsetOrModifier)
{
    const struct
    {
        const char* locale;
        const char* code;
    } cases[] = {
        {"fr_FR.UTF-8", "fr"}, {"de_DE@euro", "de"}, {"es.UTF-8", "es"},
        {"pt_BR", "pt"},       {"en", "en"},         {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},        {"", ""},
    };
    for (const auto& each : cases)
    {
        EXPECT_EQ(languageCode(each.locale), each.code) << each.locale;
    }
}

TEST(Languages, TheCampaignFolderFollowsTheLanguageOnlyWhenTheDataHoldsIt)
{
    const std::set<std::string> present{"english", "french", "german"};
    // Answers whether the data holds a folder by looking it up in the set, so the cases decide
    // which languages have a folder without touching the disk.
    const auto exists = [&](const std::string& folder) { return present.count(folder) > 0; };
    // "fr_CA" reaches "french" just as "fr_FR" does, so the territory plays no part. Each case
    // whose folder is absent from the set, or whose locale has no language, ends at "english", and
    // "en_GB" lands there too.
    const struct
    {
        const char* locale;
        const char* folder;
    } cases[] = {
        {"fr_FR.UTF-8", "french"},
        {"fr_CA", "french"},
        {"de_AT.UTF-8", "german"},
        // Known languages whose folder the data lacks, unknown ones, none.
        {"es_ES.UTF-8", "english"},
        {"ja_JP.UTF-8", "english"},
        {"C", "english"},
        {"", "english"},
        {"en_GB.UTF-8", "english"},
    };
    for (const auto& each : cases)
    {
        EXPECT_EQ(campaignLanguageFolder(each.locale, exists), each.folder) << each.locale;
    }
}

TEST(Languages, CatalogsAreLookedForInTheBuildTreeThenBesideTheProgramThenTheConfiguredFolder)
{
    // The first folder is the program folder's parent joined with "locale". The second is the
    // relative path resolved against the program's folder: /opt/x/libexec/editor plus
    // ../../share/locale normalizes to /opt/x/share/locale. The configured folder comes last.
    EXPECT_EQ(catalogFolders("/opt/x/libexec/editor/savesEditor", "../../share/locale",
                             "/usr/share/locale"),
              (std::vector<std::string>{"/opt/x/libexec/locale", "/opt/x/share/locale",
                                        "/usr/share/locale"}));
    // Without a program path both derived folders are dropped, leaving only the configured one.
    EXPECT_EQ(catalogFolders("", "../share/locale", "/usr/share/locale"),
              (std::vector<std::string>{"/usr/share/locale"}));
    EXPECT_FALSE(runningProgramPath().empty());
    // fs::equivalent compares the files the paths name, so the check holds whether or not the
    // returned path resolves the /proc/self/exe link.
    EXPECT_TRUE(fs::equivalent(runningProgramPath(), "/proc/self/exe"));
}

TEST(Languages, TheFolderWithACatalogIsTheFirstThatHasOneForTheLanguageOrItsTerritory)
{
    TempFolder temp("languagesTest");
    // Builds <folder>/<language>/LC_MESSAGES/<TranslationDomain>.mo under the temporary folder.
    // The file holds the word "catalog" rather than a real catalog, and the cases still expect it
    // to be found.
    const auto addCatalog = [&](const std::string& folder, const std::string& language)
    {
        const fs::path messages = temp.path() / folder / language / "LC_MESSAGES";
        fs::create_directories(messages);
        std::ofstream(messages / (std::string(TranslationDomain) + ".mo")) << "catalog";
    };
    addCatalog("first", "de");
    addCatalog("second", "fr");
    addCatalog("second", "de");
    addCatalog("third", "pt_BR");
    // A folder with the language but another domain's catalog only.
    fs::create_directories(temp.path() / "first" / "es" / "LC_MESSAGES");
    std::ofstream(temp.path() / "first" / "es" / "LC_MESSAGES" / "other.mo") << "catalog";

    // The first entry names no folder on disk and is passed over. "de" exists in both first and
    // second, and first wins because it comes earlier in the list.
    const std::vector<std::string> folders{temp.file("missing"), temp.file("first"),
                                           temp.file("second"), temp.file("third")};
    EXPECT_EQ(folderWithCatalog(folders, "de_DE.UTF-8"), temp.file("first"));
    EXPECT_EQ(folderWithCatalog(folders, "fr_FR.UTF-8"), temp.file("second"));
    EXPECT_EQ(folderWithCatalog(folders, "pt_BR.UTF-8"), temp.file("third"));
    // "pt_PT" finds nothing: the only Portuguese catalog is under pt_BR, and neither "pt_PT" nor
    // "pt" exists.
    EXPECT_EQ(folderWithCatalog(folders, "pt_PT.UTF-8"), "");
    // first/es exists but holds only other.mo, so a language folder without this domain's catalog
    // does not count.
    EXPECT_EQ(folderWithCatalog(folders, "es_ES.UTF-8"), "");
    EXPECT_EQ(folderWithCatalog(folders, "C"), "");
}

TEST(Languages, TheMessagesLocaleIsReadAsTheCLibraryReadsIt)
{
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Saves each variable, or nullopt when it is unset, and unsets it so the cases start from an
    // empty environment. The loop at the end restores each one or unsets it again.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
    {
        const char* value = std::getenv(name);
        saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    EXPECT_EQ(messagesLocaleName(), "");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(messagesLocaleName(), "de_DE.UTF-8");
    // LC_MESSAGES set beside LANG takes over, and LC_ALL set next takes over from both. The
    // precedence is LC_ALL, then LC_MESSAGES, then LANG.
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(messagesLocaleName(), "fr_FR.UTF-8");
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    EXPECT_EQ(messagesLocaleName(), "es_ES.UTF-8");
    // An empty variable counts as unset.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(messagesLocaleName(), "fr_FR.UTF-8");
    for (std::size_t i = 0; i < saved.size(); ++i)
    {
        if (saved[i])
        {
            setenv(names[i], saved[i]->c_str(), 1);
        }
        else
        {
            unsetenv(names[i]);
        }
    }
}

TEST(Languages, ThePreferredLanguagesAreLANGUAGEThenTheLocaleEachFollowedByItsLanguageAlone)
{
    // Tracing "fr::C:fr_CA:" with locale fr_FR: "fr" is kept, and the empty entries and "C" are
    // skipped. "fr_CA" adds itself and then "fr" again, which is dropped as a duplicate. The
    // locale adds "fr_FR" and its "fr", which is dropped too. "de.UTF-8@euro" loses its charset
    // and modifier and, having no territory, appears once.
    const struct
    {
        const char* languageList;
        const char* locale;
        std::vector<std::string> languages;
    } cases[] = {
        {"", "fr_FR.UTF-8", {"fr_FR", "fr"}},
        {"", "de.UTF-8@euro", {"de"}},
        {"es:pt_BR", "fr_FR.UTF-8", {"es", "pt_BR", "pt", "fr_FR", "fr"}},
        {"fr::C:fr_CA:", "fr_FR", {"fr", "fr_CA", "fr_FR"}},
        // gettext ignores LANGUAGE under the C locale: messages stay English.
        {"fr", "C", {}},
        {"fr", "", {}},
        {"", "POSIX", {}},
    };
    for (const auto& each : cases)
    {
        EXPECT_EQ(preferredLanguages(each.languageList, each.locale), each.languages)
            << "LANGUAGE=" << each.languageList << " locale " << each.locale;
    }
}

TEST(Languages, ACatalogFileIsLookedForUnderItsLanguageOnlyInTheFoldersInOrder)
{
    TempFolder temp("catalogFileTest");
    // Returns the full path of the catalog it wrote, so the expectations can compare whole file
    // paths. catalogFile takes the domain and the exact language name, and "pt" does not match the
    // pt_BR catalog.
    const auto addCatalog =
        [&](const std::string& folder, const std::string& language, const std::string& domain)
    {
        const fs::path messages = temp.path() / folder / language / "LC_MESSAGES";
        fs::create_directories(messages);
        std::ofstream(messages / (domain + ".mo")) << "catalog";
        return (messages / (domain + ".mo")).string();
    };
    const std::string firstFrench = addCatalog("first", "fr", "editor");
    addCatalog("second", "fr", "editor");
    const std::string secondBrazilian = addCatalog("second", "pt_BR", "editor");
    const std::string toolkit = addCatalog("second", "fr", "toolkit");
    // A folder named like the catalog is no catalog.
    fs::create_directories(temp.path() / "first" / "de" / "LC_MESSAGES" / "editor.mo");

    const std::vector<std::string> folders{temp.file("missing"), temp.file("first"),
                                           temp.file("second")};
    // first and second both hold fr/LC_MESSAGES/editor.mo, and the earlier folder's file is
    // returned.
    EXPECT_EQ(catalogFile(folders, "editor", "fr"), firstFrench);
    EXPECT_EQ(catalogFile(folders, "editor", "pt_BR"), secondBrazilian);
    // toolkit.mo sits only in second, so the search goes on past first to find it.
    EXPECT_EQ(catalogFile(folders, "toolkit", "fr"), toolkit);
    EXPECT_EQ(catalogFile(folders, "editor", "pt"), "");
    // first/de/LC_MESSAGES/editor.mo is a folder and second has no de, so nothing is found.
    EXPECT_EQ(catalogFile(folders, "editor", "de"), "");
    EXPECT_EQ(catalogFile(folders, "other", "fr"), "");
}
