#include "support/textsBlocks.h"

#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"
#include "support/logFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Texts files are a few hundred bytes; the bound keeps a wrong path (a huge
// file, /dev/zero) from exhausting memory.
constexpr std::size_t MaxTextsFileSize = std::size_t{1024} * 1024;

const std::string ByteOrderMark = "\xEF\xBB\xBF";

// Opening a FIFO for reading waits for a writer (for ever, at start-up), and
// opening a socket or a block device is never what a texts file means.
// Folders and character devices such as /dev/zero neither wait on opening
// nor read without end (the size bound stops them), and report themselves.
bool refusedBeforeOpening(mode_t mode)
{
    return S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISBLK(mode);
}

// Reads the file into `content`; on failure returns false and sets `reason`.
bool readWholeFile(const std::filesystem::path& file, std::string& content, std::string& reason)
{
    const std::string quoted = "'" + file.string() + "'";
    const std::string notRegular = "texts file " + quoted + " is not a regular file";
    struct stat status
    {
    };
    if (::stat(file.c_str(), &status) == 0 && refusedBeforeOpening(status.st_mode))
    {
        reason = notRegular;
        return false;
    }
    // O_NONBLOCK: should a FIFO take the file's place after the look above,
    // opening it still returns at once, and fstat below refuses it.
    const FileDescriptor input(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (input.get() < 0)
    {
        reason = "cannot open texts file " + quoted + ": " + errnoText(errno);
        return false;
    }
    if (::fstat(input.get(), &status) != 0 || refusedBeforeOpening(status.st_mode))
    {
        reason = notRegular;
        return false;
    }
    const int error = readBounded(input.get(), MaxTextsFileSize, content);
    if (content.size() > MaxTextsFileSize)
    {
        reason = "texts file " + quoted + " is larger than " + std::to_string(MaxTextsFileSize) +
                 " bytes";
        return false;
    }
    if (error != 0)
    {
        reason = "cannot read texts file " + quoted + ": " + errnoText(error);
        return false;
    }
    return true;
}
} // namespace

std::vector<std::string> splitTexts(const std::string& content)
{
    std::vector<std::string> texts;
    std::size_t start =
        content.compare(0, ByteOrderMark.size(), ByteOrderMark) == 0 ? ByteOrderMark.size() : 0;
    while (start < content.size())
    {
        const std::size_t lineFeed = content.find('\n', start);
        if (lineFeed == std::string::npos)
        {
            texts.push_back(content.substr(start));
            break;
        }
        std::size_t end = lineFeed;
        if (end > start && content[end - 1] == '\r')
        {
            --end;
        }
        texts.push_back(content.substr(start, end - start));
        start = lineFeed + 1;
    }
    return texts;
}

TextsBlocks::TextsBlocks(LogFile& errorLog, const std::filesystem::path& file,
                         std::size_t expectedCount)
{
    initializeTexts(errorLog, file, expectedCount);
}

void TextsBlocks::initializeTexts(LogFile& errorLog, const std::filesystem::path& file,
                                  std::size_t expectedCount)
{
    texts.clear();
    loaded = false;

    std::string content;
    std::string reason;
    if (!readWholeFile(file, content, reason))
    {
        errorLog.write(reason);
        return;
    }
    std::vector<std::string> found = splitTexts(content);
    if (found.size() != expectedCount)
    {
        errorLog.write("texts file '" + file.string() + "' holds " + std::to_string(found.size()) +
                       " texts, " + std::to_string(expectedCount) + " expected");
        return;
    }
    texts = std::move(found);
    loaded = true;
}
