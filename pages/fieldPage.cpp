/*
 * Builds a page's rows, fills them from a record, reads them back and keeps their marks current. A
 * page built later keeps its texts in waitingTexts, which alone makes built() false, and keeps the
 * last record it was asked to show in waitingRecord. ensureBuilt then makes the fields with that
 * record's text, so nothing is replaced afterwards. Nearly every operation that reaches a field
 * calls ensureBuilt or ensureBuiltForReading first. Text changes and each remembering reach
 * showMarks, which repaints the verdict and the bold; applying runs readRow over the rowsRead
 * rows, and storedRows uses verdictOf to predict where that stops.
 */
#include "pages/fieldPage.h"

#include "fields/pageRowTable.h"
#include "gameSave/gameSlotData.h"
#include "pages/fieldLook.h"
#include "support/textsBlocks.h"
#include "support/wideNarrow.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The row count of a default GameSlotData fixes judgedRows, so checking as typed never judges rows
// that only a larger record has.
FieldPage::FieldPage(const PageRowTable& rows, const PageLayout& layout)
    : rows(rows), layout(layout), judgedRows(rows.rowCount(GameSlotData()))
{
    // Remembering a row through `shown` repaints it, so its marks follow the newly remembered
    // state.
    shown.onRemembered = [this](std::size_t row) { showMarks(row); };
}

void FieldPage::addRows(wxWindow* window, const TextsBlocks& texts)
{
    pageWindow = window;
    // Rows stop at the fewer of layout.mostRows and the texts: three texts with mostRows SIZE_MAX
    // give three rows.
    for (std::size_t i = 0; i < layout.mostRows && i < texts.size(); ++i)
    {
        const std::string initial = initialText(i);
        addRow(window, texts[i], initial.c_str(), layout.place(i), staticTexts, textCtrls, shown,
               [this, i] { showMarks(i); });
        bold.push_back(false);
    }
}

void FieldPage::addPage(wxNotebook* notebook, wxWindow* window, const wxString& title,
                        const TextsBlocks& texts, PageRows when)
{
    pageWindow = window;
    if (when == PageRows::AtOnce)
    {
        createInterface(texts);
    }
    else
    {
        // Keeping the texts by pointer is what makes built() false until ensureBuilt runs.
        waitingTexts = &texts;
    }
    notebook->AddPage(window, title, false);
}

void FieldPage::ensureBuilt()
{
    if (built())
    {
        return;
    }
    const TextsBlocks& texts = *waitingTexts;
    // The fields are made with the text of the record the page waited to
    // show (see addRows): they show it already, nothing is replaced.
    createInterface(texts);
    // This must come before rememberAll: its callbacks reach verdictOf, which would otherwise find
    // the page unbuilt and build it a second time.
    waitingTexts = nullptr;
    if (waitingRecord)
    {
        shown.rememberAll();
        waitingRecord.reset();
    }
    // The listeners are kept, but later calls return early above, so each listener runs once here.
    for (const auto& use : builtListeners)
    {
        use(*this);
    }
}

void FieldPage::ensureBuiltForReading() const
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): see the declaration.
    const_cast<FieldPage*>(this)->ensureBuilt();
}

void FieldPage::whenBuilt(std::function<void(FieldPage& page)> use)
{
    if (built())
    {
        use(*this);
    }
    // A use that ran at once is kept too; a built page never reaches the listener loop in
    // ensureBuilt again, so it does not run twice.
    builtListeners.push_back(std::move(use));
}

std::string FieldPage::initialText(std::size_t row) const
{
    if (!waitingRecord)
    {
        return layout.initial;
    }
    if (row < rows.rowCount(*waitingRecord))
    {
        return rows.show(row, *waitingRecord);
    }
    // Past the waiting record's rows, a field gets either nothing or the initial text, as
    // showRecord would leave a new field.
    return layout.emptiesRowsBeyond ? std::string() : std::string(layout.initial);
}

ShownTexts::State FieldPage::shownState() const
{
    if (built())
    {
        return shown.state();
    }
    const std::size_t count = std::min(layout.mostRows, waitingTexts->size());
    ShownTexts::State state;
    for (std::size_t row = 0; row < count; ++row)
    {
        state.fieldTexts.push_back(toWide(initialText(row)));
    }
    // With a waiting record, every future field shows that record's text and is known; without
    // one, the shown texts are empty and nothing is known.
    state.shownTexts = waitingRecord ? state.fieldTexts : std::vector<wxString>(count);
    state.known.assign(count, waitingRecord.has_value());
    return state;
}

void FieldPage::restoreShown(const ShownTexts::State& state)
{
    ensureBuilt();
    shown.restore(state);
}

const std::vector<wxTextCtrl*>& FieldPage::fields() const
{
    ensureBuiltForReading();
    return textCtrls;
}

