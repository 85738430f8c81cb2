/*
 * Exercises LogFile, which appends one line per entry to a file and prefixes each with a
 * 20-character date and time stamp. It also exercises AppLogFiles, which pairs an error log and a
 * warning log. Opening keeps what the file already holds. A bounded log moves its file to a ".1"
 * sibling before an entry would exceed the bound. A log whose file failed to open tests false and
 * ignores writes.
 */
#include "support/logFile.h"

#include "tempFolder.h"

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
    // Reads the file's lines without their line feeds; a missing file gives an empty list.
    std::vector<std::string> linesOf(const fs::path& file)
    {
        std::ifstream input(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(input, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    // Declared before folder because members initialize in declaration order, and folder's
    // initializer calls temp.path().
    TempFolder temp{"logFileTest"};
    const fs::path folder = temp.path();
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
        // Line feeds and carriage returns inside an entry become spaces, keeping it on one line:
        // "two\nlines\r\n" comes back as "two lines" followed by two spaces.
        log.write("two\nlines\r\n");
    }
    // The first log was closed when it left its scope. Reopening appends after its entries instead
    // of truncating them.
    LogFile reopened;
    ASSERT_TRUE(reopened.open(file.string()));
    reopened.write("after reopening");
    reopened.close();
    EXPECT_FALSE(reopened);

    const std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "earlier run");
    // The stamp is "YYYY-MM-DD HH:MM:SS" followed by a space, 20 characters in all, so substr(20)
    // leaves only the entry text.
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

TEST_F(LogFileTest, FileStaysUnderItsBoundAndKeepsOnePreviousFile)
{
    // Each entry is a 20-byte stamp, 10 characters and a line feed: 31 bytes,
    // so three fit under 100 bytes and the fourth starts a fresh file.
    constexpr std::uintmax_t Bound = 100;
    const fs::path file = folder / "error.log";
    const fs::path previous = folder / "error.log.1";
    LogFile log(Bound);
    ASSERT_TRUE(log.open(file.string()));
    // Entries 0 to 2 fill the first file, and entry 3 moves it to error.log.1. Entry 6 moves the
    // file holding 3 to 5 over that one. Entry 9 moves the file holding 6 to 8, which is why the
    // previous file starts at entry 1006.
    for (int index = 0; index < 10; ++index)
    {
        log.write("entry " + std::to_string(1000 + index));
        EXPECT_LE(fs::file_size(file), Bound) << "after entry " << index;
    }
    EXPECT_TRUE(log);

    std::vector<std::string> entries;
    for (const fs::path& part : {previous, file})
    {
        ASSERT_TRUE(fs::exists(part));
        EXPECT_LE(fs::file_size(part), Bound);
        for (const std::string& line : linesOf(part))
        {
            entries.push_back(line.substr(20));
        }
    }
    // Entries 0 to 5 went with the file before the previous one.
    const std::vector<std::string> kept = {"entry 1006", "entry 1007", "entry 1008", "entry 1009"};
    EXPECT_EQ(entries, kept);
    // Only one previous file is kept, because each move replaces error.log.1.
    EXPECT_FALSE(fs::exists(folder / "error.log.2"));

    // An entry longer than the bound is cut to fit a file of its own.
    log.write(std::string(300, 'x'));
    // The current file, holding entry 1009, moves aside first. The 300-character entry is then cut
    // so that stamp, text and line feed fill exactly 100 bytes.
    EXPECT_EQ(fs::file_size(file), Bound);
    EXPECT_EQ(linesOf(previous).back().substr(20), "entry 1009");
}

TEST_F(LogFileTest, FileAlreadyOverItsBoundMovesAsideAtTheFirstEntry)
{
    const fs::path file = folder / "error.log";
    std::ofstream(file) << std::string(500, 'o') << "\n";
    LogFile log(100);
    ASSERT_TRUE(log.open(file.string()));
    log.write("fresh");
    ASSERT_EQ(linesOf(file).size(), 1u);
    EXPECT_EQ(linesOf(file)[0].substr(20), "fresh");
    // The old content moves intact as 501 bytes: 500 'o' characters and a line feed.
    EXPECT_EQ(fs::file_size(folder / "error.log.1"), 501u);
}

TEST_F(LogFileTest, FileThatCannotBeOpenedIsNotUsableAndIgnoresWrites)
{
    LogFile closed;
    EXPECT_FALSE(closed);
    closed.write("nowhere");

    LogFile log;
    const fs::path file = folder / "missing" / "error.log";
    // open fails because the parent folder does not exist, and the later write creates no file
    // there.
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
    // The prefix is joined to each file name as given, so it ends with the separator.
    both.openFiles(prefix, "errors.txt", "warnings.txt");
    EXPECT_TRUE(both);
    EXPECT_TRUE(fs::is_regular_file(folder / "errors.txt"));
    EXPECT_TRUE(fs::is_regular_file(folder / "warnings.txt"));

    // A folder in the place of one log file: only the other one opens.
    fs::create_directory(folder / "blocked");
    AppLogFiles warningBlocked;
    warningBlocked.openFiles(prefix, "errors.txt", "blocked");
    EXPECT_TRUE(warningBlocked.errorLog);
    // One open log is not enough: the pair tests true only when both logs opened.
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
