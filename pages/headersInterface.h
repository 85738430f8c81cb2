#pragma once

#include <cstddef>
#include <string>
#include <vector>

class wxNotebook;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class TextsBlocks;
class GameSlotData;

// First notebook tab: the two header strings of a slot, in rows 0 and 1.
// The page has one row per line of its texts. Showing skips rows that do not
// exist; eraseTextCtrlContent, appendTextToWidget and checkTextCtrl throw
// std::runtime_error naming a row that does not exist.
class HeaderInterface
{
public:
    HeaderInterface(wxNotebook* notebook, const TextsBlocks& texts);

    void createInterface(const TextsBlocks& texts);
    void setTextCtrl(const GameSlotData& slot);
    void eraseTextCtrlContent(std::size_t row);
    void appendTextToWidget(const std::string& text, std::size_t row);
    void checkTextCtrl(std::size_t row, const std::string& name, std::string& out) const;

    wxPanel* panel = nullptr;
    std::vector<wxTextCtrl*> textCtrls;
    std::vector<wxStaticText*> staticTexts;
};
