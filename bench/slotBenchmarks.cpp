// Reading and writing a typical slot through the game-save library, each beside
// the floor of a plain stream moving the same bytes with the same open and
// close pattern: the difference is what the library itself costs.
#include "benchSupport.h"

#include "fileBytes.h"
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "gameSave/gameSlotData.h"
#include "slotFiles/slotFileWriting.h"
#include "slotFiles/slotReading.h"
#include "tempFolder.h"

#include <benchmark/benchmark.h>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const char* const TypicalSlot = "data/samples/gameInProgress.save";

// The typical slot as the library reads it; false (with the reason given to
// `state`) when the sample cannot be read.
bool loadTypicalSlot(benchmark::State& state, GameSlotData& slot)
{
    try
    {
        std::ifstream in(sourcePath(TypicalSlot), std::ios::in);
        gameLoading::readDataFromFile(in, slot);
        return true;
    }
    catch (const std::exception& error)
    {
        state.SkipWithError(error.what());
        return false;
    }
}

void countBytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void readSlotLibrary(benchmark::State& state)
{
    const std::filesystem::path path = sourcePath(TypicalSlot);
    GameSlotData slot;
    if (!loadTypicalSlot(state, slot))
    {
        return;
    }
    for (auto _ : state)
    {
        // Read as loadGameSlot reads it: one open, the bytes, the identity.
        SlotFile read = readSlotFile(path);
        benchmark::DoNotOptimize(read);
    }
    countBytes(state, std::filesystem::file_size(path));
}

void readSlotPlainStream(benchmark::State& state)
{
    const std::filesystem::path path = sourcePath(TypicalSlot);
    std::string buffer(std::filesystem::file_size(path), '\0');
    for (auto _ : state)
    {
        std::ifstream in(path, std::ios::in);
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (static_cast<std::size_t>(in.gcount()) != buffer.size())
        {
            state.SkipWithError(("short read of " + path.string()).c_str());
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    countBytes(state, buffer.size());
}

// Writes a new file each time, as the safe save does with its temporary file:
// rewriting one file would time ext4's flush of a truncated file instead, the
// same few milliseconds whoever writes. The files are removed, untimed, in
// batches. `write` returns false when the stream failed.
template <class Write> void writeFreshFiles(benchmark::State& state, const Write& write)
{
    constexpr std::size_t FilesPerBatch = 256;
    const TempFolder folder;
    std::vector<std::filesystem::path> paths;
    for (std::size_t i = 0; i < FilesPerBatch; ++i)
    {
        paths.push_back(folder.path() / ("slot" + std::to_string(i) + ".save"));
    }
    std::size_t next = 0;
    for (auto _ : state)
    {
        if (!write(paths[next]))
        {
            state.SkipWithError(("cannot write " + paths[next].string()).c_str());
            break;
        }
        if (++next == paths.size())
        {
            state.PauseTiming();
            for (const std::filesystem::path& path : paths)
            {
                std::filesystem::remove(path);
            }
            state.ResumeTiming();
            next = 0;
        }
    }
}

// Opened, written and closed as the safe save does with its temporary file.
bool writeWithLibrary(const std::filesystem::path& path, const GameSlotData& slot)
{
    std::ofstream out(path, std::ios::out);
    gameSaving::writeDataToFile(out, slot);
    out.close();
    return !out.fail();
}

void writeSlotLibrary(benchmark::State& state)
{
    GameSlotData slot;
    if (!loadTypicalSlot(state, slot))
    {
        return;
    }
    {
        const TempFolder folder;
        const std::filesystem::path check = folder.path() / "check.save";
        if (!writeWithLibrary(check, slot) ||
            readBytes(check) != readBytes(sourcePath(TypicalSlot)))
        {
            state.SkipWithError("the library did not write the sample's bytes");
            return;
        }
    }
    writeFreshFiles(state, [&slot](const std::filesystem::path& path)
                    { return writeWithLibrary(path, slot); });
    countBytes(state, std::filesystem::file_size(sourcePath(TypicalSlot)));
}

void writeSlotPlainStream(benchmark::State& state)
{
    const std::string bytes = readBytes(sourcePath(TypicalSlot));
    writeFreshFiles(state,
                    [&bytes](const std::filesystem::path& path)
                    {
                        std::ofstream out(path, std::ios::out);
                        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                        out.flush();
                        out.close();
                        return !out.fail();
                    });
    countBytes(state, bytes.size());
}

// The editor's whole save: temporary file, fsync, rename, folder fsync. Its
// cost is the disk's, quoted for information beside the library's own.
void saveSlotSafely(benchmark::State& state)
{
    GameSlotData slot;
    if (!loadTypicalSlot(state, slot))
    {
        return;
    }
    const TempFolder folder;
    const std::filesystem::path path = folder.path() / "safe.save";
    for (auto _ : state)
    {
        writeSlotFileSafely(slot, path);
    }
    countBytes(state, std::filesystem::file_size(path));
}
} // namespace

BENCHMARK(readSlotLibrary);
BENCHMARK(readSlotPlainStream);
BENCHMARK(writeSlotLibrary);
BENCHMARK(writeSlotPlainStream);
BENCHMARK(saveSlotSafely)->Unit(benchmark::kMicrosecond);
