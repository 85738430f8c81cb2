#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class LogFile;

// An indexed list of texts read from one UTF-8 texts file: one text per line,
// "\n" or "\r\n" line ends, a leading byte-order mark ignored, and a final line
// feed starting no new text. A block is usable only when its file was read and
// held exactly the expected number of texts; otherwise it is empty, and the
// error log received one entry naming the file and the reason.
class TextsBlocks
{
public:
    TextsBlocks() = default;
    TextsBlocks(LogFile& errorLog, const std::filesystem::path& file, std::size_t expectedCount);
    TextsBlocks(const TextsBlocks&) = delete;
    TextsBlocks& operator=(const TextsBlocks&) = delete;

    void initializeTexts(LogFile& errorLog, const std::filesystem::path& file,
                         std::size_t expectedCount);

    explicit operator bool() const { return loaded; }
    std::size_t size() const { return texts.size(); }
    const std::string& operator[](std::size_t index) const { return texts[index]; }

private:
    std::vector<std::string> texts;
    bool loaded = false;
};

// Splits the content of a texts file into its texts, following the rules above.
// Exposed for tests and fuzzing.
std::vector<std::string> splitTexts(const std::string& content);
