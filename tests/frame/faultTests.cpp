// Damaged and oversized slot files loaded the way the load command does: each
// gives one error line in the log window within a second, and neither the
// record nor the pages lose the slot that was there before.
#include "frameFixture.h"
#include "slotComparison.h"

#include "gameSave/slotFormat.h"
#include "saves/fileLoading.h"

#include <chrono>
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
        loadAsTheCommandDoes(sample.string());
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

    void loadAsTheCommandDoes(const std::string& path)
    {
        frame->logWindow->Clear();
        loadGameSlot(*frame->logWindow, frame->slotData.slot, path);
        frame->setWidgetsWithLoadedSlot();
    }

    // Loads `path` over an unapplied edit and checks the outcome of a refused file.
    void expectRefusedLoad(const std::string& path)
    {
        type(frame->gameObjectsPage.textCtrls.at(3), "unapplied edit");
        const auto start = std::chrono::steady_clock::now();
        loadAsTheCommandDoes(path);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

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

TEST_F(FaultTest, EveryTruncationAndEveryFlippedBitIsRefused)
{
    const fs::path damaged = savesFolder() / "damaged.save";
    // Length 0 is the empty file.
    for (std::size_t length = 0; length < sampleBytes.size(); ++length)
    {
        SCOPED_TRACE("truncated to " + std::to_string(length) + " bytes");
        writeFile(damaged, sampleBytes.substr(0, length));
        expectRefusedLoad(damaged.string());
        if (HasFailure())
        {
            return;
        }
    }
    for (std::size_t bit = 0; bit < 8 * sampleBytes.size(); ++bit)
    {
        SCOPED_TRACE("bit " + std::to_string(bit % 8) + " of byte " + std::to_string(bit / 8));
        std::string bytes = sampleBytes;
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
        writeFile(damaged, bytes);
        expectRefusedLoad(damaged.string());
        if (HasFailure())
        {
            return;
        }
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
