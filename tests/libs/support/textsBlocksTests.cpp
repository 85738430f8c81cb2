/*
 * Tests splitTexts, which cuts file content into texts at line ends, and TextsBlocks, which loads
 * a texts file and keeps its texts only when their number matches the expected count. Otherwise
 * the block stays empty and false after writing one reason line to the given LogFile. Each fixture
 * case writes its file into a TempFolder. It compares the error log's line count before and after
 * loading, since the log keeps growing across the cases of one test.
 */
#include "support/logFile.h"
#include "support/textsBlocks.h"

#include "tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
struct SplitCase
{
    const char* name;
    std::string content;
    std::vector<std::string> texts;
};

TEST(SplitTexts, FollowsTheLineRules)
{
    // A line feed ends a text, and one just before the end of the content starts no new text, so
    // "a\nb\n" has two texts while "\n" has one empty text. A carriage return goes only when it
    // stands right before a line feed. The byte-order mark goes only at the very start, and every
    // other byte is kept as it is.
    const SplitCase cases[] = {
        {"empty file", "", {}},
        {"one text without line feed", "a", {"a"}},
        {"final line feed starts no text", "a\nb\n", {"a", "b"}},
        {"empty line in the middle", "a\n\nb", {"a", "", "b"}},
        {"lone line feed is one empty text", "\n", {""}},
        {"two line feeds are two empty texts", "\n\n", {"", ""}},
        {"CRLF line ends", "a\r\nb\r\n", {"a", "b"}},
        {"mixed line ends", "a\r\nb\nc", {"a", "b", "c"}},
        {"carriage return inside a text stays", "a\rb\n", {"a\rb"}},
        {"byte-order mark ignored",
         "\xEF\xBB\xBF"
         "a\nb",
         {"a", "b"}},
        {"byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"byte-order mark only at the start",
         "a\n\xEF\xBB\xBF"
         "b",
         {"a", "\xEF\xBB\xBF"
               "b"}},
        {"non-ASCII kept as bytes", "zo\xC3\xAB\n", {"zo\xC3\xAB"}},
        {"blanks kept", " a \n", {" a "}},
    };
    for (const SplitCase& testCase : cases)
    {
        EXPECT_EQ(splitTexts(testCase.content), testCase.texts) << testCase.name;
    }
}

class TextsFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.path();
        // Opens the error log inside the temporary folder; a failed open stops the case before
        // anything is loaded.
        ASSERT_TRUE(errorLog.open((folder / "error.log").string()));
    }
    void TearDown() override { errorLog.close(); }

    fs::path writeFile(const std::string& name, const std::string& content)
    {
        fs::path file = folder / name;
        // Binary mode writes the content byte for byte, so carriage returns and byte-order marks
        // reach the loader unchanged.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    // Reads the whole error log each time, and callers compare its length before and after a load
    // to count the entries that load added.
    std::vector<std::string> logLines()
    {
        std::ifstream input(folder / "error.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(input, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    TempFolder temp{"textsBlocksTest"};

    fs::path folder;
    LogFile errorLog;
};

struct LoadCase
{
    const char* name;
    std::string content;
    std::size_t expected;
    std::vector<std::string> texts; // empty when the block must not be usable
    std::string logged;             // text the one error entry must hold; empty: no entry
};

TEST_F(TextsFileTest, LoadsOnlyTheExpectedNumberOfTexts)
{
    // The mismatch message gives both counts: eight lines, each ending in a line feed, are 8 texts
    // against 9 expected. A trailing blank line adds an empty text, so "a\nb\n\n" holds 3.
    const LoadCase cases[] = {
        {"exact count", "Score\nCoins\n", 2, {"Score", "Coins"}, ""},
        {"CRLF and byte-order mark", "\xEF\xBB\xBFScore\r\nCoins\r\n", 2, {"Score", "Coins"}, ""},
        {"empty text counts", "a\n\nb", 3, {"a", "", "b"}, ""},
        {"one text too few", "1\n2\n3\n4\n5\n6\n7\n8\n", 9, {}, "holds 8 texts, 9 expected"},
        {"one text too many", "a\nb\nc", 2, {}, "holds 3 texts, 2 expected"},
        {"trailing empty line is a text", "a\nb\n\n", 2, {}, "holds 3 texts, 2 expected"},
        {"empty file", "", 2, {}, "holds 0 texts, 2 expected"},
    };
    for (const LoadCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        const fs::path file = writeFile("texts.txt", testCase.content);
        // Counted before loading, because the log already holds entries from earlier cases.
        const std::size_t linesBefore = logLines().size();
        TextsBlocks block;
        // Each case rewrites the same texts.txt, replacing the previous case's content.
        block.initializeTexts(errorLog, file, testCase.expected);

        const std::vector<std::string> lines = logLines();
        if (testCase.logged.empty())
        {
            EXPECT_TRUE(block);
            ASSERT_EQ(block.size(), testCase.texts.size());
            for (std::size_t index = 0; index < block.size(); ++index)
            {
                EXPECT_EQ(block[index], testCase.texts[index]);
            }
            EXPECT_EQ(lines.size(), linesBefore);
        }
        else
        {
            EXPECT_FALSE(block);
            EXPECT_EQ(block.size(), 0u);
            ASSERT_EQ(lines.size(), linesBefore + 1);
            // The entry must contain the quoted path followed by the count message. The stamp in
            // front of it is not checked.
            EXPECT_NE(lines.back().find("texts file '" + file.string() + "' " + testCase.logged),
                      std::string::npos)
                << lines.back();
        }
    }
}

TEST_F(TextsFileTest, UnreadableFilesLeaveTheReasonInTheErrorLog)
{
    const std::string missing = (folder / "data" / "x.txt").string();
    // 1048576 'a' bytes plus a line feed is one byte past the 1048576-byte bound reported in the
    // message.
    const std::string oversize =
        writeFile("big.txt", std::string(std::size_t{1024} * 1024, 'a') + "\n").string();
    // /dev/zero never ends, yet it is refused with the same size message as the oversize file. A
    // missing file and a folder each get a message with the system's error text after the colon.
    const struct
    {
        std::string file;
        std::string logged;
    } cases[] = {
        {missing, "cannot open texts file '" + missing + "': No such file or directory"},
        {folder.string(), "cannot read texts file '" + folder.string() + "': Is a directory"},
        {oversize, "texts file '" + oversize + "' is larger than 1048576 bytes"},
        {"/dev/zero", "texts file '/dev/zero' is larger than 1048576 bytes"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.file);
        const std::size_t linesBefore = logLines().size();
        const TextsBlocks block(errorLog, testCase.file, 1);
        EXPECT_FALSE(block);
        EXPECT_EQ(block.size(), 0u);
        const std::vector<std::string> lines = logLines();
        ASSERT_EQ(lines.size(), linesBefore + 1);
        // substr(20) drops the stamp, so the whole entry text must match.
        EXPECT_EQ(lines.back().substr(20), testCase.logged);
    }
}

TEST_F(TextsFileTest, FileOfExactlyTheSizeBoundIsRead)
{
    // 1048575 'a' bytes plus the line feed make exactly 1048576 bytes, which the bound still
    // allows. The single text keeps all 1048575 characters.
    const fs::path file = writeFile("bound.txt", std::string(1024 * 1024 - 1, 'a') + "\n");
    const TextsBlocks block(errorLog, file, 1);
    ASSERT_TRUE(block);
    EXPECT_EQ(block[0].size(), 1024u * 1024u - 1u);
}

TEST_F(TextsFileTest, ReloadingWithABadFileEmptiesTheBlock)
{
    TextsBlocks block(errorLog, writeFile("good.txt", "a\nb\n"), 2);
    ASSERT_TRUE(block);
    // The failing reload drops the two texts loaded before instead of keeping them.
    block.initializeTexts(errorLog, folder / "missing.txt", 2);
    EXPECT_FALSE(block);
    EXPECT_EQ(block.size(), 0u);
}
} // namespace
