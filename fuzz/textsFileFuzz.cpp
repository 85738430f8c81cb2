// Feeds arbitrary bytes to the texts-file loader. The in-memory split must
// follow the line rules (no line feed inside a text, one text per line), and
// loading the same bytes through a file must give the same texts when the
// count matches and an empty, unusable block when it does not.
#include "memoryFile.h"
#include "support/logFile.h"
#include "support/textsBlocks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::size_t expectedTextCount(const std::string& content)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::size_t start = content.compare(0, mark.size(), mark) == 0 ? mark.size() : 0;
    if (start == content.size())
    {
        return 0;
    }
    const auto lineFeeds = static_cast<std::size_t>(
        std::count(content.begin() + static_cast<std::ptrdiff_t>(start), content.end(), '\n'));
    return lineFeeds + (content.back() == '\n' ? 0 : 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile input("textsFileInput");
    // Log files must be regular files, so the error log lives in memory too;
    // emptied for every input so that it stays small.
    static MemoryFile errorLogFile("textsFileErrorLog");
    static LogFile errorLog;
    if (!errorLog && !errorLog.open(errorLogFile.path()))
    {
        fuzzFailure("cannot open " + errorLogFile.path() + " as the error log");
    }
    errorLogFile.assign(nullptr, 0);

    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> texts = splitTexts(content);
    if (texts.size() != expectedTextCount(content))
    {
        fuzzFailure("split into " + std::to_string(texts.size()) + " texts, " +
                    std::to_string(expectedTextCount(content)) + " lines in the content");
    }
    std::size_t textBytes = 0;
    for (const std::string& text : texts)
    {
        if (text.find('\n') != std::string::npos)
        {
            fuzzFailure("a text holds a line feed");
        }
        textBytes += text.size();
    }
    if (textBytes > size)
    {
        fuzzFailure("the texts hold more bytes than the content");
    }

    input.assign(data, size);
    const TextsBlocks matching(errorLog, input.path(), texts.size());
    if (!matching || matching.size() != texts.size())
    {
        fuzzFailure("the file did not load with its own text count");
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        if (matching[i] != texts[i])
        {
            fuzzFailure("text " + std::to_string(i) + " differs between the file and the split");
        }
    }
    const TextsBlocks wrongCount(errorLog, input.path(), texts.size() + 1);
    if (wrongCount || wrongCount.size() != 0)
    {
        fuzzFailure("a block with the wrong text count is usable or holds texts");
    }
    return 0;
}
