/*
 * Checks of a slot's parts layout, shared by tests and fuzz targets. One check tests that the
 * parts tile the file's bytes exactly and that partAt agrees with them. The other cuts the bytes
 * short inside each part and checks that the loader's error names that part and its offset. Each
 * returns a description of the first problem found, or "".
 */
#include "slotPartsCheck.h"

#include "gameSave/gameLoading.h"

#include <stdexcept>

std::string partsCoverageProblem(const SlotBytes& made, const std::string& fileBytes)
{
    if (made.bytes != fileBytes)
    {
        return "the record's bytes are not the file's (" + std::to_string(made.bytes.size()) +
               " against " + std::to_string(fileBytes.size()) + ")";
    }
    // The first part's key must be "magic" and the last part must be of type Checksum.
    if (made.parts.empty() || made.parts.front().key != "magic" ||
        made.parts.back().type != SlotPartType::Checksum)
    {
        return "the parts do not run from the magic tag to the checksum";
    }
    std::size_t next = 0;
    for (std::size_t index = 0; index < made.parts.size(); ++index)
    {
        const SlotPart& part = made.parts[index];
        // Each part must start where the one before it ended, so there are no gaps or overlaps.
        if (part.offset != next)
        {
            return "'" + part.key + "' starts at " + std::to_string(part.offset) +
                   ", the part before it ends at " + std::to_string(next);
        }
        // For every byte of the part, partAt must return this part's index.
        for (std::size_t at = part.offset; at < part.end(); ++at)
        {
            if (partAt(made.parts, at) != index)
            {
                return "byte " + std::to_string(at) + " is not found in '" + part.key + "'";
            }
        }
        next = part.end();
    }
    if (next != fileBytes.size())
    {
        return "the parts end at " + std::to_string(next) + " of " +
               std::to_string(fileBytes.size()) + " bytes";
    }
    // One past the last byte, partAt must return parts.size(), meaning "no part".
    if (partAt(made.parts, next) != made.parts.size())
    {
        return "a part is found past the end";
    }
    return "";
}

std::string partsOffsetProblem(const SlotBytes& made)
{
    for (const SlotPart& part : made.parts)
    {
        // A part that holds no bytes cannot be cut inside, so it is skipped.
        if (part.size == 0)
        {
            continue;
        }
        // The reader names a member in quotes, a counter with its index, and
        // the magic tag, the version and the checksum in words.
        const std::string named =
            part.member.empty() || part.key.find('[') != std::string::npos ? part.key : part.member;
        const std::string wanted = " at byte offset " + std::to_string(part.offset) + " (";
        GameSlotData ignored;
        try
        {
            // Ending one byte before the part's end makes the reader fail inside this part. Its
            // message must contain "while reading", the part's name and " at byte offset N (",
            // where N is the part's offset.
            gameLoading::readDataFromBytes(made.bytes.substr(0, part.end() - 1), ignored);
        }
        catch (const std::runtime_error& error)
        {
            const std::string message = error.what();
            if (message.find("while reading") == std::string::npos ||
                message.find(named) == std::string::npos ||
                message.find(wanted) == std::string::npos)
            {
                return "'" + part.key + "' at " + std::to_string(part.offset) +
                       ", cut short, the reader says: " + message;
            }
            continue;
        }
        // No exception means the reader accepted a slot missing this part's last byte.
        return "'" + part.key + "' cut short still reads";
    }
    return "";
}