wxTextCtrl* FieldPage::fieldOf(std::size_t row) const
{
    ensureBuiltForReading();
    return existingRow(textCtrls, row, rows.rowName(row));
}

void FieldPage::showRecord(const GameSlotData& slot)
{
    if (!built())
    {
        waitingRecord = slot;
        return;
    }
    {
        const FillingFields filling(shown);
        const std::size_t recordRows = rows.rowCount(slot);
        // Example: a record with 2 counters on a page of 5 fields fills fields 0 and 1, and
        // empties fields 2 to 4 only if the layout says so; record rows past the fields are not
        // shown.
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
    ensureBuilt();
    if (row < textCtrls.size() && textCtrls[row] != nullptr)
    {
        textCtrls[row]->SetValue(toWide(text));
        // The row is remembered after the text is set, so the new text counts as the slot's and
        // not as an edit.
        shown.remember(row);
    }
}

void FieldPage::readRow(std::size_t row, GameSlotData& slot) const
{
    ensureBuiltForReading();
    const FieldText field = readField(*fieldOf(row));
    if (field.empty)
    {
        // An empty field never reaches rows.read; its rule's message is thrown instead.
        throw std::runtime_error(rows.ruleOf(row).emptyReason);
    }
    rows.read(row, field.text, slot);
}

void FieldPage::checkTextCtrl(GameSlotData& slot) const
{
    // A throw stops the loop; the rows already read stay in `slot`.
    const std::size_t count = rowsRead(slot);
    for (std::size_t row = 0; row < count; ++row)
    {
        readRow(row, slot);
    }
}

std::size_t FieldPage::rowsRead(const GameSlotData& slot) const
{
    ensureBuiltForReading();
    return rows.rowCount(slot);
}

FieldVerdict FieldPage::verdictOf(std::size_t row) const
{
    ensureBuiltForReading();
    if (row >= judgedRows || row >= textCtrls.size() || textCtrls[row] == nullptr)
    {
        return {};
    }
    const FieldText field = readField(*textCtrls[row]);
    // The last argument is true while the field still shows the remembered text.
    return judgeField(rows.ruleOf(row), field.text, field.empty, !shown.edited(row));
}

StoredRows FieldPage::storedRows(const GameSlotData& slot) const
{
    const std::size_t count = rowsRead(slot);
    for (std::size_t row = 0; row < count; ++row)
    {
        if (row >= textCtrls.size() || verdictOf(row).state == FieldState::Error)
        {
            // Example: four rows read with an error at row 2 give {2, false}; a row without a
            // field stops the loop there too.
            return {row, false};
        }
    }
    return {count, true};
}

std::string FieldPage::labelOf(std::size_t row) const
{
    ensureBuiltForReading();
    if (row < logLabels.size() && row < staticTexts.size())
    {
        // The English label is used only while both the English texts and the page's labels reach
        // this row.
        return logLabels[row];
    }
    return shownLabelOf(row);
}

void FieldPage::keepLogLabels(const TextsBlocks& english)
{
    logLabels.clear();
    for (std::size_t row = 0; row < english.size(); ++row)
    {
        logLabels.push_back(english[row]);
    }
}

std::string FieldPage::shownLabelOf(std::size_t row) const
{
    ensureBuiltForReading();
    return row < staticTexts.size() && staticTexts[row] != nullptr
               ? toNarrow(staticTexts[row]->GetLabel())
               : "row " + std::to_string(row);
}

std::vector<std::string> FieldPage::labels() const
{
    ensureBuiltForReading();
    std::vector<std::string> all;
    for (std::size_t row = 0; row < staticTexts.size(); ++row)
    {
        // A row without a label stays empty rather than taking labelOf's "row N".
        all.push_back(staticTexts[row] != nullptr ? labelOf(row) : std::string());
    }
    return all;
}

std::vector<std::string> FieldPage::shownLabels() const
{
    ensureBuiltForReading();
    std::vector<std::string> all;
    for (const wxStaticText* label : staticTexts)
    {
        all.push_back(label != nullptr ? toNarrow(label->GetLabel()) : std::string());
    }
    return all;
}

void FieldPage::eraseFields()
{
    ensureBuilt();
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
        // vector<bool> elements cannot bind to bool&, so the flag goes through a local copy.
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
    ensureBuilt();
    shown.remember(row);
}

void FieldPage::rememberAllShown()
{
    // Fields still to be made will show the record they wait for.
    if (!built())
    {
        return;
    }
    shown.rememberAll();
}

bool FieldPage::anyEdited() const
{
    // Fields still to be made hold no edit.
    if (!built())
    {
        return false;
    }
    return shown.anyEdited();
}

std::vector<std::string> FieldPage::editedLabels() const
{
    if (!built())
    {
        return {};
    }
    std::vector<std::string> labels;
    for (const std::size_t row : shown.editedRows())
    {
        labels.push_back(labelOf(row));
    }
    return labels;
}
