/*
 * Checks that the save writer reports failed and refused writes with a message that names the
 * cause. The cases are a device that is always full, a per-process file size limit, streams that
 * are unopened or already bad, and slot records over the format's limits. writeError turns the
 * writer's runtime_error into its message, so each test compares plain text. The size-limit case
 * runs in a death-test child, so the limit never reaches the test runner itself.
 */
#include "gameSave/gameSaving.h"
#include "gameSave/slotFormat.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace
{
std::string writeError(std::ofstream& out, const GameSlotData& slot)
{
    try
    {
        gameSaving::writeDataToFile(out, slot);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

// Runs in a child process, the only one that gets the size limit. Ignoring
// SIGXFSZ turns the signal into the EFBIG error a careful writer must report.
[[noreturn]] void writeUnderFileSizeLimit(const std::string& path)
{
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits are both 64 bytes, and an empty slot takes 133 bytes, so the write
    // crosses the limit partway and fails with EFBIG.
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::ofstream out(path);
    // The message goes to stderr, where EXPECT_EXIT matches it against the regex, and exit code 0
    // shows the writer threw instead of crashing.
    std::fprintf(stderr, "%s\n", writeError(out, GameSlotData()).c_str());
    std::exit(0);
}
} // namespace

TEST(WriteFailure, FullDeviceGivesTheSystemReason)
{
    // Every write to /dev/full fails with ENOSPC, whose system text ends the expected message.
    std::ofstream out("/dev/full");
    ASSERT_TRUE(out.is_open());
    EXPECT_EQ(writeError(out, GameSlotData()),
              "writing the 133 bytes of save data failed: No space left on device");
}

TEST(WriteFailure, FileSizeLimitGivesTheSystemReason)
{
    TempFolder dir;
    EXPECT_EXIT(writeUnderFileSizeLimit(dir.file("limited.save")), ::testing::ExitedWithCode(0),
                "^writing the 133 bytes of save data failed: File too large\n$");
}

TEST(WriteFailure, StreamsThatCannotBeWrittenAreRefused)
{
    std::ofstream closed;
    EXPECT_EQ(writeError(closed, GameSlotData()),
              "cannot write the save data: the file is not open");

    TempFolder dir;
    std::ofstream failed(dir.file("failed.save"));
    failed.setstate(std::ios::badbit);
    EXPECT_EQ(writeError(failed, GameSlotData()),
              "cannot write the save data: the stream had already failed");
}

TEST(WriteFailure, RecordsBeyondTheLimitsAreNotWritten)
{
    const struct
    {
        const char* name;
        void (*change)(GameSlotData&);
        const char* error;
    } cases[] = {
        {"counters", [](GameSlotData& s) { s.bagBonuses.assign(slotFormat::MaxCounters + 1, 1); },
         "cannot save the slot: 'bagBonuses' holds 1025 counters, the limit is 1024"},
        {"campaign text",
         [](GameSlotData& s) { s.campaignInfos.assign(slotFormat::MaxTextBytes + 1, 'x'); },
         "cannot save the slot: 'campaignInfos' is 4097 bytes long, the limit is 4096"},
        {"score text",
         [](GameSlotData& s) { s.scoreAndCoinsInfos.assign(slotFormat::MaxTextBytes + 1, 'x'); },
         "cannot save the slot: 'scoreAndCoinsInfos' is 4097 bytes long, the limit is 4096"},
    };
    TempFolder dir;
    for (const auto& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        GameSlotData slot;
        tc.change(slot);
        const std::string path = dir.file("tooLarge.save");
        {
            std::ofstream out(path);
            EXPECT_EQ(writeError(out, slot), tc.error);
        }
        // The check runs after the stream's scope has closed the file, so an empty file shows the
        // limits were checked before any byte was written.
        EXPECT_EQ(readBytes(path), "") << "nothing may be written";
    }
}
