#pragma once

#include "fields/slotVersions.h"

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

    // Reads the three texts files from `folder`; false when one of them is
    // missing or does not load (its members are then named by their keys).
    bool load(const std::filesystem::path& folder);

    // The label of a member key ("skillLevel", "bagBonuses[2]"); empty when it has none.
    const std::string& labelOf(const std::string& key) const;

    // How the commands name a member: "Skill level (skillLevel)", or the key
    // alone when it has no label.
    std::string nameOf(const std::string& key) const;

    // The same labels by page and row, as the editor's pages hold them.
    const FieldLabels& rows() const { return rowLabels; }

private:
    std::map<std::string, std::string> labels;
    FieldLabels rowLabels;
};

// The environment variable that names a folder of page texts to use instead
// of the installed ones.
constexpr const char* TextsVariable = "VELMORRA_SLOT_TEXTS";

// Where the page texts are read from: `given` (--texts DIR) when not empty,
// else the folder TextsVariable names, else the installed data folder
// relative to this program; never the working directory, so that what the
// program writes does not depend on where it is run. `named` tells whether
// the folder was named (by the option or the variable) rather than found.
std::filesystem::path labelFolder(const std::string& given, bool& named);
