#pragma once

#include "fields/fieldVerdict.h"
#include "gameSave/gameSlotData.h"
#include "pages/pageRows.h"
#include "pages/shownTexts.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxNotebook;
class wxStaticText;
class wxString;
class wxTextCtrl;
class wxWindow;
class TextsBlocks;
struct PageRowTable;

// How a page lays out its rows: where row i stands, the text its field holds
// until a slot is shown, and how many rows its texts give at most.
struct PageLayout
{
    RowPlace (*place)(std::size_t row);
    const char* initial;
    std::size_t mostRows;
    // Showing a record empties the rows past the record's (the bag bonuses'
    // counters vary); otherwise they keep their text.
    bool emptiesRowsBeyond;
};

// When a page makes its labels and fields: with the page, or at the first
// need of them (ensureBuilt), for a page hidden behind another tab.
enum class PageRows
{
    AtOnce,
    WhenNeeded,
};

// What the three notebook pages share: a field and its label per row of the
// page's texts, which rows the record has (its PageRowTable), and what the
// page's fields hold against the current slot (`shown`). A field is read one
// way, by its row's rule, whether it is checked as it is typed (verdictOf),
// applied (checkTextCtrl) or compared (readRow). Every change of a field
// shows at once what checking it would say.
class FieldPage
{
public:
    virtual ~FieldPage() = default;
    FieldPage(const FieldPage&) = delete;
    FieldPage& operator=(const FieldPage&) = delete;
    FieldPage(FieldPage&&) = delete;
    FieldPage& operator=(FieldPage&&) = delete;

    // Makes the labels and fields of a page whose rows wait (PageRows), with
    // the text of the record it was last asked to show, then tells whenBuilt.
    // Everything that reaches the fields goes through it; a page built
    // already is left alone.
    void ensureBuilt();
    bool built() const { return waitingTexts == nullptr; }
    // Runs `use` once the page's fields exist: at once when they do.
    void whenBuilt(std::function<void(FieldPage& page)> use);
    // What `shown` says of the fields; for a page whose rows wait, what it
    // will say once they are made, so that building them changes nothing.
    ShownTexts::State shownState() const;
    void restoreShown(const ShownTexts::State& state);

    // Fills the fields from `slot` (rows the page lacks are skipped) and
    // remembers them as showing it. A page whose rows wait keeps `slot` for
    // when they are made.
    void showRecord(const GameSlotData& slot);
    // Shows `text` in the field of `row`, which then holds no edit: the
    // slot holds what it stands for. A row the page lacks is left alone.
    void showText(std::size_t row, const std::string& text);
    // Reads every row applying reads into `slot`, in order; throws at the
    // first that does not read (see readRow), having stored the rows before.
    void checkTextCtrl(GameSlotData& slot) const;
    // Reads the field of `row` into its place in `slot`. Throws
    // std::runtime_error naming a row the page lacks, the row's empty-field
    // message for an empty field, and what the number rules throw for text
    // that does not read.
    void readRow(std::size_t row, GameSlotData& slot) const;
    // What checking the field of `row` would say; rows applying never reads
    // (beyond a fresh record's, or that the page lacks) are always fine.
    FieldVerdict verdictOf(std::size_t row) const;
    // How far applying the fields into `slot` gets on this page.
    StoredRows storedRows(const GameSlotData& slot) const;
    // The rows applying reads from `slot`.
    virtual std::size_t rowsRead(const GameSlotData& slot) const;

    // The row's label as log lines name it: the English texts' line (see
    // keepLogLabels), else what the page shows; "row N" for a row without one.
    std::string labelOf(std::size_t row) const;
    // The row's label as the page shows it, in the user's language.
    std::string shownLabelOf(std::size_t row) const;
    // Every row's label in row order, empty for a row without one: as log
    // lines name them (labels) and as the page shows them (shownLabels).
    std::vector<std::string> labels() const;
    std::vector<std::string> shownLabels() const;
    // Log lines stay English while the page shows `english`'s texts in the
    // user's language: labelOf takes these.
    void keepLogLabels(const TextsBlocks& english);
    // Empties every field.
    void eraseFields();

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

    // The page's window on the notebook.
    wxWindow* window() const { return pageWindow; }
    // The page's fields in row order, made first if they wait.
    const std::vector<wxTextCtrl*>& fields() const;

    // What the rows stand for in the record.
    const PageRowTable& rows;
    std::vector<wxTextCtrl*> textCtrls;
    std::vector<wxStaticText*> staticTexts;
    // Which fields still show the current slot.
    ShownTexts shown{textCtrls};

protected:
    FieldPage(const PageRowTable& rows, const PageLayout& layout);

    // Puts a row on `window` for each of `texts` (at most layout.mostRows).
    void addRows(wxWindow* window, const TextsBlocks& texts);
    // Adds `window` to `notebook` under `title`, not selected, and makes its
    // rows from `texts` now or when they are needed (`texts` must then live
    // as long as the page).
    void addPage(wxNotebook* notebook, wxWindow* window, const wxString& title,
                 const TextsBlocks& texts, PageRows when);
    // Makes the rows of `texts` on the page's window (calls addRows).
    virtual void createInterface(const TextsBlocks& texts) = 0;
    // The text row `row` is made with: what it shows of the record the page
    // waits to show, or the layout's initial text.
    std::string initialText(std::size_t row) const;
    // Builds the page's rows (ensureBuilt) from a const operation: the page
    // looks the same to its callers before and after.
    void ensureBuiltForReading() const;
    // The field of `row`; throws std::runtime_error naming a row the page lacks.
    wxTextCtrl* fieldOf(std::size_t row) const;

private:
    PageLayout layout;
    wxWindow* pageWindow = nullptr;
    // Which fields show their text in bold (an edit), row by row.
    std::vector<bool> bold;
    // While the rows wait: their texts, and the record they are to show.
    const TextsBlocks* waitingTexts = nullptr;
    std::optional<GameSlotData> waitingRecord;
    std::vector<std::function<void(FieldPage& page)>> builtListeners;
    // The rows a fresh record has: the ones checking as typed judges.
    std::size_t judgedRows;
    // The English labels log lines name the rows by (keepLogLabels).
    std::vector<std::string> logLabels;
};
