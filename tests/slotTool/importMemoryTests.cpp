// Import reads at most 16 MiB of JSON; whatever those bytes hold, the
// program's memory stays within a small multiple of that cap.
#include "programRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace
{
constexpr std::size_t InputCap = std::size_t{16} * 1024 * 1024;
// The text itself, the parser's copy of its longest token and the values
// built: a few times the cap, and far below what an unbounded parse takes
// (more than a gibibyte for the first input below).
constexpr long PeakBoundKiB = 6 * static_cast<long>(InputCap / 1024);

// Writes `unit` repeated to fill the cap, between `head` and `tail`, into
// `file`. Written piece by piece: the run's peak counts the memory this test
// process holds when it starts the program (the child is its copy until exec).
void writeFilled(const std::filesystem::path& file, const std::string& head,
                 const std::string& unit, const std::string& tail)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << head;
    const std::size_t count = (InputCap - head.size() - tail.size()) / unit.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        out << unit;
    }
    out << tail;
    out.close();
    ASSERT_TRUE(out) << "cannot write " << file;
    ASSERT_LE(std::filesystem::file_size(file), InputCap);
}

TEST(SlotToolImportMemory, PeakStaysWithinASmallMultipleOfTheInputCap)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine make the peak meaningless";
#endif
    struct Input
    {
        std::string name;
        std::string head;
        std::string unit;
        std::string tail;
        std::string message;
    };
    const Input inputs[] = {
        {"arrays opened without end", "", "[", "", "nested deeper than"},
        {"objects nested without end", "", "{\"a\":", "", "nested deeper than"},
        {"millions of counters", "{\"bagBonuses\": [", "0,", "0]}", "more than"},
        {"one string as long as the input", "{\"campaignInfos\": \"", "x", "\"}",
         "bytes are more than the 4096 a slot holds"},
    };
    const TempFolder folder;
    for (const Input& input : inputs)
    {
        SCOPED_TRACE(input.name);
        const std::filesystem::path json = folder / "input.json";
        writeFilled(json, input.head, input.unit, input.tail);
        const ProgramRun run =
            runSlotTool({"import", json.string(), "-o", folder.file("slot.save")}, "", {},
                        {"XDG_DATA_HOME=" + folder.file("data")});
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.err.find(input.message), std::string::npos) << run.err.substr(0, 2000);
        EXPECT_LT(run.peakMemoryKiB, PeakBoundKiB);
        std::cout << "[ peak     ] " << input.name << ": " << run.peakMemoryKiB / 1024 << " MiB\n";
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "slot.save"));
}
} // namespace
