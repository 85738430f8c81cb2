#pragma once

#include <filesystem>
#include <string>
#include <vector>

class GameSlotData;
class SlotBackups;
enum class BackupSource;

// Reading and writing whole files for the commands.
namespace slotIo
{
// Reads the slot file `path` into `slot` (unchanged on failure). Throws
// SlotReadError when the file cannot be opened or is not a regular file (a
// folder, FIFO, socket or device, refused without waiting on it), or is not
// a valid slot; its message leaves the path to exitCodeOf's wording.
void readSlot(const std::filesystem::path& path, GameSlotData& slot);

// Reads a slot from the standard input into `slot` (unchanged on failure).
// A terminal is refused (UsageError), as compressors refuse binary data typed
// at one; otherwise as readSlot, with "-" as the SlotReadError's path.
void readSlotFromStandardInput(GameSlotData& slot);

// Writes the slot's bytes to the standard output; a terminal is refused
// (UsageError). Throws FileAccessError when the output fails.
void writeSlotToStandardOutput(const GameSlotData& slot);

// Writes `slot` to `target` with the editor's safe save: the file it replaces
// is first kept in `backups`, and the target is replaced only once the new
// content is complete on disk. Returns the backup of the former file (empty
// when there was none) and adds to `notes` what the save could not keep as it
// was (owner, special bits) or how it wrote (in place, for a file with several
// names). The backup is recorded as made by `source`. Throws the libraries'
// FileError with the reason; when the backup cannot be made, nothing is
// written (BackupError).
std::filesystem::path writeSlot(const GameSlotData& slot, const std::filesystem::path& target,
                                const SlotBackups& backups, BackupSource source,
                                std::vector<std::string>& notes);

// The whole content of `path`, or of the standard input for "-". Throws
// FileAccessError, also for a file larger than `maxBytes` and for a named file
// that is not a regular file (a stream is read through "-").
std::string readText(const std::string& path, std::size_t maxBytes);

// Writes `text` to the standard output for "-", into `path` as a stream when
// it is a FIFO or a character device, otherwise to the regular file `path`,
// which is replaced only once the new content is complete on disk. Throws
// FileError (FileAccessError for a block device, a socket or a folder).
void writeText(const std::string& path, const std::string& text);
} // namespace slotIo
