// The compare window's costs: comparing two slots field by field (the one
// comparison behind the window and velmorra-slot diff), and opening the
// window on a slot with a full set of backups, each of which it reads to say
// how many fields differ from the fields as shown.
#include "benchSupport.h"

#include "app/appStartData.h"
#include "fields/slotDifferences.h"
#include "fileBytes.h"
#include "frame/compareWindow.h"
#include "frame/myFrame.h"
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "slotFiles/slotBackups.h"
#include "tempFolder.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dataview.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace
{
bool readSample(benchmark::State& state, GameSlotData& record)
{
    try
    {
        std::ifstream in(sourcePath("data/samples/gameInProgress.save"), std::ios::in);
        gameLoading::readDataFromFile(in, record);
        return true;
    }
    catch (const std::exception& error)
    {
        state.SkipWithError(error.what());
        return false;
    }
}

// Two versions of the sample that differ in three fields, as a game's save
// after a level does.
void compareTwoSlots(benchmark::State& state)
{
    GameSlotData left;
    if (!readSample(state, left))
    {
        return;
    }
    GameSlotData right = left;
    right.objectValue3 += 250;
    right.bagBonuses.at(1) += 1;
    right.scoreAndCoinsInfos += " (later)";
    std::size_t found = 0;
    for (auto _ : state)
    {
        found = compareSlots(left, right).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != 3)
    {
        state.SkipWithError("the comparison did not find the three changed fields");
    }
}

// The editor's main window on a slot whose backups folder holds as many
// backups as are kept, each a different version.
class EditorWithBackups
{
public:
    EditorWithBackups() : previous(std::filesystem::current_path())
    {
        setenv("XDG_DATA_HOME", (temp.path() / "xdg").c_str(), 1);
        std::filesystem::current_path(sourcePath(""));
        std::ostringstream startupOutput;
        std::streambuf* const saved = std::cout.rdbuf(startupOutput.rdbuf());
        startData = std::make_unique<AppStartData>();
        std::cout.rdbuf(saved);
        frame = new MyFrame(*startData);
        frame->Show();
    }
    ~EditorWithBackups()
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        std::filesystem::current_path(previous);
        unsetenv("XDG_DATA_HOME");
    }
    EditorWithBackups(const EditorWithBackups&) = delete;
    EditorWithBackups& operator=(const EditorWithBackups&) = delete;

    // Writes the slot's versions, keeps each one, then opens the slot, so
    // that the folder watch sees none of these writes.
    bool prepare(const GameSlotData& record, std::size_t backups)
    {
        const std::filesystem::path slot = temp.path() / "slot.save";
        GameSlotData version = record;
        for (std::size_t i = 0; i < backups; ++i)
        {
            version.objectValue3 = record.objectValue3 + static_cast<std::uint32_t>(i) + 1;
            writeBytes(slot, gameSaving::encodeSlot(version));
            SlotBackups(frame->openSlot.backupsFolder()).keep(slot, BackupSource::EditorSave);
        }
        writeBytes(slot, gameSaving::encodeSlot(record));
        frame->commands.load(slot.string());
        return SlotBackups(frame->openSlot.backupsFolder()).list(slot).size() == backups;
    }

    TempFolder temp{"compareBenchmark"};
    std::filesystem::path previous;
    std::unique_ptr<AppStartData> startData;
    MyFrame* frame = nullptr;
};

// One iteration opens the window (made, every backup read and counted, the
// rows listed, shown); closing it is not timed.
void openCompareWindow(benchmark::State& state)
{
    GameSlotData record;
    if (!readSample(state, record))
    {
        return;
    }
    EditorWithBackups editor;
    if (!*editor.startData)
    {
        state.SkipWithError("the editor's start-up data did not load");
        return;
    }
    if (!editor.prepare(record, BackupsKeptPerSlot))
    {
        state.SkipWithError("the backups were not all kept");
        return;
    }
    // Entries: shown, applied, disk, the backups, "Another slot file…".
    const unsigned entries = static_cast<unsigned>(BackupsKeptPerSlot) + 4;
    bool complete = true;
    for (auto _ : state)
    {
        editor.frame->views.openCompareWindow();
        state.PauseTiming();
        CompareWindow* window = editor.frame->views.openedCompareWindow();
        complete = complete && window != nullptr && window->leftChoice->GetCount() == entries &&
                   window->rows->GetItemCount() > 0;
        if (window != nullptr)
        {
            window->Close();
        }
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    if (!complete)
    {
        state.SkipWithError("the window did not list every backup and the rows");
    }
}
} // namespace

BENCHMARK(compareTwoSlots)->Unit(benchmark::kMicrosecond);
BENCHMARK(openCompareWindow)->Unit(benchmark::kMillisecond);
