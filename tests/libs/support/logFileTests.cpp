#include "support/logFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
class LogFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/logFileTest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> linesOf(const fs::path& file)
    {
        std::ifstream input(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(input, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path folder;
};

TEST_F(LogFileTest, AppendsOneStampedLinePerEntry)
{
    const fs::path file = folder / "error.log";
    std::ofstream(file) << "earlier run\n";
    {
        LogFile log;
        ASSERT_TRUE(log.open(file.string()));
        EXPECT_TRUE(log);
        EXPECT_EQ(log.path(), file.string());
        log.write("first");
        log.write("two\nlines\r\n");
    }
    LogFile reopened;
    ASSERT_TRUE(reopened.open(file.string()));
    reopened.write("after reopening");
    reopened.close();
    EXPECT_FALSE(reopened);

    const std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "earlier run");
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )");
    const std::string entries[] = {"first", "two lines  ", "after reopening"};
    for (std::size_t index = 0; index < 3; ++index)
    {
        const std::string& line = lines[index + 1];
        ASSERT_GE(line.size(), 20u);
        EXPECT_TRUE(std::regex_match(line.substr(0, 20), stamp)) << line;
        EXPECT_EQ(line.substr(20), entries[index]);
    }
}

TEST_F(LogFileTest, FileThatCannotBeOpenedIsNotUsableAndIgnoresWrites)
{
    LogFile closed;
    EXPECT_FALSE(closed);
    closed.write("nowhere");

    LogFile log;
    const fs::path file = folder / "missing" / "error.log";
    EXPECT_FALSE(log.open(file.string()));
    EXPECT_FALSE(log);
    log.write("nowhere");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(LogFileTest, AppLogFilesIsUsableOnlyWithBothFilesOpen)
{
    AppLogFiles unopened;
    EXPECT_FALSE(unopened);

    const std::string prefix = folder.string() + "/";
    AppLogFiles both;
    both.openFiles(prefix, "errors.txt", "warnings.txt");
    EXPECT_TRUE(both);
    EXPECT_TRUE(fs::is_regular_file(folder / "errors.txt"));
    EXPECT_TRUE(fs::is_regular_file(folder / "warnings.txt"));

    // A folder in the place of one log file: only the other one opens.
    fs::create_directory(folder / "blocked");
    AppLogFiles warningBlocked;
    warningBlocked.openFiles(prefix, "errors.txt", "blocked");
    EXPECT_TRUE(warningBlocked.errorLog);
    EXPECT_FALSE(warningBlocked);
    AppLogFiles errorBlocked;
    errorBlocked.openFiles(prefix, "blocked", "warnings.txt");
    EXPECT_TRUE(errorBlocked.warningLog);
    EXPECT_FALSE(errorBlocked);

    AppLogFiles missingFolder;
    missingFolder.openFiles(prefix + "missing/", "errors.txt", "warnings.txt");
    EXPECT_FALSE(missingFolder);
}
} // namespace
