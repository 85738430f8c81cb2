/*
 * Maps a command's exception to the exit code and the standard-error lines: only a UsageError
 * gives 2, and any other exception gives 3. A DocumentError supplies its own list of problems.
 */
#include "slotTool/toolErrors.h"

#include "slotFiles/slotReading.h"
#include "slotJson/slotJson.h"
#include "support/fileBlocks.h"
#include "support/quoting.h"

namespace
{
// A slot's file or the standard input, as the messages name it.
std::string nameOf(const std::filesystem::path& path)
{
    return path == "-" ? std::string("standard input") : quoted(path);
}

} // namespace

ExitCode exitCodeOf(const std::exception& failure)
{
    return dynamic_cast<const UsageError*>(&failure) != nullptr ? ExitUsage : ExitInputOutput;
}

std::vector<std::string> messagesOf(const std::exception& failure)
{
    if (const auto* document = dynamic_cast<const slotJson::DocumentError*>(&failure))
    {
        return document->problems();
    }
    if (const auto* file = dynamic_cast<const SlotReadError*>(&failure))
    {
        // Other read failures take a plain colon, as in "standard input: cannot read: ...".
        return {nameOf(file->path()) +
                (file->kind() == FileError::Kind::NotASlot ? " is not a valid slot: " : ": ") +
                file->what()};
    }
    return {exceptionText(failure)};
}
