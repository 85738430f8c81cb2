/*
 * Runs the editor's start-up object, AppStartData, in a scratch setting and checks what it prints,
 * which of its parts end up usable, and what reaches the error log. The fixture copies the data
 * folder into a fresh working directory and points XDG_DATA_HOME at a scratch folder. Each test
 * then spoils one input (the preference path, a log file, a texts file, the data folder or the
 * locale) and calls start(). Tests that change LC_ALL or LANGUAGE put them back, by hand or
 * through EnvironmentKept, because the start-up's choice of language follows them. A last test
 * checks getCampaignLocaleTextsFile's plain path joining.
 */
#include "app/appStartData.h"
#include "support/wideNarrow.h"

#include "tempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Puts the variables named back as they were when it goes.
class EnvironmentKept
{
public:
    // Saves each named variable's value, or nullopt when it is unset, so the destructor can tell
    // "unset" from "set to empty"; values[i] belongs to names[i]. The loop must use this->names
    // because the parameter of the same name has already been moved from.
    explicit EnvironmentKept(std::vector<std::string> names) : names(std::move(names))
    {
        for (const std::string& name : this->names)
        {
            const char* value = std::getenv(name.c_str());
            values.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Not copyable: two copies would each restore the same variables when destroyed.
    EnvironmentKept(const EnvironmentKept&) = delete;
    EnvironmentKept& operator=(const EnvironmentKept&) = delete;
    // Sets each saved value back with overwrite, and unsets each variable that was unset at
    // construction, so a variable a test set does not leak into the next test.
    ~EnvironmentKept()
    {
        for (std::size_t index = 0; index < names.size(); ++index)
        {
            if (values[index])
            {
                setenv(names[index].c_str(), values[index]->c_str(), 1);
            }
            else
            {
                unsetenv(names[index].c_str());
            }
        }
    }

private:
    std::vector<std::string> names;
    std::vector<std::optional<std::string>> values;
};

// The exact line the start-up prints once the preference folder is open; tests compare the whole
// captured output with it, so a change to that message must be made here too.
const std::string Success = "Pref path opened with success !\n";
// Printed after Success when a log file cannot be opened, as in
// LogFilesNotOpenedLeaveTheTextsUnloaded.
const std::string LogFilesFailure =
    "Error: couldn't open 'error log file' and/or 'warning log file' .\n";

// Starts the editor's start-up from a scratch working directory holding a
// copy of the data folder, with the preference folders under a scratch
// XDG_DATA_HOME. Working directory, environment and locale are put back after.
class StartDataTest : public testing::Test
{
protected:
    // The working directory, XDG_DATA_HOME and the locale are saved before anything changes them,
    // so that TearDown can restore them. prefFolder is where the start-up is expected to open its
    // preference path under the scratch XDG_DATA_HOME.
    void SetUp() override
    {
        savedDirectory = fs::current_path();
        // The getenv pointer is copied into a string at once, because a later setenv may
        // invalidate it.
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (dataHome)
        {
            savedDataHome = dataHome;
        }
        // setlocale with nullptr only queries; the returned text is copied because the next
        // setlocale call may overwrite it.
        savedLocale = std::setlocale(LC_ALL, nullptr);
        scratch = temp.path();
        work = scratch / "work";
        fs::create_directories(work);
        // A fresh recursive copy for each test lets tests delete or overwrite data files without
        // touching the source data.
        fs::copy(SOURCE_DATA_DIR, work / "data", fs::copy_options::recursive);
        fs::current_path(work);
        setenv("XDG_DATA_HOME", (scratch / "prefs").c_str(), 1);
        prefFolder = scratch / "prefs" / "Quillstead" / "Velmorra";
    }
    void TearDown() override
    {
        fs::current_path(savedDirectory);
        if (savedDataHome)
        {
            setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
        }
        else
        {
            unsetenv("XDG_DATA_HOME");
        }
        // Undoes locale changes made by a test, such as the switch to "C" in
        // LocaleStepLetsANonAsciiPreferenceFolderConvert.
        std::setlocale(LC_ALL, savedLocale.c_str());
    }

    // Runs the start-up and keeps what it wrote on the standard output.
    std::unique_ptr<AppStartData> start()
    {
        // cout is pointed at a string stream while the constructor runs. If the constructor
        // throws, the original buffer is put back before rethrowing, so cout never keeps a buffer
        // that is destroyed when this function ends. output is updated only on success.
        std::ostringstream captured;
        std::streambuf* const original = std::cout.rdbuf(captured.rdbuf());
        std::unique_ptr<AppStartData> startData;
        try
        {
            startData = std::make_unique<AppStartData>();
        }
        catch (...)
        {
            std::cout.rdbuf(original);
            throw;
        }
        std::cout.rdbuf(original);
        output = captured.str();
        return startData;
    }

    // Each error-log line with its first 20 characters dropped, so tests compare only what follows
    // them. A missing log file gives an empty vector, because the failed ifstream reads no line.
    std::vector<std::string> errorLogEntries() const
    {
        std::ifstream input(prefFolder / "savesEditorErrorLog.txt");
        std::vector<std::string> entries;
        for (std::string line; std::getline(input, line);)
        {
            // std::min keeps substr from throwing out_of_range: a line shorter than 20 characters
            // becomes "".
            entries.push_back(line.substr(std::min<std::size_t>(20, line.size())));
        }
        return entries;
    }

    fs::path savedDirectory;
    std::optional<std::string> savedDataHome;
    std::string savedLocale;
    TempFolder temp{"startDataTest"};
    fs::path scratch;
    fs::path work;
    fs::path prefFolder;
    std::string output;
};

// With all data present: the output is exactly Success, the object converts to true, the path is
// the scratch folder with a trailing slash, both logs exist, the three blocks hold 2, 9 and 6
// texts, and no error is logged.
TEST_F(StartDataTest, EverythingFoundMakesItUsable)
{
    const auto startData = start();
    EXPECT_EQ(output, Success);
    EXPECT_TRUE(*startData);
    EXPECT_EQ(startData->prefPathFinder.getPath(), wxString(prefFolder.string() + "/"));
    EXPECT_TRUE(fs::is_regular_file(prefFolder / "savesEditorErrorLog.txt"));
    EXPECT_TRUE(fs::is_regular_file(prefFolder / "savesEditorWarningLog.txt"));
    EXPECT_EQ(startData->textsDirectory, "data/savesEditor/");
    EXPECT_EQ(startData->headersTexts.size(), 2u);
    EXPECT_EQ(startData->gameObjectsTexts.size(), 9u);
    EXPECT_EQ(startData->bagBonusesTexts.size(), 6u);
    EXPECT_TRUE(errorLogEntries().empty());
}

// campaignLanguage is "english" unless the locale's language has a folder under data/language.
// fr_FR gives "english" until data/language/french is made, then "french"; de_DE stays "english"
// because no such folder exists for it.
TEST_F(StartDataTest, TheCampaignTextsFollowTheLanguageWhenTheDataHoldsItsFolder)
{
    const char* previous = std::getenv("LC_ALL");
    const std::optional<std::string> savedLcAll =
        previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    const auto languageFor = [&](const char* locale)
    {
        setenv("LC_ALL", locale, 1);
        return start()->campaignLanguage;
    };
    EXPECT_EQ(languageFor("C"), "english");
    EXPECT_EQ(languageFor("fr_FR.UTF-8"), "english") << "no data/language/french yet";
    fs::create_directories(work / "data" / "language" / "french");
    EXPECT_EQ(languageFor("fr_FR.UTF-8"), "french");
    EXPECT_EQ(languageFor("de_DE.UTF-8"), "english");
    EXPECT_EQ(languageFor("C"), "english");
    // LC_ALL is restored by hand here; this test does not use EnvironmentKept.
    if (savedLcAll)
    {
        setenv("LC_ALL", savedLcAll->c_str(), 1);
    }
    else
    {
        unsetenv("LC_ALL");
    }
}

// The pages' labels come from the texts files of the first preferred language
// that has a folder beside the English files, English otherwise; the
// start-up's own lines and the English blocks are the same in every language.
TEST_F(StartDataTest, ThePagesLabelsFollowTheLanguageWhenItHasTextsFiles)
{
    // Under the C locale, LANGUAGE=de changes nothing. en_GB and it_IT stay English because the
    // data holds no texts files for them. The last case shows that the LANGUAGE list outranks the
    // locale: "it" has no texts, so "es", the next in the list, is used.
    const struct
    {
        const char* locale;
        const char* languageList;
        std::string header;
        std::string gameObject;
        std::string bagBonus;
    } cases[] = {
        {"C", "", "Campaign and date", "Campaign type", "Extra lives"},
        {"C", "de", "Campaign and date", "Campaign type", "Extra lives"},
        {"en_GB.UTF-8", "", "Campaign and date", "Campaign type", "Extra lives"},
        {"it_IT.UTF-8", "", "Campaign and date", "Campaign type", "Extra lives"},
        {"de_DE.UTF-8", "", "Kampagne und Datum", "Kampagnenart", "Extraleben"},
        {"fr_FR.UTF-8", "", "Campagne et date", "Type de campagne", "Vies supplémentaires"},
        {"es_ES.UTF-8", "", "Campaña y fecha", "Tipo de campaña", "Vidas extra"},
        {"fr_FR.UTF-8", "it:es", "Campaña y fecha", "Tipo de campaña", "Vidas extra"},
    };
    // The restore runs at scope end even when an ASSERT inside the loop returns from the test
    // early.
    const EnvironmentKept kept({"LC_ALL", "LANGUAGE"});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.locale) + " LANGUAGE=" + c.languageList);
        setenv("LC_ALL", c.locale, 1);
        setenv("LANGUAGE", c.languageList, 1);
        const auto startData = start();
        EXPECT_EQ(output, Success);
        ASSERT_TRUE(*startData);
        // gameObjectsTexts holds the English texts whatever the language; the translation is kept
        // apart, and shownTexts chooses between the two.
        EXPECT_EQ(startData->gameObjectsTexts[0], "Campaign type");
        // As the cases show, shownTexts gives the translated block when one was loaded and the
        // English block otherwise. The references point into startData, which lives to the end of
        // the iteration.
        const TextsBlocks& header =
            AppStartData::shownTexts(startData->translatedHeadersTexts, startData->headersTexts);
        const TextsBlocks& objects = AppStartData::shownTexts(startData->translatedGameObjectsTexts,
                                                              startData->gameObjectsTexts);
        const TextsBlocks& bonuses = AppStartData::shownTexts(startData->translatedBagBonusesTexts,
                                                              startData->bagBonusesTexts);
        ASSERT_EQ(header.size(), 2u);
        ASSERT_EQ(objects.size(), 9u);
        ASSERT_EQ(bonuses.size(), 6u);
        EXPECT_EQ(header[0], c.header);
        EXPECT_EQ(objects[0], c.gameObject);
        EXPECT_EQ(bonuses[0], c.bagBonus);
        // A language without texts files is no error.
        EXPECT_TRUE(errorLogEntries().empty());
    }

    // A language's file with a line too few: that page stays English, the
    // others are translated, and the error log names the file.
    std::ofstream(work / "data" / "savesEditor" / "de" / "savesEditorGameObjects.txt")
        << "Kampagnenart\nPunkte\n";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    setenv("LANGUAGE", "", 1);
    const auto startData = start();
    EXPECT_EQ(output, Success);
    // The German game-objects file now holds two lines where nine are needed, so only that page
    // falls back to English; the headers stay German.
    EXPECT_EQ(AppStartData::shownTexts(startData->translatedGameObjectsTexts,
                                       startData->gameObjectsTexts)[0],
              "Campaign type");
    EXPECT_EQ(
        AppStartData::shownTexts(startData->translatedHeadersTexts, startData->headersTexts)[0],
        "Kampagne und Datum");
    // Exactly one error is logged, and it names the short German file by its relative path.
    const std::vector<std::string> entries = errorLogEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find("data/savesEditor/de/savesEditorGameObjects.txt"), std::string::npos)
        << entries[0];
}

