/*
 * Builds the labels the editor's pages give record members and chooses the folder those labels are
 * read from. load reads each page texts file through TextsBlocks. Text row i of a page labels the
 * member of row i of that page's row table, and is stored both in a map keyed by member key and in
 * the per-page row lists. labelOf and nameOf only look up that map, so they show keys alone until
 * load has run. labelFolder prefers a folder given by option, then the environment variable, then
 * a data folder beside the program itself.
 */
#include "slotTool/memberLabels.h"

#include "fields/bagBonusRows.h"
#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "support/logFile.h"
#include "support/textsBlocks.h"

#include <cstddef>
#include <cstdlib>
#include <unistd.h>

namespace
{
std::filesystem::path programFolder()
{
    std::error_code error;
    // /proc/self/exe is the Linux link to the running program; when it cannot be read, the empty
    // path tells labelFolder that the installed folder is unknown.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}
} // namespace

bool MemberLabels::load(const std::filesystem::path& folder)
{
    // A missing file only means "show member names": nothing to log.
    LogFile nowhere;
    bool complete = true;
    const auto loadTexts = [&](const char* name, std::size_t count, TextsBlocks& texts)
    {
        texts.initializeTexts(nowhere, folder / name, count);
        // Once one file fails, complete stays false, but the later files are still read so that
        // their labels still apply.
        complete = complete && static_cast<bool>(texts);
    };

    // The labels of the pages' rows, each page's texts file read as the editor reads it.
    TextsBlocks headers;
    loadTexts(HeaderTextsFile, HeaderRows.size(), headers);
    // Bounded by the number of texts read rather than by the row table, so a file that did not
    // load adds no labels.
    for (std::size_t row = 0; row < headers.size(); ++row)
    {
        labels[HeaderRows[row].key] = headers[row];
        rowLabels.header.push_back(headers[row]);
    }

    TextsBlocks gameObjects;
    loadTexts(GameObjectsTextsFile, GameObjectRows.size(), gameObjects);
    for (std::size_t row = 0; row < gameObjects.size(); ++row)
    {
        labels[GameObjectRows[row].name] = gameObjects[row];
        rowLabels.gameObjects.push_back(gameObjects[row]);
    }

    TextsBlocks bagBonuses;
    loadTexts(BagBonusesTextsFile, BagBonusRowCount, bagBonuses);
    for (std::size_t row = 0; row < bagBonuses.size(); ++row)
    {
        labels[bagBonusKey(row)] = bagBonuses[row];
        rowLabels.bagBonuses.push_back(bagBonuses[row]);
    }
    return complete;
}

const std::string& MemberLabels::labelOf(const std::string& key) const
{
    // A static empty string lets labelOf return a reference even for a key with no label.
    static const std::string none;
    const auto found = labels.find(key);
    return found == labels.end() ? none : found->second;
}

std::string MemberLabels::nameOf(const std::string& key) const
{
    const std::string& label = labelOf(key);
    // For example, "bagBonuses[2]" with no label comes back as "bagBonuses[2]" itself, with no
    // empty parentheses.
    return label.empty() ? key : label + " (" + key + ")";
}

std::filesystem::path labelFolder(const std::string& given, bool& named)
{
    named = true;
    if (!given.empty())
    {
        return given;
    }
    const char* const variable = std::getenv(TextsVariable);
    // A variable that is set but empty counts as unset.
    if (variable != nullptr && *variable != '\0')
    {
        return variable;
    }
    // From here on the folder is found rather than named, whether or not the program's folder is
    // known.
    named = false;
    const std::filesystem::path program = programFolder();
    // When the program's folder is unknown, the result is the empty path, with named false.
    return program.empty() ? std::filesystem::path()
                           : program / SLOT_TOOL_DATA_FROM_BIN / "savesEditor";
}
