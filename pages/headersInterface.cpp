#include "pages/headersInterface.h"

#include "fields/fieldVerdict.h"
#include "pages/fieldLook.h"
#include "pages/pageRows.h"
#include "support/textsBlocks.h"
#include "support/wideNarrow.h"

#include <stdexcept>
#include <utility>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

namespace
{
void appendIfNotEmpty(wxTextCtrl* textCtrl, const std::string& text)
{
    if (textCtrl != nullptr && !text.empty())
    {
        *textCtrl << toWide(text);
    }
}

std::string emptyRowMessage(const std::string& name)
{
    return name + " is empty, data is not valid.";
}

wxTextCtrl* headerRow(const std::vector<wxTextCtrl*>& textCtrls, std::size_t row)
{
    return existingRow(textCtrls, row, "Header row " + std::to_string(row));
}
} // namespace

HeaderInterface::HeaderInterface(wxNotebook* notebook, const TextsBlocks& texts)
    : panel{new wxPanel(notebook)}
{
    createInterface(texts);
    shown.onRemembered = [this](std::size_t row) { showMarks(row); };
    notebook->AddPage(panel, _("Game save headers"), false);
}

void HeaderInterface::createInterface(const TextsBlocks& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        addRow(panel, texts[i], "string",
               {pageGrid::headerLabelPosition(i), pageGrid::headerFieldPosition(i),
                pageGrid::HeaderFieldSize},
               staticTexts, textCtrls, shown, [this, i] { showMarks(i); });
    }
}

void HeaderInterface::setTextCtrl(const GameSlotData& slot)
{
    {
        const FillingFields filling(shown);
        // Rows missing from a page built from fewer texts are skipped.
        for (const HeaderRowEntry& entry : HeaderRows)
        {
            const std::size_t row = indexOf(entry.row);
            if (row < textCtrls.size())
            {
                showFieldText(textCtrls[row], toWide(slot.*entry.member));
            }
        }
    }
    shown.rememberAll();
}

void HeaderInterface::eraseTextCtrlContent(std::size_t row)
{
    clearIfNotEmpty(headerRow(textCtrls, row));
}

void HeaderInterface::appendTextToWidget(const std::string& text, std::size_t row)
{
    appendIfNotEmpty(headerRow(textCtrls, row), text);
}

void HeaderInterface::replaceText(HeaderRow row, const std::string& text)
{
    eraseTextCtrlContent(indexOf(row));
    appendTextToWidget(text, indexOf(row));
}

void HeaderInterface::checkTextCtrl(std::size_t row, const std::string& name,
                                    std::string& out) const
{
    FieldText field = readField(*headerRow(textCtrls, row));
    if (field.empty)
    {
        throw std::runtime_error(emptyRowMessage(name));
    }
    out = std::move(field.text);
}

void HeaderInterface::checkTextCtrl(GameSlotData& slot) const
{
    for (const HeaderRowEntry& entry : HeaderRows)
    {
        checkTextCtrl(indexOf(entry.row), entry.name, slot.*entry.member);
    }
}

FieldVerdict HeaderInterface::verdictOf(std::size_t row) const
{
    if (row >= HeaderRows.size() || row >= textCtrls.size() || textCtrls[row] == nullptr)
    {
        return {};
    }
    const FieldRule rule{ReadingRule::Text, emptyRowMessage(HeaderRows[row].name)};
    // Only the emptiness counts: the text itself is copied as it is.
    const FieldText field = readField(*textCtrls[row]);
    return judgeField(rule, field.text, field.empty);
}

void HeaderInterface::showMarks(std::size_t row)
{
    showPageMarks(*this, row);
}

void HeaderInterface::showAllMarks()
{
    showAllPageMarks(*this);
}

void HeaderInterface::rememberShown(std::size_t row)
{
    shown.remember(row);
}

void HeaderInterface::rememberAllShown()
{
    shown.rememberAll();
}

bool HeaderInterface::anyEdited() const
{
    return shown.anyEdited();
}

std::vector<std::string> HeaderInterface::editedLabels() const
{
    return editedLabelsOf(shown, staticTexts);
}

StoredRows HeaderInterface::storedRows() const
{
    return storedRowsOf(*this, HeaderRows.size());
}

void HeaderInterface::rememberShownIf(HeaderRow row, const std::string& text)
{
    const std::size_t index = indexOf(row);
    if (index < textCtrls.size() && textCtrls[index] != nullptr &&
        readField(*textCtrls[index]).text == text)
    {
        shown.remember(index);
    }
}
