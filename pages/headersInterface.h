#pragma once

#include "fields/headerRows.h"
#include "pages/pageRows.h"
#include "pages/shownTexts.h"

#include <cstddef>
#include <string>
#include <vector>

class wxNotebook;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class TextsBlocks;
class GameSlotData;
struct FieldVerdict;

// First notebook tab: the two header strings of a slot, in the rows of
// HeaderRows. The page has one row per line of its texts. Showing skips rows
// that do not exist; eraseTextCtrlContent, appendTextToWidget and
// checkTextCtrl throw std::runtime_error naming a row that does not exist.
// Every change of a field shows at once what checking it would say.
class HeaderInterface
{
public:
    HeaderInterface(wxNotebook* notebook, const TextsBlocks& texts);

    void createInterface(const TextsBlocks& texts);
    void setTextCtrl(const GameSlotData& slot);
    void eraseTextCtrlContent(std::size_t row);
    void appendTextToWidget(const std::string& text, std::size_t row);
    // Replaces the row's text by `text`.
    void replaceText(HeaderRow row, const std::string& text);
    void checkTextCtrl(std::size_t row, const std::string& name, std::string& out) const;
    // Reads every row of HeaderRows into its member of `slot`, in order.
    void checkTextCtrl(GameSlotData& slot) const;
    // What checking row `row` under its name would say; rows beyond the two
    // header strings are never read and always fine.
    FieldVerdict verdictOf(std::size_t row) const;
    // Shows on the field of `row` its verdict and whether it holds an edit
    // (`shown`); every change of its text and every remembering calls it.
    void showMarks(std::size_t row);
    // The same for every field, for mark colours of a new theme.
    void showAllMarks();

    // What the frame learns of the fields' state (`shown`): the field of
    // `row`, or every field, now shows the current slot; which fields hold an
    // edit not in it.
    void rememberShown(std::size_t row);
    void rememberAllShown();
    bool anyEdited() const;
    std::vector<std::string> editedLabels() const;
    // How far applying the fields gets on this page.
    StoredRows storedRows() const;
    // Remembers the field of `row` as showing the slot when it holds `text`:
    // a header command that changed the slot's string and filled the field.
    void rememberShownIf(HeaderRow row, const std::string& text);

    wxPanel* panel = nullptr;
    std::vector<wxTextCtrl*> textCtrls;
    std::vector<wxStaticText*> staticTexts;
    // Which fields still show the current slot.
    ShownTexts shown{textCtrls};
};