// A plain file where the preference folders should go makes opening the pref path fail. The
// message quotes the filesystem's reason, nothing after that step runs, and no file with "Log.txt"
// in its name is created anywhere in the scratch folder.
TEST_F(StartDataTest, PreferenceFolderNotFoundStopsEverything)
{
    const fs::path blocker = scratch / "prefs";
    std::ofstream(blocker) << "a file, not a folder\n";
    const auto startData = start();
    EXPECT_EQ(output, "Error: couldn't open 'pref path', because: '" + blocker.string() +
                          "' exists but is not a directory\n");
    EXPECT_FALSE(*startData);
    EXPECT_FALSE(startData->logFiles);
    EXPECT_EQ(startData->headersTexts.size(), 0u);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch))
    {
        EXPECT_EQ(entry.path().string().find("Log.txt"), std::string::npos) << entry.path();
    }
}

// A directory where the warning log should be makes opening the log files fail. Success is still
// printed first, then LogFilesFailure, and none of the three texts blocks is loaded.
TEST_F(StartDataTest, LogFilesNotOpenedLeaveTheTextsUnloaded)
{
    fs::create_directories(prefFolder / "savesEditorWarningLog.txt");
    const auto startData = start();
    EXPECT_EQ(output, Success + LogFilesFailure);
    EXPECT_FALSE(*startData);
    EXPECT_FALSE(startData->headersTexts);
    EXPECT_FALSE(startData->gameObjectsTexts);
    EXPECT_FALSE(startData->bagBonusesTexts);
    EXPECT_TRUE(errorLogEntries().empty());
}

