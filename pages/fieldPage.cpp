#include "pages/fieldPage.h"

#include "fields/pageRowTable.h"
#include "gameSave/gameSlotData.h"
#include "pages/fieldLook.h"
#include "support/textsBlocks.h"
#include "support/wideNarrow.h"

#include <algorithm>
#include <stdexcept>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

FieldPage::FieldPage(const PageRowTable& rows, const PageLayout& layout)
    : rows(rows), layout(layout), judgedRows(rows.rowCount(GameSlotData()))
{
    shown.onRemembered = [this](std::size_t row) { showMarks(row); };
}

void FieldPage::addRows(wxWindow* window, const TextsBlocks& texts)
{
    pageWindow = window;
    for (std::size_t i = 0; i < layout.mostRows && i < texts.size(); ++i)
    {
        addRow(window, texts[i], layout.initial, layout.place(i), staticTexts, textCtrls, shown,
               [this, i] { showMarks(i); });
        bold.push_back(false);
    }
}

void FieldPage::addPage(wxNotebook* notebook, wxWindow* window, const wxString& title)
{
    pageWindow = window;
    notebook->AddPage(window, title, false);
}

wxTextCtrl* FieldPage::fieldOf(std::size_t row) const
{
    return existingRow(textCtrls, row, rows.rowName(row));
}

void FieldPage::showRecord(const GameSlotData& slot)
{
    {
        const FillingFields filling(shown);
        const std::size_t recordRows = rows.rowCount(slot);
        for (std::size_t row = 0; row < textCtrls.size(); ++row)
        {
            if (row < recordRows)
            {
                showFieldText(textCtrls[row], toWide(rows.show(row, slot)));
            }
            else if (layout.emptiesRowsBeyond)
            {
                showFieldText(textCtrls[row], wxString());
            }
        }
    }
    shown.rememberAll();
}

void FieldPage::showText(std::size_t row, const std::string& text)
{
    if (row < textCtrls.size() && textCtrls[row] != nullptr)
    {
        textCtrls[row]->SetValue(toWide(text));
        shown.remember(row);
    }
}

void FieldPage::readRow(std::size_t row, GameSlotData& slot) const
{
    const FieldText field = readField(*fieldOf(row));
    if (field.empty)
    {
        throw std::runtime_error(rows.ruleOf(row).emptyReason);
    }
    rows.read(row, field.text, slot);
}

void FieldPage::checkTextCtrl(GameSlotData& slot) const
{
    const std::size_t count = rowsRead(slot);
    for (std::size_t row = 0; row < count; ++row)
    {
        readRow(row, slot);
    }
}

std::size_t FieldPage::rowsRead(const GameSlotData& slot) const
{
    return rows.rowCount(slot);
}

FieldVerdict FieldPage::verdictOf(std::size_t row) const
{
    if (row >= judgedRows || row >= textCtrls.size() || textCtrls[row] == nullptr)
    {
        return {};
    }
    const FieldText field = readField(*textCtrls[row]);
    return judgeField(rows.ruleOf(row), field.text, field.empty, !shown.edited(row));
}

StoredRows FieldPage::storedRows(const GameSlotData& slot) const
{
    const std::size_t count = rowsRead(slot);
    for (std::size_t row = 0; row < count; ++row)
    {
        if (row >= textCtrls.size() || verdictOf(row).state == FieldState::Error)
        {
            return {row, false};
        }
    }
    return {count, true};
}

std::string FieldPage::labelOf(std::size_t row) const
{
    return row < staticTexts.size() && staticTexts[row] != nullptr
               ? toNarrow(staticTexts[row]->GetLabel())
               : "row " + std::to_string(row);
}

void FieldPage::eraseFields()
{
    for (wxTextCtrl* textCtrl : textCtrls)
    {
        clearIfNotEmpty(textCtrl);
    }
}

void FieldPage::showMarks(std::size_t row)
{
    if (row < textCtrls.size())
    {
        showVerdict(textCtrls[row], verdictOf(row));
        bool shownBold = bold[row];
        showEdited(textCtrls[row], shown.edited(row), shownBold);
        bold[row] = shownBold;
    }
}

void FieldPage::showAllMarks()
{
    for (std::size_t row = 0; row < textCtrls.size(); ++row)
    {
        showMarks(row);
    }
}

void FieldPage::rememberShown(std::size_t row)
{
    shown.remember(row);
}

void FieldPage::rememberAllShown()
{
    shown.rememberAll();
}

bool FieldPage::anyEdited() const
{
    return shown.anyEdited();
}

std::vector<std::string> FieldPage::editedLabels() const
{
    std::vector<std::string> labels;
    for (const std::size_t row : shown.editedRows())
    {
        labels.push_back(labelOf(row));
    }
    return labels;
}
