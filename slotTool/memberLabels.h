#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The labels the editor's pages give the record members, read from the page
// texts files (savesEditorHeaders.txt, savesEditorGameObjects.txt,
// savesEditorBagBonuses.txt). A member whose file was not found, or which has
// no row on its page (leadingValue), has no label and is named by its key.
class MemberLabels
{
public:
    MemberLabels() = default;

    // Reads each texts file from the first of `folders` where it loads.
    void load(const std::vector<std::filesystem::path>& folders);

    // The label of a member key ("skillLevel", "bagBonuses[2]"); empty when it has none.
    const std::string& labelOf(const std::string& key) const;

    // How the commands name a member: "Skill level (skillLevel)", or the key
    // alone when it has no label.
    std::string nameOf(const std::string& key) const;

private:
    std::map<std::string, std::string> labels;
};

// Where the page texts are looked for: data/savesEditor/ under the working
// directory (where the editor reads them), then the installed data folder
// relative to this program.
std::vector<std::filesystem::path> defaultLabelFolders();
