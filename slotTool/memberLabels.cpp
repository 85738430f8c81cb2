#include "slotTool/memberLabels.h"

#include "fields/bagBonusRows.h"
#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "support/logFile.h"
#include "support/textsBlocks.h"

#include <cstddef>
#include <unistd.h>

namespace
{
// Loads `name` with `count` texts from the first folder that has it; the
// texts stay empty when none has.
void loadFirst(const std::vector<std::filesystem::path>& folders, const char* name,
               std::size_t count, TextsBlocks& texts)
{
    // A missing file only means "show member names": nothing to log.
    LogFile nowhere;
    for (const std::filesystem::path& folder : folders)
    {
        texts.initializeTexts(nowhere, folder / name, count);
        if (texts)
        {
            return;
        }
    }
}

std::filesystem::path programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}
} // namespace

void MemberLabels::load(const std::vector<std::filesystem::path>& folders)
{
    // The labels of the pages' rows, each page's texts file read as the editor reads it.
    TextsBlocks headers;
    loadFirst(folders, HeaderTextsFile, HeaderRows.size(), headers);
    for (std::size_t row = 0; row < headers.size(); ++row)
    {
        labels[HeaderRows[row].key] = headers[row];
    }

    TextsBlocks gameObjects;
    loadFirst(folders, GameObjectsTextsFile, GameObjectRows.size(), gameObjects);
    for (std::size_t row = 0; row < gameObjects.size(); ++row)
    {
        labels[GameObjectRows[row].name] = gameObjects[row];
    }

    TextsBlocks bagBonuses;
    loadFirst(folders, BagBonusesTextsFile, BagBonusRowCount, bagBonuses);
    for (std::size_t row = 0; row < bagBonuses.size(); ++row)
    {
        labels[bagBonusKey(row)] = bagBonuses[row];
    }
}

const std::string& MemberLabels::labelOf(const std::string& key) const
{
    static const std::string none;
    const auto found = labels.find(key);
    return found == labels.end() ? none : found->second;
}

std::string MemberLabels::nameOf(const std::string& key) const
{
    const std::string& label = labelOf(key);
    return label.empty() ? key : label + " (" + key + ")";
}

std::vector<std::filesystem::path> defaultLabelFolders()
{
    std::vector<std::filesystem::path> folders = {"data/savesEditor"};
    const std::filesystem::path program = programFolder();
    if (!program.empty())
    {
        folders.push_back(program / SLOT_TOOL_DATA_FROM_BIN / "savesEditor");
    }
    return folders;
}
