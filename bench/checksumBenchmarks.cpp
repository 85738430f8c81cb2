// The slot checksum over a slot-sized buffer and over a large one: the first
// is what a read or write pays, the second shows the throughput.
#include "gameSave/slotFormat.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{
void slotChecksum(benchmark::State& state)
{
    std::string bytes(static_cast<std::size_t>(state.range(0)), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        bytes[i] = static_cast<char>(i * 131 + 7);
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(slotFormat::crc32(bytes));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(slotChecksum)->Arg(157)->Arg(65536);
