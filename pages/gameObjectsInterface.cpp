#include "pages/gameObjectsInterface.h"

#include "gameSave/gameSlotData.h"
#include "pages/numberRules.h"
#include "support/textsBlocks.h"
#include "support/wideNarrow.h"

#include <stdexcept>
#include <string>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr std::size_t RowCount = 9;
constexpr std::size_t ColumnCount = 3;

// The record field each row stands for, for messages about missing rows.
const char* const RowFieldNames[RowCount] = {"campaignType", "objectValue1", "skillLevel",
                                             "objectValue3", "objectValue4", "racketSize",
                                             "objectValue6", "objectValue7", "rimCount"};

std::string rowsText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " row" : " rows");
}

void clearIfNotEmpty(wxTextCtrl* textCtrl)
{
    if (textCtrl != nullptr && !textCtrl->IsEmpty())
        textCtrl->Clear();
}

void appendInt(wxTextCtrl* textCtrl, int value)
{
    if (textCtrl != nullptr)
        *textCtrl << value;
}

void appendText(wxTextCtrl* textCtrl, const std::string& text)
{
    if (textCtrl != nullptr)
        *textCtrl << toWide(text);
}

// The field of `row`; a page built from fewer texts lacks the last rows, and
// those are reported rather than indexed.
wxTextCtrl* existingRow(const std::vector<wxTextCtrl*>& textCtrls, std::size_t row)
{
    if (row >= textCtrls.size())
    {
        const std::string field = row < RowCount ? RowFieldNames[row] : "no such field";
        throw std::runtime_error("Game objects row " + std::to_string(row) + " (" + field +
                                 ") does not exist: the page has " + rowsText(textCtrls.size()));
    }
    return textCtrls[row];
}
} // namespace

GameObjectsInterface::GameObjectsInterface(wxNotebook* notebook, const TextsBlocks& texts)
    : panel{new wxPanel(notebook)}
{
    createInterface(texts);
    notebook->AddPage(panel, "Game objects", false);
}

void GameObjectsInterface::createInterface(const TextsBlocks& texts)
{
    for (std::size_t i = 0; i < RowCount && i < texts.size(); ++i)
    {
        const int left = static_cast<int>(i % ColumnCount) * 320;
        const int top = 96 + static_cast<int>(i / ColumnCount) * 48;
        staticTexts.push_back(new wxStaticText(panel, wxID_ANY, toWide(texts[i]),
                                               wxPoint(32 + left, top), wxDefaultSize, 0));
        textCtrls.push_back(
            new wxTextCtrl(panel, wxID_ANY, "0", wxPoint(160 + left, top), wxSize(128, 24), 0));
    }
}

void GameObjectsInterface::eraseTextCtrlContent()
{
    for (wxTextCtrl* textCtrl : textCtrls)
        clearIfNotEmpty(textCtrl);
}

void GameObjectsInterface::setTextCtrlData(const GameSlotData& slot)
{
    eraseTextCtrlContent();
    // A page built from fewer texts lacks the last rows; they are not shown.
    const auto field = [this](std::size_t row)
    { return row < textCtrls.size() ? textCtrls[row] : nullptr; };
    // Unsigned 32-bit values go through the signed insertion bit for bit:
    // 4294967295 shows as -1, which readUnsigned32 reads back to 4294967295.
    appendInt(field(0), static_cast<int>(slot.campaignType));
    appendText(field(1), std::to_string(slot.objectValue1));
    appendInt(field(2), static_cast<int>(slot.skillLevel));
    appendInt(field(3), static_cast<int>(slot.objectValue3));
    appendText(field(4), formatReal(slot.objectValue4));
    appendInt(field(5), static_cast<int>(slot.racketSize));
    appendInt(field(6), static_cast<int>(slot.objectValue6));
    appendInt(field(7), static_cast<int>(slot.objectValue7));
    appendInt(field(8), slot.rimCount);
}

void GameObjectsInterface::checkTextCtrl(GameSlotData& slot) const
{
    setSlotData(slot.campaignType, existingRow(textCtrls, 0));
    setSizeSlotData(slot.objectValue1, existingRow(textCtrls, 1));
    setSlotData(slot.skillLevel, existingRow(textCtrls, 2));
    setSlotData(slot.objectValue3, existingRow(textCtrls, 3));
    setSlotData(slot.objectValue4, existingRow(textCtrls, 4));
    setSlotData(slot.racketSize, existingRow(textCtrls, 5));
    setSlotData(slot.objectValue6, existingRow(textCtrls, 6));
    setSlotData(slot.objectValue7, existingRow(textCtrls, 7));
    setSlotData(slot.rimCount, existingRow(textCtrls, 8));
}

void GameObjectsInterface::setValue(std::size_t row, unsigned value)
{
    setValue(row, static_cast<int>(value));
}

void GameObjectsInterface::setValue(std::size_t row, int value)
{
    wxTextCtrl* textCtrl = existingRow(textCtrls, row);
    if (textCtrl == nullptr)
        throwNullTextCtrlPtrException();
    clearIfNotEmpty(textCtrl);
    *textCtrl << value;
}

void GameObjectsInterface::setSlotData(unsigned& value, wxTextCtrl* textCtrl) const
{
    if (textCtrl == nullptr || textCtrl->IsEmpty())
        throwNullTextCtrlPtrException();
    value = readUnsigned32(toNarrow(textCtrl->GetValue()));
}

void GameObjectsInterface::setSlotData(int& value, wxTextCtrl* textCtrl) const
{
    if (textCtrl == nullptr || textCtrl->IsEmpty())
        throwNullTextCtrlPtrException();
    // Stored bit for bit: "-3" and "4294967293" both give -3.
    value = static_cast<int>(readUnsigned32(toNarrow(textCtrl->GetValue())));
}

void GameObjectsInterface::setSlotData(double& value, wxTextCtrl* textCtrl) const
{
    if (textCtrl == nullptr || textCtrl->IsEmpty())
        throwNullTextCtrlPtrException();
    value = readReal(toNarrow(textCtrl->GetValue()));
}

void GameObjectsInterface::setSizeSlotData(unsigned long long& value, wxTextCtrl* textCtrl) const
{
    if (textCtrl == nullptr || textCtrl->IsEmpty())
        throwNullTextCtrlPtrException();
    value = readUnsigned64(toNarrow(textCtrl->GetValue()));
}

void GameObjectsInterface::throwNullTextCtrlPtrException() const
{
    throw std::runtime_error("wxTextCtrl of is empty.");
}