// Without the game-objects file, only that block fails and the other two load. The object as a
// whole converts to false, and the one error entry gives the path and the system's reason.
TEST_F(StartDataTest, MissingTextsFileSpoilsOnlyItsOwnBlock)
{
    fs::remove(work / "data" / "savesEditor" / "savesEditorGameObjects.txt");
    const auto startData = start();
    EXPECT_EQ(output, Success);
    EXPECT_FALSE(*startData);
    EXPECT_TRUE(startData->logFiles);
    EXPECT_TRUE(startData->headersTexts);
    EXPECT_TRUE(startData->bagBonusesTexts);
    EXPECT_FALSE(startData->gameObjectsTexts);
    EXPECT_EQ(errorLogEntries(),
              std::vector<std::string>{"cannot open texts file "
                                       "'data/savesEditor/savesEditorGameObjects.txt': No such "
                                       "file or directory"});
}

// The headers file, which holds 2 texts, is copied over the bag-bonuses file, where 6 are
// expected; only the bag-bonuses block fails, and the message gives both counts.
TEST_F(StartDataTest, EachBlockNeedsItsOwnNumberOfTexts)
{
    // Each file swapped with another of a different length spoils only its block.
    const fs::path texts = work / "data" / "savesEditor";
    fs::copy_file(texts / "savesEditorHeaders.txt", texts / "savesEditorBagBonuses.txt",
                  fs::copy_options::overwrite_existing);
    const auto startData = start();
    EXPECT_FALSE(*startData);
    EXPECT_TRUE(startData->headersTexts);
    EXPECT_TRUE(startData->gameObjectsTexts);
    EXPECT_FALSE(startData->bagBonusesTexts);
    EXPECT_EQ(errorLogEntries(),
              std::vector<std::string>{
                  "texts file 'data/savesEditor/savesEditorBagBonuses.txt' holds 2 texts, 6 "
                  "expected"});
}

