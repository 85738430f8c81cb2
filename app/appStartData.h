#pragma once

#include "prefPath/preferenceFolder.h"
#include "prefPath/wxPrefPathFinder.h"
#include "support/logFile.h"
#include "support/textsBlocks.h"

#include <string>

// The game's maker and name, which locate the preference folder.
constexpr const char* CompanyName = prefPath::MakerName;
constexpr const char* GameName = prefPath::GameName;

// Everything the editor needs before its main window can exist. The
// constructor runs the whole start-up and reports on the standard output.
class AppStartData
{
public:
    AppStartData();
    AppStartData(const AppStartData&) = delete;
    AppStartData& operator=(const AppStartData&) = delete;

    // True when the preference folder, both log files and all three texts
    // blocks are usable.
    explicit operator bool() const;

    wxPrefPathFinder prefPathFinder;
    AppLogFiles logFiles;
    std::string textsDirectory;
    TextsBlocks headersTexts;
    TextsBlocks gameObjectsTexts;
    TextsBlocks bagBonusesTexts;
    // The folder under data/language/ of the campaign texts: the user's
    // language when the data holds it, else "english" (campaignLanguageFolder).
    std::string campaignLanguage;
    // The pages' labels in the user's language: the same texts files in the
    // folder of the first preferred language that has one under
    // textsDirectory ("data/savesEditor/de/"); empty, not usable, when none
    // has. The pages show shownTexts() of each, log lines name the fields by
    // the English texts above.
    TextsBlocks translatedHeadersTexts;
    TextsBlocks translatedGameObjectsTexts;
    TextsBlocks translatedBagBonusesTexts;

    // `translated` when it loaded, else `english`: a language whose file is
    // missing or malformed shows the English labels.
    static const TextsBlocks& shownTexts(const TextsBlocks& translated, const TextsBlocks& english);

private:
    void loadEverything();
    void loadTexts();
    void loadTranslatedTexts();
};

// "data/language/" + language + "/" + fileName.
std::string getCampaignLocaleTextsFile(const std::string& language, const std::string& fileName);
