// velmorra-slot list: every slot file of the folders given (the game's saves
// folder by default), one row each, with its headers, the listed game values
// and the versions its history keeps; a file that is no slot says why.
#include "programRun.h"

#include "slotJson/slotJson.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// The folder of sample slot files, copied into the test folders.
const fs::path Samples = SLOT_SAMPLES_DIR;

// Empty parts are kept, because the loop runs while start <= size. "a\nb\n" gives {"a", "b", ""}
// and "" gives {""}, which is why three listed lines count as four rows.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

class SlotToolList : public ::testing::Test
{
protected:
    // XDG_DATA_HOME points into the fixture's folder, so the default saves folder is `gameSaves`
    // below it. VELMORRA_SLOT_TEXTS points at the source's data folder. The run gets empty input
    // and no working folder.
    ProgramRun run(const std::vector<std::string>& arguments)
    {
        return runSlotTool(
            arguments, "", {},
            {"XDG_DATA_HOME=" + (folder / "data").string(),
             "VELMORRA_SLOT_TEXTS=" + std::string(SAVES_EDITOR_SOURCE_DIR) + "/data/savesEditor"});
    }

    TempFolder folder;
    fs::path first = folder / "first";
    fs::path second = folder / "second";
    // The folder below XDG_DATA_HOME that the default-listing test expects `list` to read when no
    // folder is given.
    fs::path gameSaves = folder / "data/Quillstead/Velmorra/gameSaves";
};
} // namespace

TEST_F(SlotToolList, ListsTheSlotsOfEachFolderInOrderWithTheirHeadersValuesAndVersions)
{
    // A directory named like a slot and a .txt file are both left out: only three rows are
    // expected. The "junk" a.save is listed as not a slot.
    fs::create_directories(first / "folder.save");
    fs::create_directories(second);
    fs::copy_file(Samples / "gameInProgress.save", first / "b.save");
    writeFile(first / "a.save", "junk");
    writeFile(first / "notes.txt", "not listed");
    fs::copy_file(Samples / "newGame.save", second / "c.save");
    // Changing b.save through `set` gives it one kept version, so its versions column reads "1"
    // while the untouched c.save reads "0".
    ASSERT_EQ(run({"set", (first / "b.save").string(), "skillLevel=0"}).status, 0);

    const ProgramRun listed = run({"list", first.string(), second.string()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::vector<std::string> rows = split(listed.out, '\n');
    ASSERT_EQ(rows.size(), 4u) << listed.out; // three rows and the end of the last
    const struct
    {
        fs::path file;
        std::string versions;
        std::vector<std::string> rest;
    } expected[] = {
        {first / "a.save", "0", {"does not read as a slot: not a Velmorra save: the magic tag"}},
        {first / "b.save",
         "1",
         {"Campaign without shop - 2026-11-28 21:14", "Score: 48210 - Coins: 375",
          "Score 48210, Skill level 0, Coins 375, Level reached 7, Lives left 2"}},
        {second / "c.save",
         "0",
         {"Campaign with shop", "Score: 0 - Coins: 0",
          "Score 0, Skill level 1, Coins 0, Level reached 1, Lives left 3"}},
    };
    // The columns are path, timestamp, versions and then the rest, each checked by prefix because
    // the rest may go on beyond the expected text.
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        const std::vector<std::string> columns = split(rows[i], '\t');
        ASSERT_EQ(columns.size(), 3 + expected[i].rest.size()) << rows[i];
        EXPECT_EQ(columns[0], expected[i].file.string());
        // The modification time varies from run to run, so only its length is compared, against a
        // sample of the format.
        EXPECT_EQ(columns[1].size(), std::string("2026-12-17 01:50:12 +01:00").size()) << rows[i];
        EXPECT_EQ(columns[2], expected[i].versions) << rows[i];
        for (std::size_t j = 0; j < expected[i].rest.size(); ++j)
        {
            EXPECT_EQ(columns[3 + j].rfind(expected[i].rest[j], 0), 0u)
                << "column " << 3 + j << " of " << rows[i];
        }
    }
}

TEST_F(SlotToolList, ListsTheGameSavesFolderByDefaultAndAsJson)
{
    fs::create_directories(gameSaves);
    fs::copy_file(Samples / "newGame.save", gameSaves / "slot1.save");
    // Ten NUL bytes, listed as not a slot with its size, a non-empty problem and no values.
    writeFile(gameSaves / "slot2.save", std::string(10, '\0'));

    const ProgramRun listed = run({"list", "--json"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const slotJson::Json document = slotJson::Json::parse(listed.out);
    const slotJson::Json& slots = document.at("slots");
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].at("name"), "slot1.save");
    EXPECT_EQ(slots[0].at("folder"), gameSaves.string());
    EXPECT_EQ(slots[0].at("slot"), true);
    EXPECT_TRUE(slots[0].at("problem").is_null());
    EXPECT_EQ(slots[0].at("campaignInfos"), "Campaign with shop");
    // Index 1 of `values` is skillLevel, with the value given as the string "1".
    EXPECT_EQ(slots[0].at("values").at(1),
              slotJson::Json({{"key", "skillLevel"}, {"label", "Skill level"}, {"value", "1"}}));
    EXPECT_EQ(slots[1].at("name"), "slot2.save");
    EXPECT_EQ(slots[1].at("slot"), false);
    EXPECT_EQ(slots[1].at("bytes"), 10);
    EXPECT_FALSE(slots[1].at("problem").get<std::string>().empty());
    EXPECT_TRUE(slots[1].at("values").empty());
}

TEST_F(SlotToolList, AFolderThatCannotBeListedIsNamedAndTheOthersAreStillListed)
{
    fs::create_directories(second);
    fs::copy_file(Samples / "newGame.save", second / "c.save");

    // The missing folder comes first. Its error gives exit status 3, but the second folder's row
    // still appears on standard output.
    const ProgramRun listed = run({"list", (folder / "missing").string(), second.string()});
    EXPECT_EQ(listed.status, 3);
    EXPECT_NE(listed.err.find("list: cannot list the folder '" + (folder / "missing").string() +
                              "': No such file or directory"),
              std::string::npos)
        << listed.err;
    EXPECT_EQ(listed.out.rfind((second / "c.save").string() + "\t", 0), 0u) << listed.out;
}
