#include "slotTool/memberLabels.h"

#include "support/logFile.h"
#include "support/textsBlocks.h"

#include <cstddef>
#include <unistd.h>

namespace
{
// The members behind the rows of each page, in row order.
const std::vector<std::string> HeaderRows = {"campaignInfos", "scoreAndCoinsInfos"};
const std::vector<std::string> GameObjectRows = {"campaignType", "objectValue1", "skillLevel",
                                                 "objectValue3", "objectValue4", "racketSize",
                                                 "objectValue6", "objectValue7", "rimCount"};
constexpr std::size_t BagBonusRows = 6;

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
    TextsBlocks headers;
    loadFirst(folders, "savesEditorHeaders.txt", HeaderRows.size(), headers);
    for (std::size_t row = 0; row < headers.size(); ++row)
    {
        labels[HeaderRows[row]] = headers[row];
    }

    TextsBlocks gameObjects;
    loadFirst(folders, "savesEditorGameObjects.txt", GameObjectRows.size(), gameObjects);
    for (std::size_t row = 0; row < gameObjects.size(); ++row)
    {
        labels[GameObjectRows[row]] = gameObjects[row];
    }

    TextsBlocks bagBonuses;
    loadFirst(folders, "savesEditorBagBonuses.txt", BagBonusRows, bagBonuses);
    for (std::size_t row = 0; row < bagBonuses.size(); ++row)
    {
        labels["bagBonuses[" + std::to_string(row) + "]"] = bagBonuses[row];
    }
}

const std::string& MemberLabels::labelOf(const std::string& key) const
{
    const auto found = labels.find(key);
    return found == labels.end() ? key : found->second;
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
