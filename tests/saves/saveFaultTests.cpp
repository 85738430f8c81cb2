#include "saveTestFixture.h"
#include "saves/fileSaving.h"
#include "saves/slotFileWriting.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace
{
using Names = std::vector<std::string>;

// Lowers this process's file size limit for one scope, with SIGXFSZ ignored so
// that a write past the limit fails with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &former);
        formerHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = former;
        lowered.rlim_cur = bytes;
        applied = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &former);
        std::signal(SIGXFSZ, formerHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied = false;

private:
    rlimit former{};
    void (*formerHandler)(int) = nullptr;
};

// Long header strings make the data far larger than any buffer or limit used here.
void makeLarge(GameSlotData& slot)
{
    slot.campaignInfos.assign(4000, 'c');
    slot.scoreAndCoinsInfos.assign(4000, 's');
}

TEST_F(SaveTest, WriteFailingMidwayKeepsTheFormerFileWhole)
{
    const std::filesystem::path file = folder / "slot.save";
    writeWithLibrary(file, GameSlotData());
    const std::string former = readBytes(file);
    makeLarge(slot);
    {
        const FileSizeLimit limit(16);
        ASSERT_TRUE(limit.applied);

        saveGameSlot(*log, slot, file.string());
    }
    const std::string text = logText();
    EXPECT_EQ(text.rfind("Error while saving file: ", 0), 0u) << text;
    EXPECT_NE(text.find("File too large"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 3), " .\n") << text;
    EXPECT_EQ(readBytes(file), former);
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
}

TEST_F(SaveTest, FailedReplaceRemovesTheTemporaryFile)
{
    const std::filesystem::path file = folder / "slot.save";
    writeBytes(file, "former");
    // Something takes the target's place between the write and the rename.
    const auto replaceByFolder = [&file]
    {
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        writeBytes(file / "inside", "kept");
    };

    try
    {
        writeSlotFileSafely(slot, file, replaceByFolder);
        ADD_FAILURE() << "the save succeeded";
    }
    catch (const SaveWriteError& error)
    {
        EXPECT_EQ(std::string(error.what()),
                  "couldn't replace '" + file.string() + "': Is a directory");
    }
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
    EXPECT_EQ(readBytes(file / "inside"), "kept");
}

TEST_F(SaveTest, KilledSaveLeavesTheFormerFileAndTheNextSaveClearsItsLeftover)
{
    const std::filesystem::path file = folder / "slot.save";
    writeWithLibrary(file, GameSlotData());
    const std::string former = readBytes(file);
    // Names close to a leftover's that belong to something else.
    const Names unrelated = {".other.save.abc123", ".slot.save.abc12", ".slot.save.bak",
                             "slot.save.abc123"};
    for (const std::string& name : unrelated)
        writeBytes(folder / name, "unrelated");

    // The child dies by SIGKILL once the new content is written, before it
    // replaces the target.
    const ChildOutcome child = runInChild(
        [&]
        {
            writeSlotFileSafely(slot, file, [] { std::raise(SIGKILL); });
            return std::string("not killed");
        });

    ASSERT_TRUE(child.killed) << child.report;
    ASSERT_EQ(child.signal, SIGKILL);
    EXPECT_EQ(readBytes(file), former);
    Names leftovers;
    for (const std::string& name : folderEntries(folder.path()))
    {
        if (name.rfind(".slot.save.", 0) == 0 && name.size() == 17)
            leftovers.push_back(name);
    }
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(readBytes(folder / leftovers[0]), bytesOfSlot(slot));

    saveGameSlot(*log, slot, file.string());

    EXPECT_EQ(logText(), savedLine(file.string()));
    EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
    Names expected = unrelated;
    expected.push_back("slot.save");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(folder.path()), expected);
}
} // namespace
