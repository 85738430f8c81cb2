#include "pages/headersInterface.h"

#include "gameSave/gameSlotData.h"
#include "support/textsBlocks.h"
#include "support/wideNarrow.h"

#include <stdexcept>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr std::size_t CampaignRow = 0;
constexpr std::size_t ScoreAndCoinsRow = 1;

void clearIfNotEmpty(wxTextCtrl* textCtrl)
{
    if (textCtrl != nullptr && !textCtrl->IsEmpty())
        textCtrl->Clear();
}

void appendIfNotEmpty(wxTextCtrl* textCtrl, const std::string& text)
{
    if (textCtrl != nullptr && !text.empty())
        *textCtrl << toWide(text);
}

// The field of `row`; a page built from fewer texts lacks the last rows, and
// those are reported rather than indexed.
wxTextCtrl* existingRow(const std::vector<wxTextCtrl*>& textCtrls, std::size_t row)
{
    if (row >= textCtrls.size() || textCtrls[row] == nullptr)
    {
        const std::size_t count = textCtrls.size();
        throw std::runtime_error("Header row " + std::to_string(row) +
                                 " does not exist: the page has " + std::to_string(count) +
                                 (count == 1 ? " row" : " rows"));
    }
    return textCtrls[row];
}
} // namespace

HeaderInterface::HeaderInterface(wxNotebook* notebook, const TextsBlocks& texts)
    : panel{new wxPanel(notebook)}
{
    createInterface(texts);
    notebook->AddPage(panel, "Game save headers", false);
}

void HeaderInterface::createInterface(const TextsBlocks& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const int top = 96 + static_cast<int>(i) * 48;
        staticTexts.push_back(new wxStaticText(panel, wxID_ANY, toWide(texts[i]), wxPoint(32, top),
                                               wxDefaultSize, 0));
        textCtrls.push_back(
            new wxTextCtrl(panel, wxID_ANY, "string", wxPoint(240, top), wxSize(384, 24), 0));
    }
}

void HeaderInterface::setTextCtrl(const GameSlotData& slot)
{
    // Rows missing from a page built from fewer texts are skipped.
    wxTextCtrl* campaign = CampaignRow < textCtrls.size() ? textCtrls[CampaignRow] : nullptr;
    wxTextCtrl* scoreAndCoins =
        ScoreAndCoinsRow < textCtrls.size() ? textCtrls[ScoreAndCoinsRow] : nullptr;
    clearIfNotEmpty(campaign);
    clearIfNotEmpty(scoreAndCoins);
    appendIfNotEmpty(campaign, slot.campaignInfos);
    appendIfNotEmpty(scoreAndCoins, slot.scoreAndCoinsInfos);
}

void HeaderInterface::eraseTextCtrlContent(std::size_t row)
{
    clearIfNotEmpty(existingRow(textCtrls, row));
}

void HeaderInterface::appendTextToWidget(const std::string& text, std::size_t row)
{
    appendIfNotEmpty(existingRow(textCtrls, row), text);
}

void HeaderInterface::checkTextCtrl(std::size_t row, const std::string& name,
                                    std::string& out) const
{
    const wxTextCtrl* textCtrl = existingRow(textCtrls, row);
    if (textCtrl->IsEmpty())
        throw std::runtime_error(name + " is empty, data is not valid.");
    out = toNarrow(textCtrl->GetValue());
}
