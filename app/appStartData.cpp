/*
 * Builds the editor's start-up state as a chain in which each step runs only if the one before
 * succeeded. The constructor sets up the preference-folder finder and picks the campaign language
 * folder. It then calls loadEverything, which opens both log files inside that folder, and
 * loadTexts, which loads the English page texts and then any translated ones. A failed step prints
 * to standard output and stops the chain, so every later member stays unusable, which operator
 * bool reports.
 */
#include "appStartData.h"

#include "fields/bagBonusRows.h"
#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "support/languages.h"
#include "support/wideNarrow.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <iostream>

namespace
{
// The longest maker or game name the preference folder accepts, in bytes.
constexpr int MaxPrefNameLength = prefPath::MaxNameLength;

// Both files are created in the preference folder by openFiles below.
const std::string ErrorLogName = "savesEditorErrorLog.txt";
const std::string WarningLogName = "savesEditorWarningLog.txt";

std::string environmentText(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable gives "", so callers never handle null.
    return value != nullptr ? value : "";
}

// Loads the three page texts files of `folder` into `pages`: headers, game
// objects, bag bonuses.
void loadPageTexts(LogFile& errorLog, const std::string& folder,
                   const std::array<TextsBlocks*, 3>& pages)
{
    // The pointers must come in this order, headers then game objects then bag bonuses, or a
    // page's file would be loaded into another page's block with another row count.
    pages[0]->initializeTexts(errorLog, folder + HeaderTextsFile, HeaderRows.size());
    pages[1]->initializeTexts(errorLog, folder + GameObjectsTextsFile, GameObjectRowCount);
    pages[2]->initializeTexts(errorLog, folder + BagBonusesTextsFile, BagBonusRowCount);
}
} // namespace

AppStartData::AppStartData()
    : prefPathFinder(toWide(CompanyName), toWide(GameName), MaxPrefNameLength),
      textsDirectory("data/savesEditor/"),
      campaignLanguage(campaignLanguageFolder(messagesLocaleName(),
                                              [](const std::string& folder)
                                              {
                                                  // With the error_code overload, an unreadable path
                                                  // counts as missing instead of throwing.
                                                  std::error_code ignored;
                                                  return std::filesystem::is_directory(
                                                      "data/language/" + folder, ignored);
                                              }))
{
    // Runs in the body, so every member, textsDirectory included, is already initialised.
    loadEverything();
}

AppStartData::operator bool() const
{
    // The translated blocks are not checked: a missing translation never stops start-up.
    return prefPathFinder && logFiles && bagBonusesTexts && gameObjectsTexts && headersTexts;
}

void AppStartData::loadEverything()
{
    if (!prefPathFinder)
    {
        std::cout << "Error: couldn't open 'pref path', because: "
                  << toNarrow(prefPathFinder.getError()) << "\n"
                  << std::flush;
        // logFiles is never opened, so operator bool stays false.
        return;
    }
    // Flushed at once: the messages must not be lost if the process ends abruptly.
    std::cout << "Pref path opened with success !\n" << std::flush;
    logFiles.openFiles(toNarrow(prefPathFinder.getPath()), ErrorLogName, WarningLogName);
    loadTexts();
}

void AppStartData::loadTexts()
{
    if (!logFiles)
    {
        std::cout << "Error: couldn't open 'error log file' and/or 'warning log file' .\n"
                  << std::flush;
        // No texts are loaded, and all blocks stay unusable.
        return;
    }
    loadPageTexts(logFiles.errorLog, textsDirectory,
                  {&headersTexts, &gameObjectsTexts, &bagBonusesTexts});
    loadTranslatedTexts();
}

void AppStartData::loadTranslatedTexts()
{
    std::string folder;
    for (const std::string& language :
         preferredLanguages(environmentText("LANGUAGE"), messagesLocaleName()))
    {
        std::error_code ignored;
        // The first language with a folder wins; for "de" the folder is "data/savesEditor/de/".
        if (std::filesystem::is_directory(textsDirectory + language, ignored))
        {
            folder = textsDirectory + language + "/";
            break;
        }
    }
    // No preferred language has a folder: the translated blocks stay unloaded, and shownTexts
    // falls back to English.
    if (folder.empty())
    {
        return;
    }
    loadPageTexts(
        logFiles.errorLog, folder,
        {&translatedHeadersTexts, &translatedGameObjectsTexts, &translatedBagBonusesTexts});
}

const TextsBlocks& AppStartData::shownTexts(const TextsBlocks& translated,
                                            const TextsBlocks& english)
{
    // Returns one of its arguments by reference, so both must outlive the caller's use.
    return translated ? translated : english;
}

std::string getCampaignLocaleTextsFile(const std::string& language, const std::string& fileName)
{
    return "data/language/" + language + "/" + fileName;
}
