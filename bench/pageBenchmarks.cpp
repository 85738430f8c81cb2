// Showing a typical slot on the three pages and parsing the fields back, as
// loading a slot and "Set slot infos before saving" do, in a shown window; and
// one keystroke in a field of the largest page, with its live check, against
// the same keystroke in a field that checks nothing; one undo and one redo of
// typing on the game objects page, against showing a record; the same with
// the full history of the largest slot, with the memory that history holds.
#include "benchSupport.h"

#include "fields/fieldVerdict.h"
#include "frame/openSlot.h"
#include "gameSave/gameLoading.h"
#include "gameSave/gameSlotData.h"
#include "gameSave/slotFormat.h"
#include "pages/bagBonusesInterface.h"
#include "pages/fieldLook.h"
#include "pages/gameObjectsInterface.h"
#include "pages/headersInterface.h"
#include "support/logFile.h"
#include "support/textsBlocks.h"

#include <array>
#include <benchmark/benchmark.h>
#include <exception>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

namespace
{
// The editor's notebook with its three pages, built from the editor's own
// label texts, without the menus and the log window.
class PagesWindow
{
public:
    PagesWindow()
        : frame(new wxFrame(nullptr, wxID_ANY, "Pages benchmark", wxDefaultPosition,
                            wxSize(1024, 768))),
          notebook(new wxNotebook(frame, wxID_ANY)),
          headersTexts(unusedLog, sourcePath("data/savesEditor/savesEditorHeaders.txt"), 2),
          gameObjectsTexts(unusedLog, sourcePath("data/savesEditor/savesEditorGameObjects.txt"), 9),
          bagBonusesTexts(unusedLog, sourcePath("data/savesEditor/savesEditorBagBonuses.txt"), 6),
          headerPage(notebook, headersTexts), gameObjectsPage(notebook, gameObjectsTexts),
          bagBonusesPage(notebook, bagBonusesTexts)
    {
        frame->Show();
    }
    ~PagesWindow()
    {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    PagesWindow(const PagesWindow&) = delete;
    PagesWindow& operator=(const PagesWindow&) = delete;

    bool hasAllRows() const { return headersTexts && gameObjectsTexts && bagBonusesTexts; }

    GameObjectsInterface& largestPage() { return gameObjectsPage; }
    // The record's open slot over the three pages, as the editor has it.
    std::unique_ptr<OpenSlot> openSlotOf(GameSlotData& record)
    {
        return std::make_unique<OpenSlot>(
            record, std::array<FieldPage*, 3>{&headerPage, &gameObjectsPage, &bagBonusesPage},
            std::filesystem::path());
    }
    // A field of the same size on the same frame that nothing is bound to.
    wxTextCtrl* addPlainField()
    {
        return new wxTextCtrl(gameObjectsPage.panel, wxID_ANY, "7", wxPoint(160, 400),
                              wxSize(128, 24));
    }

    void show(const GameSlotData& slot)
    {
        headerPage.setTextCtrl(slot);
        gameObjectsPage.setTextCtrlData(slot);
        bagBonusesPage.setTextCtrl(slot);
    }

    // In the frame's order: headers, game objects, bag bonuses.
    void parse(GameSlotData& slot) const
    {
        headerPage.checkTextCtrl(slot);
        gameObjectsPage.checkTextCtrl(slot);
        bagBonusesPage.checkTextCtrl(slot);
    }

private:
    wxFrame* frame;
    wxNotebook* notebook;
    // Never opened: the texts files are known to be well formed.
    LogFile unusedLog;
    TextsBlocks headersTexts;
    TextsBlocks gameObjectsTexts;
    TextsBlocks bagBonusesTexts;
    HeaderInterface headerPage;
    GameObjectsInterface gameObjectsPage;
    BagBonusesInterface bagBonusesPage;
};

bool sameFields(const GameSlotData& a, const GameSlotData& b)
{
    return a.campaignType == b.campaignType && a.skillLevel == b.skillLevel &&
           a.objectValue3 == b.objectValue3 && a.objectValue4 == b.objectValue4 &&
           a.racketSize == b.racketSize && a.objectValue6 == b.objectValue6 &&
           a.objectValue7 == b.objectValue7 && a.rimCount == b.rimCount &&
           a.objectValue1 == b.objectValue1 && a.bagBonuses == b.bagBonuses &&
           a.campaignInfos == b.campaignInfos && a.scoreAndCoinsInfos == b.scoreAndCoinsInfos;
}

// Reads the sample slot into `record`; false, with the benchmark skipped and
// told why, when it or the page texts cannot be read.
bool loadSample(benchmark::State& state, const PagesWindow& window, GameSlotData& record)
{
    try
    {
        std::ifstream in(sourcePath("data/samples/gameInProgress.save"), std::ios::in);
        gameLoading::readDataFromFile(in, record);
    }
    catch (const std::exception& error)
    {
        state.SkipWithError(error.what());
        return false;
    }
    if (!window.hasAllRows())
    {
        state.SkipWithError("the page texts in data/savesEditor/ did not load");
        return false;
    }
    return true;
}

enum class Step
{
    Show,
    // Shows the sample and the new game's record in turn: every field whose
    // text differs is filled again.
    ShowInTurn,
    Parse,
    ShowAndParse
};

void runPages(benchmark::State& state, Step step)
{
    PagesWindow window;
    GameSlotData shown;
    if (!loadSample(state, window, shown))
    {
        return;
    }
    window.show(shown);
    GameSlotData other;
    if (step == Step::ShowInTurn)
    {
        try
        {
            std::ifstream in(sourcePath("data/samples/newGame.save"), std::ios::in);
            gameLoading::readDataFromFile(in, other);
        }
        catch (const std::exception& error)
        {
            state.SkipWithError(error.what());
            return;
        }
    }
    bool showOther = false;
    GameSlotData parsed;
    parsed.bagBonuses.assign(shown.bagBonuses.size(), 0);
    const std::size_t restylesBefore = fieldRestyleCount();
    for (auto _ : state)
    {
        if (step == Step::ShowInTurn)
        {
            showOther = !showOther;
            window.show(showOther ? other : shown);
            continue;
        }
        if (step != Step::Parse)
        {
            window.show(shown);
        }
        if (step != Step::Show)
        {
            window.parse(parsed);
        }
        benchmark::DoNotOptimize(parsed);
    }
    // Fields given a new look per iteration: none, both records are fine and
    // nothing is typed.
    state.counters["restyles"] =
        benchmark::Counter(static_cast<double>(fieldRestyleCount() - restylesBefore),
                           benchmark::Counter::kAvgIterations);
    if (showOther)
    {
        window.show(shown);
    }
    window.parse(parsed);
    if (!sameFields(parsed, shown))
    {
        state.SkipWithError("the pages did not give back the record they showed");
    }
}
enum class Keystroke
{
    // Only the live check: judging the field and showing the verdict it already shows.
    CheckOnly,
    // A keystroke in a field that checks nothing: the toolkit's own cost.
    PlainField,
    // A keystroke after the last digit: the field stays fine ("7" and "71").
    PageFieldStaysFine,
    // A keystroke before the digit: the field turns to error and back ("x7" and "7").
    PageFieldChangesMark,
};

// One iteration is one keystroke: it alternately inserts a character and
// deletes it again, so every iteration changes the text once.
void runKeystroke(benchmark::State& state, Keystroke keystroke)
{
    PagesWindow window;
    if (!window.hasAllRows())
    {
        state.SkipWithError("the page texts in data/savesEditor/ did not load");
        return;
    }
    // Row 3 (coins): a plain 32-bit row of the game objects page, the page
    // with the most rows and the most reading rules.
    constexpr std::size_t Row = 3;
    GameObjectsInterface& page = window.largestPage();
    wxTextCtrl* field =
        keystroke == Keystroke::PlainField ? window.addPlainField() : page.textCtrls[Row];
    field->ChangeValue("7");
    const bool atFront = keystroke == Keystroke::PageFieldChangesMark;
    bool inserted = false;
    for (auto _ : state)
    {
        if (keystroke == Keystroke::CheckOnly)
        {
            showVerdict(field, page.verdictOf(Row));
            continue;
        }
        if (inserted)
        {
            field->Remove(atFront ? 0 : 1, atFront ? 1 : 2);
        }
        else
        {
            field->SetInsertionPoint(atFront ? 0 : 1);
            field->WriteText(atFront ? "x" : "1");
        }
        inserted = !inserted;
    }
    const FieldState expected = atFront && inserted ? FieldState::Error : FieldState::Fine;
    if (keystroke != Keystroke::PlainField && page.verdictOf(Row).state != expected)
    {
        state.SkipWithError("the field does not hold the value the keystrokes left");
    }
}

// One iteration is one undo and one redo of a typed step in a field of the
// game objects page: the record and all three pages are put back each time.
void runUndoRedo(benchmark::State& state)
{
    PagesWindow window;
    GameSlotData record;
    if (!loadSample(state, window, record))
    {
        return;
    }
    window.show(record);
    const std::unique_ptr<OpenSlot> slot = window.openSlotOf(record);
    slot->startHistory();
    wxTextCtrl* const field = window.largestPage().textCtrls[3];
    field->ChangeValue("4242");
    slot->endTyping();
    for (auto _ : state)
    {
        slot->undo();
        slot->redo();
    }
    if (field->GetValue() != "4242" || !slot->canUndo())
    {
        state.SkipWithError("undo and redo did not leave the typed step done");
    }
}

// The largest slot: both header strings and the counters at the format's bounds.
GameSlotData largestSlot()
{
    GameSlotData record;
    record.campaignInfos.assign(slotFormat::MaxTextBytes, 'c');
    record.scoreAndCoinsInfos.assign(slotFormat::MaxTextBytes, 's');
    record.bagBonuses.assign(slotFormat::MaxCounters, 7);
    return record;
}

// The history of the largest slot after 500 typed steps, the most it keeps:
// one iteration is one undo and one redo of its newest step. Its counters are
// the bytes the history holds, its bound, the steps it kept and what the heap
// grew by while the steps were made.
void runUndoRedoFullHistoryOfTheLargestSlot(benchmark::State& state)
{
    PagesWindow window;
    if (!window.hasAllRows())
    {
        state.SkipWithError("the page texts are missing");
        return;
    }
    GameSlotData record = largestSlot();
    window.show(record);
    const std::unique_ptr<OpenSlot> slot = window.openSlotOf(record);
    slot->startHistory();
    wxTextCtrl* const field = window.largestPage().textCtrls[3];
    constexpr int Steps = 500;
    const std::size_t heapBefore = mallinfo2().uordblks;
    for (int i = 0; i < Steps; ++i)
    {
        field->ChangeValue(wxString::Format("%d", i));
        slot->endTyping();
    }
    const std::size_t heapAfter = mallinfo2().uordblks;
    for (auto _ : state)
    {
        slot->undo();
        slot->redo();
    }
    if (field->GetValue() != wxString::Format("%d", Steps - 1) || !slot->canUndo())
    {
        state.SkipWithError("undo and redo did not leave the newest step done");
    }
    constexpr double MiB = 1024.0 * 1024.0;
    state.counters["historyMiB"] = static_cast<double>(slot->historyBytes()) / MiB;
    state.counters["boundMiB"] = static_cast<double>(OpenSlot::historyByteBound()) / MiB;
    state.counters["stepsKept"] = static_cast<double>(slot->historySteps());
    state.counters["heapGrowthMiB"] =
        (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / MiB;
}
} // namespace

BENCHMARK(runUndoRedo)->Unit(benchmark::kMicrosecond);
BENCHMARK(runUndoRedoFullHistoryOfTheLargestSlot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runPages, show, Step::Show)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runPages, showInTurn, Step::ShowInTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runPages, parse, Step::Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runPages, showAndParse, Step::ShowAndParse)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runKeystroke, checkOnly, Keystroke::CheckOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runKeystroke, plainField, Keystroke::PlainField)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runKeystroke, pageFieldStaysFine, Keystroke::PageFieldStaysFine)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runKeystroke, pageFieldChangesMark, Keystroke::PageFieldChangesMark)
    ->Unit(benchmark::kMicrosecond);
