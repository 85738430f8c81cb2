// Damaged and oversized slot files loaded the way the load command does: each
// gives one error line in the log window having read less than a mebibyte, and
// neither the record nor the pages lose the slot that was there before.
#include "frameFixture.h"

#include "dialogAnswers.h"
#include "fileBytes.h"
#include "slotComparison.h"
#include "support/wideNarrow.h"

#include "frame/menuBar.h"
#include "gameSave/slotFormat.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.flush()) << "cannot write " << file;
}

std::string withU32(std::string bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
    {
        bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
    return bytes;
}

} // namespace

class FaultTest : public FrameTest
{
protected:
    // Starts from a game in progress, so that a failed load that reset the
    // record or the pages to a new game would show.
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
        {
            return;
        }
        sample = copySample("gameInProgress.save");
        sampleBytes = bytesOf(sample);
        loadThroughTheCommand(sample.string());
        ASSERT_EQ(logSince(0), "Save file: '" + sample.string() + "' loaded with success !\n");
        loadedRecord = frame->slotData.slot;
        loadedPages = pageTexts();
    }

    std::vector<std::string> pageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto* page : {&frame->headerPage.textCtrls, &frame->gameObjectsPage.textCtrls,
                                 &frame->bagBonusesPage.textCtrls})
        {
            for (wxTextCtrl* field : *page)
            {
                texts.push_back(text(field));
            }
        }
        return texts;
    }

    // Loads `path` through the load command, the file dialog answered with
    // it; `unsaved` tells that the question about unsaved work comes first,
    // answered by dropping the work.
    void loadThroughTheCommand(const std::string& path, bool unsaved = false)
    {
        frame->logWindow->Clear();
        if (unsaved)
        {
            wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(path)),
                          wxExpectModal<wxMessageDialog>(wxID_NO));
        }
        else
        {
            wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath(toWide(path)));
        }
    }

    // Loads `path` over an unapplied edit and checks the outcome of a refused file.
    void expectRefusedLoad(const std::string& path)
    {
        type(frame->gameObjectsPage.textCtrls.at(3), "unapplied edit");
        const std::uint64_t before = bytesReadByThisProcess();
        loadThroughTheCommand(path, true);
        EXPECT_LT(bytesReadByThisProcess() - before, MiB);

        const std::string line = logSince(0);
        const std::string prefix =
            "Error: couldn't load game save with path '" + path + "' , because: ";
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        EXPECT_GT(line.size(), prefix.size() + 3) << "no reason given: " << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line only: " << line;
        EXPECT_EQ(line.substr(line.size() - 3), " .\n") << line;
        EXPECT_TRUE(sameSlot(loadedRecord, frame->slotData.slot));
        EXPECT_EQ(pageTexts(), loadedPages);
    }

    fs::path sample;
    std::string sampleBytes;
    GameSlotData loadedRecord;
    std::vector<std::string> loadedPages;
};

// The format library's tests refuse every truncation and every flipped bit
// of the samples; the window is shown a few of each kind, through the load
// command, and keeps the slot it had.
TEST_F(FaultTest, TruncatedAndFlippedSlotsAreRefused)
{
    const fs::path damaged = savesFolder() / "damaged.save";
    const auto flipped = [this](std::size_t byte, int bit)
    {
        std::string bytes = sampleBytes;
        bytes.at(byte) = static_cast<char>(bytes.at(byte) ^ (1 << bit));
        return bytes;
    };
    // Offsets in gameInProgress.save (see FORMAT.md).
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut inside the magic tag", sampleBytes.substr(0, 2)},
        {"cut inside a value", sampleBytes.substr(0, 18)},
        {"cut inside a text", sampleBytes.substr(0, 90)},
        {"cut before the last byte", sampleBytes.substr(0, sampleBytes.size() - 1)},
        {"a bit of the magic tag", flipped(0, 0)},
        {"a bit of the format version", flipped(4, 7)},
        {"a bit of a value", flipped(16, 3)},
        {"a bit of the counters' count", flipped(56, 5)},
        {"a bit of a text", flipped(90, 1)},
        {"a bit of the checksum", flipped(sampleBytes.size() - 1, 6)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeFile(damaged, c.bytes);
        expectRefusedLoad(damaged.string());
    }
}

TEST_F(FaultTest, HugeClaimedLengthsAreRefused)
{
    // Offsets in gameInProgress.save (see FORMAT.md): the counters' count at
    // 56 (six counters), then the campaign text's length at 84.
    const std::size_t countAt = 56;
    const std::size_t campaignLengthAt = 84;
    ASSERT_EQ(sampleBytes.substr(countAt, 4), std::string("\x06\0\0\0", 4));
    const struct
    {
        const char* name;
        std::string bytes;
    } claims[] = {
        {"counter count of 4294967295", withU32(sampleBytes, countAt, 0xFFFFFFFFu)},
        {"text length of 4294967295", withU32(sampleBytes, campaignLengthAt, 0xFFFFFFFFu)},
        {"text length within the limit, past the end",
         withU32(sampleBytes, campaignLengthAt, slotFormat::MaxTextBytes)},
    };
    const fs::path file = savesFolder() / "claim.save";
    for (const auto& claim : claims)
    {
        SCOPED_TRACE(claim.name);
        writeFile(file, claim.bytes);
        expectRefusedLoad(file.string());
    }
}
