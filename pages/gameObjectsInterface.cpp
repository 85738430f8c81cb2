#include "pages/gameObjectsInterface.h"

#include "gameSave/gameSlotData.h"
#include "pages/fieldLook.h"
#include "pages/fieldVerdict.h"
#include "pages/gameRanges.h"
#include "pages/numberRules.h"
#include "pages/pageRows.h"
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

// The record field each row stands for, for messages about missing rows.
const char* const RowFieldNames[RowCount] = {"campaignType", "objectValue1", "skillLevel",
                                             "objectValue3", "objectValue4", "racketSize",
                                             "objectValue6", "objectValue7", "rimCount"};

// How each row is read (the signed row is stored bit for bit).
constexpr ReadingRule RowReadings[RowCount] = {
    ReadingRule::Unsigned32, ReadingRule::Unsigned64, ReadingRule::Unsigned32,
    ReadingRule::Unsigned32, ReadingRule::Real,       ReadingRule::Unsigned32,
    ReadingRule::Unsigned32, ReadingRule::Unsigned32, ReadingRule::Signed32};

constexpr const char* EmptyFieldMessage = "wxTextCtrl of is empty.";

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

wxTextCtrl* objectRow(const std::vector<wxTextCtrl*>& textCtrls, std::size_t row)
{
    const std::string field = row < RowCount ? RowFieldNames[row] : "no such field";
    return existingRow(textCtrls, row,
                       "Game objects row " + std::to_string(row) + " (" + field + ")");
}
} // namespace

GameObjectsInterface::GameObjectsInterface(wxNotebook* notebook, const TextsBlocks& texts)
    : panel{new wxPanel(notebook)}
{
    createInterface(texts);
    shown.onRemembered = [this](std::size_t row) { showMarks(row); };
    notebook->AddPage(panel, "Game objects", false);
}

void GameObjectsInterface::createInterface(const TextsBlocks& texts)
{
    for (std::size_t i = 0; i < RowCount && i < texts.size(); ++i)
    {
        staticTexts.push_back(new wxStaticText(panel, wxID_ANY, toWide(texts[i]),
                                               pageGrid::labelPosition(i), wxDefaultSize, 0));
        wxTextCtrl* textCtrl = new wxTextCtrl(panel, wxID_ANY, "0", pageGrid::fieldPosition(i),
                                              pageGrid::FieldSize, 0);
        textCtrls.push_back(textCtrl);
        textCtrl->Bind(wxEVT_TEXT,
                       [this, i](wxCommandEvent& event)
                       {
                           showMarks(i);
                           event.Skip();
                       });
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
    shown.rememberAll();
}

void GameObjectsInterface::checkTextCtrl(GameSlotData& slot) const
{
    setSlotData(slot.campaignType, objectRow(textCtrls, 0));
    setSizeSlotData(slot.objectValue1, objectRow(textCtrls, 1));
    setSlotData(slot.skillLevel, objectRow(textCtrls, 2));
    setSlotData(slot.objectValue3, objectRow(textCtrls, 3));
    setSlotData(slot.objectValue4, objectRow(textCtrls, 4));
    setSlotData(slot.racketSize, objectRow(textCtrls, 5));
    setSlotData(slot.objectValue6, objectRow(textCtrls, 6));
    setSlotData(slot.objectValue7, objectRow(textCtrls, 7));
    setSlotData(slot.rimCount, objectRow(textCtrls, 8));
}

void GameObjectsInterface::setValue(std::size_t row, unsigned value)
{
    setValue(row, static_cast<int>(value));
}

void GameObjectsInterface::setValue(std::size_t row, int value)
{
    wxTextCtrl* textCtrl = objectRow(textCtrls, row);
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
    value = readRealOver(toNarrow(textCtrl->GetValue()), value);
}

void GameObjectsInterface::setSizeSlotData(unsigned long long& value, wxTextCtrl* textCtrl) const
{
    if (textCtrl == nullptr || textCtrl->IsEmpty())
        throwNullTextCtrlPtrException();
    value = readUnsigned64(toNarrow(textCtrl->GetValue()));
}

void GameObjectsInterface::throwNullTextCtrlPtrException() const
{
    throw std::runtime_error(EmptyFieldMessage);
}

FieldVerdict GameObjectsInterface::verdictOf(std::size_t row) const
{
    if (row >= RowCount || row >= textCtrls.size() || textCtrls[row] == nullptr)
        return {};
    const wxTextCtrl* textCtrl = textCtrls[row];
    return judgeField({RowReadings[row], EmptyFieldMessage, gameRangeOf(RowFieldNames[row])},
                      toNarrow(textCtrl->GetValue()), textCtrl->IsEmpty());
}

std::vector<RangeWarning> GameObjectsInterface::rangeWarnings() const
{
    std::vector<RangeWarning> warnings;
    for (std::size_t row = 0; row < textCtrls.size(); ++row)
    {
        FieldVerdict verdict = verdictOf(row);
        if (verdict.state != FieldState::Warning)
            continue;
        const std::string label = row < staticTexts.size() && staticTexts[row] != nullptr
                                      ? toNarrow(staticTexts[row]->GetLabel())
                                      : RowFieldNames[row];
        warnings.push_back({label, std::move(verdict.reason), std::move(verdict.explanation)});
    }
    return warnings;
}

void GameObjectsInterface::showMarks(std::size_t row)
{
    if (row >= textCtrls.size())
        return;
    showVerdict(textCtrls[row], verdictOf(row));
    showEdited(textCtrls[row], shown.edited(row));
}

void GameObjectsInterface::showAllMarks()
{
    for (std::size_t row = 0; row < textCtrls.size(); ++row)
        showMarks(row);
}