// With no data folder, the logs still open, and there are three error entries, as many as the
// texts blocks.
TEST_F(StartDataTest, WorkingDirectoryWithoutDataIsNotUsable)
{
    fs::remove_all(work / "data");
    const auto startData = start();
    EXPECT_EQ(output, Success);
    EXPECT_FALSE(*startData);
    EXPECT_TRUE(startData->logFiles);
    EXPECT_EQ(errorLogEntries().size(), 3u);
}

// The folder name holds non-ASCII UTF-8 bytes. Under the "C" locale the start-up cannot name it
// and fails. After adoptEnvironmentCharacterSet runs with LC_ALL=C.UTF-8, the start-up succeeds,
// and the path reads back unchanged through toNarrow.
TEST_F(StartDataTest, LocaleStepLetsANonAsciiPreferenceFolderConvert)
{
    // This probe also leaves LC_CTYPE at C.UTF-8; the next lines set "C" explicitly, and TearDown
    // restores the saved locale.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
    {
        GTEST_SKIP() << "the C.UTF-8 locale is not installed";
    }
    const std::string dataHome = (scratch / "zo\xC3\xAB").string();
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);

    // What the toolkit leaves behind: a non-ASCII folder cannot be named.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    EXPECT_FALSE(*start());
    EXPECT_EQ(output.rfind("Error: couldn't open 'pref path', because: ", 0), 0u) << output;

    const char* savedLcAll = std::getenv("LC_ALL");
    const std::optional<std::string> savedValue =
        savedLcAll ? std::optional<std::string>(savedLcAll) : std::nullopt;
    // LC_ALL is set only around adoptEnvironmentCharacterSet and put back right after, so only
    // that call sees it.
    setenv("LC_ALL", "C.UTF-8", 1);
    adoptEnvironmentCharacterSet();
    if (savedValue)
    {
        setenv("LC_ALL", savedValue->c_str(), 1);
    }
    else
    {
        unsetenv("LC_ALL");
    }

    const auto startData = start();
    EXPECT_EQ(output, Success);
    EXPECT_TRUE(*startData);
    const std::string expected = dataHome + "/Quillstead/Velmorra/";
    EXPECT_EQ(toNarrow(startData->prefPathFinder.getPath()), expected);
    EXPECT_TRUE(fs::is_regular_file(expected + "savesEditorErrorLog.txt"));
}

// The helper joins "data/language/", the language, "/" and the file name without normalising: an
// empty language gives "//", and extra slashes are kept as written.
TEST(CampaignLocaleTextsFile, IsPlainConcatenation)
{
    EXPECT_EQ(getCampaignLocaleTextsFile("english", "1player_saveAndLoad.txt"),
              "data/language/english/1player_saveAndLoad.txt");
    EXPECT_EQ(getCampaignLocaleTextsFile("", "1player_saveAndLoad.txt"),
              "data/language//1player_saveAndLoad.txt");
    EXPECT_EQ(getCampaignLocaleTextsFile("english/", "/x"), "data/language/english///x");
}
} // namespace
