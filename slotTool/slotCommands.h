#pragma once

#include <ostream>
#include <string>
#include <vector>

class MemberLabels;
class SlotBackups;

// The commands of velmorra-slot. Each returns its exit code (see ExitCode)
// and throws UsageError, FileAccessError, SlotFormatError or
// slotJson::DocumentError for the failures the caller reports.
namespace slotCommands
{
// The slot as a two-column table: label (or member name), value.
int show(const std::string& file, const MemberLabels& labels, std::ostream& out);

// The slot as JSON, to `output` ("-" for the standard output).
int exportJson(const std::string& file, const std::string& output);

// The commands that write a slot keep the file they replace in `backups`
// first, and name that backup on `messages`.

// JSON from `input` ("-" for the standard input) written as the slot `target`.
// Unless `force`, a member outside the values the game uses is refused.
int importJson(const std::string& input, const std::string& target, const SlotBackups& backups,
               std::ostream& messages, bool force);

// Changes members of the slot `file` and writes it to `output`, or back to
// `file` when `output` is empty (see applyAssignment for `force`).
int set(const std::string& file, const std::vector<std::string>& assignments,
        const std::string& output, const SlotBackups& backups, std::ostream& messages, bool force);

// The backups of the slot `file`, newest first, one path a line; then those
// of a slot of its name from an unknown folder, which a note on `messages` counts.
int listBackups(const std::string& file, const SlotBackups& backups, std::ostream& out,
                std::ostream& messages);

// Writes the backup `backup` back as the slot `file`: a path (with a slash),
// the name of one of the slot's backups (without), or, when empty, the
// slot's newest own backup, never one from an unknown folder. Restoring one
// from an unknown folder, named, is said in a note on `messages`.
int restore(const std::string& file, const std::string& backup, const SlotBackups& backups,
            std::ostream& messages);

// One line per file, "<file>: ok" or "<file>: <reason>". 0 when all are valid
// slots, 1 when one is not, 3 when one could not be read at all.
int check(const std::vector<std::string>& files, std::ostream& out);

// One line per member that differs, "<key>: <value in a> -> <value in b>";
// 0 when the slots are equal, 1 when they differ.
int diff(const std::string& fileA, const std::string& fileB, std::ostream& out);
} // namespace slotCommands
