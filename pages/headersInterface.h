#pragma once

#include "fields/headerRows.h"
#include "pages/fieldPage.h"

#include <cstddef>
#include <string>

class wxNotebook;
class wxPanel;
class TextsBlocks;
class GameSlotData;

// First notebook tab: the two header strings of a slot, in the rows of
// HeaderRows. The page has one row per line of its texts. Showing skips rows
// that do not exist; eraseTextCtrlContent, appendTextToWidget and
// checkTextCtrl throw std::runtime_error naming a row that does not exist.
class HeaderInterface : public FieldPage
{
public:
    HeaderInterface(wxNotebook* notebook, const TextsBlocks& texts,
                    PageRows when = PageRows::AtOnce);

    void createInterface(const TextsBlocks& texts) override;
    void setTextCtrl(const GameSlotData& slot);
    void eraseTextCtrlContent(std::size_t row);
    void appendTextToWidget(const std::string& text, std::size_t row);
    // Replaces the row's text by `text`.
    void replaceText(HeaderRow row, const std::string& text);
    void checkTextCtrl(std::size_t row, const std::string& name, std::string& out) const;
    // Reads every row of HeaderRows into its member of `slot`, in order.
    using FieldPage::checkTextCtrl;
    // Remembers the field of `row` as showing the slot when it holds `text`:
    // a header command that changed the slot's string and filled the field.
    void rememberShownIf(HeaderRow row, const std::string& text);

    wxPanel* panel = nullptr;
};
