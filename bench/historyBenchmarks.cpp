// The history's costs: listing a slot's timeline of 500 versions (each read
// and compared with the one before it, then every line's summary made), once
// as a first opening and once as a refresh that finds nothing changed; and
// the retention policy deciding over 10,000 versions.
#include "benchSupport.h"

#include "fileBytes.h"
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "slotFiles/historyRetention.h"
#include "slotFiles/slotBackups.h"
#include "tempFolder.h"
#include "versions/slotTimeline.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t TimelineVersions = 500;
constexpr std::size_t PrunedVersions = 10'000;

// A slot with 499 backups beside it, a minute apart, each a different version
// of the sample: 500 versions in its timeline.
class SlotWithHistory
{
public:
    explicit SlotWithHistory(benchmark::State& state)
    {
        try
        {
            std::ifstream in(sourcePath("data/samples/gameInProgress.save"), std::ios::in);
            GameSlotData record;
            gameLoading::readDataFromFile(in, record);
            writeBytes(slot, gameSaving::encodeSlot(record));
            const SlotBackups backups(temp / "backups");
            const std::filesystem::path first = backups.keep(slot, BackupSource::EditorSave);
            const std::time_t now = std::time(nullptr);
            for (std::size_t version = 1; version + 1 < TimelineVersions; ++version)
            {
                record.objectValue3 += 10;
                record.skillLevel = static_cast<std::uint32_t>(version % 3);
                const std::time_t when = now - static_cast<std::time_t>(version) * 60;
                writeBytes(first.parent_path() / SlotBackups::backupName(when),
                           gameSaving::encodeSlot(record));
            }
            ready = true;
        }
        catch (const std::exception& error)
        {
            state.SkipWithError(error.what());
        }
    }

    TempFolder temp{"historyBenchmark"};
    std::filesystem::path slot = temp / "slot1.save";
    bool ready = false;
};

const FieldLabels Labels{{"Campaign", "Score"},
                         {"Campaign type", "Score", "Skill level", "Coins", "Ball speed",
                          "Racket size", "Level reached", "Lives left", "Rim count"},
                         {}};

std::size_t listTimeline(SlotTimeline& timeline, const std::filesystem::path& slot)
{
    timeline.update(slot, Labels);
    std::size_t characters = 0;
    for (const TimelineEntry& entry : timeline.entries())
    {
        characters += entry.localTime.size() + entrySummary(entry).size();
    }
    return characters;
}

void checkListed(benchmark::State& state, const SlotTimeline& timeline)
{
    if (timeline.entries().size() != TimelineVersions || !timeline.problem().empty())
    {
        state.SkipWithError(("the timeline listed " + std::to_string(timeline.entries().size()) +
                             " versions; " + timeline.problem())
                                .c_str());
    }
}

// Opening the history: every version read and compared.
void openHistory(benchmark::State& state)
{
    const SlotWithHistory history(state);
    if (!history.ready)
    {
        return;
    }
    SlotTimeline timeline(history.temp / "backups");
    for (auto _ : state)
    {
        state.PauseTiming();
        timeline = SlotTimeline(history.temp / "backups");
        state.ResumeTiming();
        benchmark::DoNotOptimize(listTimeline(timeline, history.slot));
    }
    checkListed(state, timeline);
}

// Listing it again, nothing changed: a look at each file, no read.
void refreshHistory(benchmark::State& state)
{
    const SlotWithHistory history(state);
    if (!history.ready)
    {
        return;
    }
    SlotTimeline timeline(history.temp / "backups");
    listTimeline(timeline, history.slot);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(listTimeline(timeline, history.slot));
    }
    checkListed(state, timeline);
}

// The policy over 10,000 versions of every source, some locked, some the
// same bytes, spread over 40 days.
void pruneVersions(benchmark::State& state)
{
    const std::time_t now = 1'800'000'000;
    const BackupSource sources[] = {BackupSource::GameWrite, BackupSource::GameWrite,
                                    BackupSource::EditorSave, BackupSource::ToolSave,
                                    BackupSource::Restore};
    std::vector<HistoryVersion> versions(PrunedVersions);
    for (std::size_t i = 0; i < versions.size(); ++i)
    {
        HistoryVersion& version = versions[i];
        version.when = now - static_cast<std::time_t>(i) * 347;
        version.source = sources[i % std::size(sources)];
        version.bytes = 161;
        version.content = std::to_string(i % 7919);
        version.locked = i % 997 == 0;
    }
    std::size_t removed = 0;
    for (auto _ : state)
    {
        removed = versionsToRemove(versions, now).size();
        benchmark::DoNotOptimize(removed);
    }
    state.counters["removed"] = static_cast<double>(removed);
    if (removed == 0 || removed >= versions.size())
    {
        state.SkipWithError("the policy removed none or all of the versions");
    }
}
} // namespace

BENCHMARK(openHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(refreshHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(pruneVersions)->Unit(benchmark::kMillisecond);
