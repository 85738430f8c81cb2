#pragma once

#include <ostream>
#include <string>
#include <vector>

class MemberLabels;
class SlotBackups;

// The commands of velmorra-slot. Each returns its exit code (see ExitCode)
// and throws UsageError, ValueError, a FileError (SlotReadError for a slot
// that cannot be read) or slotJson::DocumentError for the failures the
// caller reports through exitCodeOf and messagesOf.
namespace slotCommands
{
// A slot `file` is read from the standard input for "-" (refused when that is
// a terminal), and one written to "-" goes to the standard output, without a
// backup (refused when that is a terminal).

// The slot as a two-column table, "Label (key)" (the key alone for a member
// without a label), value; with `json`, an object {"file", "members": [{"key",
// "label" (null without one), "value" (as export writes it)}]}.
int show(const std::string& file, const MemberLabels& labels, bool json, std::ostream& out);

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
// of a slot of its name from an unknown folder, which a note on `messages`
// counts. With `json`, an object {"slot", "folder", "backups": [{"name",
// "path", "time", "folderKnown"}]}.
int listBackups(const std::string& file, const SlotBackups& backups, bool json, std::ostream& out,
                std::ostream& messages);

// The history of the slot `file`: the file itself, then each backup, newest
// first, one a line: local time, source ("current" for the file), size in
// bytes, what it changed against the version before it (fields named by
// `labels`), and its path. With `json`, an object {"slot", "folder",
// "versions": [{"path", "current", "time", "source", "bytes", "slot",
// "problem" (null when it reads), "changes": [{"label", "before", "after"}],
// "summary"}]}.
int history(const std::string& file, const SlotBackups& backups, const MemberLabels& labels,
            bool json, std::ostream& out, std::ostream& messages);

// Writes the backup `backup` back as the slot `file`: a path (with a slash),
// the name of one of the slot's backups (without), or, when empty, the
// slot's newest own backup, never one from an unknown folder. Restoring one
// from an unknown folder, named, is said in a note on `messages`.
int restore(const std::string& file, const std::string& backup, const SlotBackups& backups,
            std::ostream& messages);

// One line per file, "<file>: ok" or "<file>: <reason>"; with `json`, an
// array of {"file", "result" ("ok", "invalid", "unreadable"), "reason" (null
// when ok)}. 0 when all are valid slots, 1 when one is not, 3 when one could
// not be read at all. "-" may be given once. With `failuresOnly`, the
// valid slots are left out of the lines and of the array.
int check(const std::vector<std::string>& files, bool json, bool failuresOnly, std::ostream& out);

// One line per member that differs, "<name>: <value in a> -> <value in b>",
// named as show names it; with `json`, an object {"a", "b", "differences":
// [{"key", "label", "a", "b"}]}, a counter one slot lacks being null there.
// 0 when the slots are equal, 1 when they differ. At most one side is "-".
int diff(const std::string& fileA, const std::string& fileB, const MemberLabels& labels, bool json,
         std::ostream& out);
// The slot files ("*.save") directly in each of `folders`, one a line,
// sorted by name within each folder: path, local time of the last write, the
// versions its history keeps, then the header strings and the listed game
// values ("Label value", as the pages show them), or "does not read as a
// slot: <reason>"; tab-separated. With `json`, an object {"slots": [{"path",
// "folder", "name", "time", "bytes", "slot", "problem" (null when it reads),
// "campaignInfos", "scoreAndCoinsInfos", "values": [{"key", "label", "value"}],
// "versions"}]}. A folder that cannot be listed is said on `messages` and
// makes the exit code 3; the other folders are still listed.
int list(const std::vector<std::string>& folders, const SlotBackups& backups,
         const MemberLabels& labels, bool json, std::ostream& out, std::ostream& messages);
} // namespace slotCommands
