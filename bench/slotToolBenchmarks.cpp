// velmorra-slot's export and import of one typical slot, inside the process:
// what a command costs beyond starting the program.
#include "benchSupport.h"

#include "gameSave/gameLoading.h"
#include "gameSave/gameSlotData.h"
#include "slotJson/slotJson.h"
#include "slotTool/slotIo.h"

#include <benchmark/benchmark.h>
#include <exception>
#include <fstream>
#include <string>

namespace
{
const char* const TypicalSlot = "data/samples/gameInProgress.save";

// `export FILE`: read the slot file, build the JSON text.
void exportSlot(benchmark::State& state)
{
    const std::filesystem::path path = sourcePath(TypicalSlot);
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        try
        {
            GameSlotData slot;
            slotIo::readSlot(path, slot);
            const std::string text = slotJson::toJson(slot).dump(2) + "\n";
            bytes = text.size();
            benchmark::DoNotOptimize(text.data());
        }
        catch (const std::exception& error)
        {
            state.SkipWithError(error.what());
            return;
        }
    }
    state.counters["jsonBytes"] = static_cast<double>(bytes);
}

// The JSON part alone: record to text.
void slotToJsonText(benchmark::State& state)
{
    GameSlotData slot;
    std::ifstream in(sourcePath(TypicalSlot), std::ios::in);
    gameLoading::readDataFromFile(in, slot);
    for (auto _ : state)
    {
        const std::string text = slotJson::toJson(slot).dump(2);
        benchmark::DoNotOptimize(text.data());
    }
}

// `import`'s JSON part: text to a checked record.
void jsonTextToSlot(benchmark::State& state)
{
    GameSlotData slot;
    std::ifstream in(sourcePath(TypicalSlot), std::ios::in);
    gameLoading::readDataFromFile(in, slot);
    const std::string text = slotJson::toJson(slot).dump(2);
    for (auto _ : state)
    {
        GameSlotData back;
        slotJson::fromJson(slotJson::parse(text), back);
        benchmark::DoNotOptimize(back.objectValue1);
    }
}

BENCHMARK(exportSlot)->Unit(benchmark::kMicrosecond);
BENCHMARK(slotToJsonText)->Unit(benchmark::kMicrosecond);
BENCHMARK(jsonTextToSlot)->Unit(benchmark::kMicrosecond);
} // namespace
