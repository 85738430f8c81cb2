/*
 * Holds the bodies of the tool's commands. Each reads slots through slotIo, from a file or from
 * the standard input for "-", and turns them into their slotJson form for display, comparison or
 * import. Commands that replace a slot (import, set, restore) first call refuseBackupTarget, then
 * write through writeSlotFile, which keeps a backup of the replaced file and reports on the
 * messages stream. Results go to `out` as tab-separated text or as JSON indented by two. A failure
 * of the whole command is thrown for the caller to report, while check, diff and list return
 * ExitNegative or ExitInputOutput themselves.
 */
#include "slotTool/slotCommands.h"

#include "fields/gameObjectRows.h"
#include "fields/slotDifferences.h"
#include "gameSave/gameSlotData.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotFileWriting.h"
#include "slotFiles/slotReading.h"
#include "slotJson/slotJson.h"
#include "slotTool/memberEdits.h"
#include "slotTool/memberLabels.h"
#include "slotTool/programName.h"
#include "slotTool/slotIo.h"
#include "slotTool/toolErrors.h"
#include "support/quoting.h"
#include "versions/slotListing.h"
#include "versions/slotTimeline.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace slotCommands
{
namespace
{
// A JSON document describing one slot is a few tens of kilobytes at most;
// the bound keeps a wrong input (a disk image, /dev/zero) from filling memory.
constexpr std::size_t MaxJsonBytes = std::size_t{16} * 1024 * 1024;

std::string nameOf(const std::string& path)
{
    // Messages call the standard input by name and quote every real path.
    return path == "-" ? std::string("standard input") : quoted(path);
}

// Reads a slot from the file `path`, or from the standard input for "-".
// Throws SlotReadError, whose message leaves the name to exitCodeOf's
// wording, or UsageError.
void readSlotFrom(const std::string& path, GameSlotData& slot)
{
    if (path == "-")
    {
        slotIo::readSlotFromStandardInput(slot);
    }
    else
    {
        slotIo::readSlot(path, slot);
    }
}

// Any read error propagates as it is; a slot is only returned when it read as one.
GameSlotData readSlotFile(const std::string& path)
{
    GameSlotData slot;
    readSlotFrom(path, slot);
    return slot;
}

// Scripts read the JSON outputs; a file name that is not UTF-8 gets U+FFFD in
// place of its invalid bytes rather than failing the whole output.
void writeJson(const slotJson::Json& document, std::ostream& out)
{
    out << document.dump(2, ' ', false, slotJson::Json::error_handler_t::replace) << '\n';
}

slotJson::Json labelJson(const MemberLabels& labels, const std::string& key)
{
    const std::string& label = labels.labelOf(key);
    // A member with no label gets JSON null rather than an empty string.
    return label.empty() ? slotJson::Json(nullptr) : slotJson::Json(label);
}

// Writes the slot, names the backup of the file it replaced, and passes on the
// save's notes (an owner not kept, a file written in place).
void writeSlotFile(const GameSlotData& slot, const std::string& target, const SlotBackups& backups,
                   std::ostream& messages, const char* command)
{
    if (target == "-")
    {
        // Writing to the standard output keeps no backup and yields no notes.
        slotIo::writeSlotToStandardOutput(slot);
        return;
    }
    std::vector<std::string> notes;
    // The backup a restore makes holds what was there before it.
    const BackupSource source =
        std::string(command) == "restore" ? BackupSource::Restore : BackupSource::ToolSave;
    // An empty path means no former file was kept, so the backup line is left out.
    const std::filesystem::path backup = slotIo::writeSlot(slot, target, backups, source, notes);
    if (!backup.empty())
    {
        messages << ProgramName << ": " << command << ": the former " << quoted(target)
                 << " was kept as " << quoted(backup) << '\n';
    }
    for (const std::string& note : notes)
    {
        messages << ProgramName << ": " << command << ": note: " << note << '\n';
    }
}

// A backup is history: no command writes over one, or beside one, where the
// listing would take the file for a backup.
void refuseBackupTarget(const std::string& target, const SlotBackups& backups)
{
    if (target != "-" && backups.holds(target))
    {
        // When no slot can be derived from the backup's path, the advice falls back to writing the
        // slot itself.
        const std::filesystem::path slot = SlotBackups::slotOfBackup(target);
        throw UsageError(
            quoted(target) + " lies in a backups folder, whose backups are never written over; " +
            (slot.empty() ? std::string("write the slot itself")
                          : "restore it into its slot with '" + std::string(ProgramName) +
                                " restore " + quoted(slot) + " " + quoted(target) + "'"));
    }
}

std::size_t unknownFolderCount(const std::vector<SlotBackup>& backups)
{
    return static_cast<std::size_t>(std::count_if(backups.begin(), backups.end(),
                                                  [](const SlotBackup& backup)
                                                  { return !backup.folderKnown; }));
}

// (key, value text) for every member, the counters one by one as "bagBonuses[i]".
// The members of `slot` outside the values the game uses, each as a warning.
std::vector<std::string> gameRangeProblems(const GameSlotData& slot)
{
    // Only rows that carry a range are checked; each problem is one warning string.
    std::vector<std::string> problems;
    for (const GameObjectRowEntry& entry : GameObjectRows)
    {
        if (entry.range == nullptr)
        {
            continue;
        }
        const bool inRange = std::visit(
            [&](auto member)
            {
                // Reads the member through the pointer-to-member held in the row's variant, so one
                // lambda serves every member type.
                const auto value = slot.*member;
                using Value = std::decay_t<decltype(value)>;
                // Signed 32-bit values are widened to long long and unsigned ones to unsigned long
                // long before comparison; other types go to inGameRange as they are.
                if constexpr (std::is_same_v<Value, std::int32_t>)
                {
                    return inGameRange(*entry.range, static_cast<long long>(value));
                }
                else if constexpr (std::is_same_v<Value, std::uint32_t>)
                {
                    return inGameRange(*entry.range, static_cast<unsigned long long>(value));
                }
                else
                {
                    return inGameRange(*entry.range, value);
                }
            },
            entry.member);
        if (!inRange)
        {
            // The value shown is taken from the slot's JSON form, so the warning spells it the way
            // export writes it.
            problems.push_back(gameRangeWarning(
                entry.name, slotJson::valueText(slotJson::toJson(slot)[entry.name]), *entry.range));
        }
    }
    return problems;
}

// (key, value) for every member, the counters one by one as "bagBonuses[i]".
std::vector<std::pair<std::string, slotJson::Json>> rowsOf(const slotJson::Json& document)
{
    std::vector<std::pair<std::string, slotJson::Json>> rows;
    for (const auto& item : document.items())
    {
        // Arrays are flattened: a member [5, 7] becomes key[0] = 5 and key[1] = 7, in document
        // order.
        if (item.value().is_array())
        {
            for (std::size_t i = 0; i < item.value().size(); ++i)
            {
                rows.emplace_back(item.key() + "[" + std::to_string(i) + "]", item.value()[i]);
            }
        }
        else
        {
            rows.emplace_back(item.key(), item.value());
        }
    }
    return rows;
}
} // namespace

int show(const std::string& file, const MemberLabels& labels, bool json, std::ostream& out)
{
    // The rows follow the order of the slot's JSON document.
    const auto rows = rowsOf(slotJson::toJson(readSlotFile(file)));
    if (json)
    {
        slotJson::Json members = slotJson::Json::array();
        for (const auto& row : rows)
        {
            members.push_back({{"key", row.first},
                               {"label", labelJson(labels, row.first)},
                               {"value", row.second}});
        }
        writeJson({{"file", file}, {"members", std::move(members)}}, out);
        return ExitSuccess;
    }
    // Pads each name to the longest one plus two blanks: names of 5 and 9 characters give width 9,
    // so the shorter one gets 6 blanks before its value.
    std::size_t width = 0;
    for (const auto& row : rows)
    {
        width = std::max(width, labels.nameOf(row.first).size());
    }
    for (const auto& row : rows)
    {
        const std::string name = labels.nameOf(row.first);
        out << name << std::string(width - name.size() + 2, ' ') << slotJson::valueText(row.second)
            << '\n';
    }
    return ExitSuccess;
}

int exportJson(const std::string& file, const std::string& output)
{
    // The slot is read and checked completely before the output is written, so an input that is
    // not a slot leaves the output untouched.
    slotIo::writeText(output, slotJson::toJson(readSlotFile(file)).dump(2) + "\n");
    return ExitSuccess;
}

int importJson(const std::string& input, const std::string& target, const SlotBackups& backups,
               std::ostream& messages, bool force)
{
    // The target is refused before the input is read, so nothing is parsed for a write that cannot
    // happen.
    refuseBackupTarget(target, backups);
    GameSlotData slot;
    try
    {
        // Reading is capped at MaxJsonBytes before parsing; fromJson fills `slot`, and its
        // DocumentError is caught below.
        slotJson::fromJson(slotJson::parse(slotIo::readText(input, MaxJsonBytes)), slot);
        if (!force)
        {
            std::vector<std::string> problems = gameRangeProblems(slot);
            if (!problems.empty())
            {
                // Range problems are thrown as a DocumentError so that they take the same path as
                // parse problems and get the input's name as a prefix; with force they are not
                // checked.
                throw slotJson::DocumentError(std::move(problems));
            }
        }
    }
    catch (const slotJson::DocumentError& error)
    {
        std::vector<std::string> problems;
        for (const std::string& problem : error.problems())
        {
            // For example, "standard input: " or the quoted file name goes in front of each
            // problem.
            problems.push_back(nameOf(input) + ": " + problem);
        }
        throw slotJson::DocumentError(std::move(problems));
    }
    // Reached only when the document parsed, converted and passed the range check.
    writeSlotFile(slot, target, backups, messages, "import");
    return ExitSuccess;
}

int set(const std::string& file, const std::vector<std::string>& assignments,
        const std::string& output, const SlotBackups& backups, std::ostream& messages, bool force)
{
    // An empty output means the file is changed in place.
    const std::string target = output.empty() ? file : output;
    refuseBackupTarget(target, backups);
    // Read, changed and written under one lock: two changes of one slot made
    // at once then both land, the second made to what the first wrote. The
    // standard output needs none. A slot from the standard input is read
    // first: a producer that takes its time must not hold up every save of
    // the target meanwhile, and the target is not what is read.
    GameSlotData slot;
    if (file == "-")
    {
        slot = readSlotFile(file);
    }
    std::optional<SaveLock> lock;
    if (target != "-")
    {
        // The lock lives in the optional until set returns, so it covers both the read of the file
        // and the write.
        lock.emplace(lockSlotForSaving(target));
    }
    if (file != "-")
    {
        slot = readSlotFile(file);
    }
    for (const std::string& assignment : assignments)
    {
        // Assignments apply in the order given, so a later one for the same key wins; the first
        // that throws ends the command before anything is written.
        applyAssignment(slot, assignment, force);
    }
    writeSlotFile(slot, target, backups, messages, "set");
    return ExitSuccess;
}

int listBackups(const std::string& file, const SlotBackups& backups, bool json, std::ostream& out,
                std::ostream& messages)
{
    // The order of this list matters: restore takes its first entry when no backup is named.
    const std::vector<SlotBackup> found = backups.list(file);
    if (json)
    {
        slotJson::Json list = slotJson::Json::array();
        for (const SlotBackup& backup : found)
        {
            list.push_back({{"name", backup.path.filename().string()},
                            {"path", backup.path.string()},
                            {"time", isoLocalTime(backup.when)},
                            {"source", backupSourceName(backup.source)},
                            {"folderKnown", backup.folderKnown}});
        }
        writeJson({{"slot", SlotBackups::slotPath(file).string()},
                   {"folder", backups.folder().string()},
                   {"backups", std::move(list)}},
                  out);
    }
    else
    {
        // The time a person reads, then what made the backup, then the path,
        // which may hold blanks: last, after a tab, so that `cut -f3` takes it
        // (a path with a tab or another control character comes quoted).
        for (const SlotBackup& backup : found)
        {
            // Three tab-separated fields: local time, what made the backup, then the path.
            out << localTimeText(backup.when) << '\t' << backupSourceName(backup.source) << '\t'
                << shownName(backup.path.string()) << '\n';
        }
    }
    // An empty list is not an error: it is noted on the messages stream, and the command still
    // succeeds.
    if (found.empty())
    {
        messages << ProgramName << ": backups: no backup of " << quoted(SlotBackups::slotPath(file))
                 << " in " << quoted(backups.folder()) << '\n';
    }
    // Backups whose slot folder is unknown are still listed, with a note that they may belong to a
    // slot of the same name elsewhere.
    const std::size_t unknown = unknownFolderCount(found);
    if (unknown > 0)
    {
        messages << ProgramName << ": backups: note: the last " << unknown
                 << " were kept before backups recorded their slot's folder: they are of a slot "
                    "named "
                 << quoted(std::filesystem::path(file).filename()) << ", maybe in another folder\n";
    }
    return ExitSuccess;
}

int history(const std::string& file, const SlotBackups& backups, const MemberLabels& labels,
            bool json, std::ostream& out, std::ostream& messages)
{
    const std::filesystem::path slot = SlotBackups::slotPath(file);
    SlotTimeline timeline(backups.folder());
    // The timeline is built from the slot and its backups in the backups folder; the page row
    // labels name the members in each change.
    timeline.update(file, labels.rows());
    if (!timeline.problem().empty())
    {
        // Any problem in building the timeline ends the command instead of showing a partial
        // history.
        throw FileAccessError(timeline.problem());
    }
    // The live slot file shows as "current" where a backup shows what made it.
    const auto sourceOf = [](const TimelineEntry& entry)
    { return entry.current ? "current" : backupSourceName(entry.source); };
    if (json)
    {
        slotJson::Json versions = slotJson::Json::array();
        for (const TimelineEntry& entry : timeline.entries())
        {
            slotJson::Json changes = slotJson::Json::array();
            for (const FieldChange& change : entry.changes)
            {
                changes.push_back(
                    {{"label", change.label}, {"before", change.before}, {"after", change.after}});
            }
            versions.push_back({{"path", entry.path.string()},
                                {"current", entry.current},
                                {"time", isoLocalTime(entry.when)},
                                {"source", sourceOf(entry)},
                                {"bytes", entry.bytes},
                                {"slot", entry.readsAsSlot},
                                {"problem", entry.readsAsSlot ? slotJson::Json(nullptr)
                                                              : slotJson::Json(entry.problem)},
                                {"changes", std::move(changes)},
                                {"summary", entrySummary(entry)}});
        }
        writeJson({{"slot", slot.string()},
                   {"folder", backups.folder().string()},
                   {"versions", std::move(versions)}},
                  out);
    }
    else
    {
        // As backups lists them: the path last, after a tab, so that `cut -f5` takes it.
        for (const TimelineEntry& entry : timeline.entries())
        {
            // The summary may hold control characters, so it is escaped to keep one entry per line
            // and the tab columns intact.
            out << entry.localTime << '\t' << sourceOf(entry) << '\t' << entry.bytes << '\t'
                << escapedControls(entrySummary(entry)) << '\t' << shownName(entry.path.string())
                << '\n';
        }
    }
    if (timeline.entries().empty())
    {
        messages << ProgramName << ": history: no version of " << quoted(slot) << " in "
                 << quoted(backups.folder()) << '\n';
    }
    return ExitSuccess;
}

int restore(const std::string& file, const std::string& backup, const SlotBackups& backups,
            std::ostream& messages)
{
    // The slot being restored must not lie in a backups folder either.
    refuseBackupTarget(file, backups);
    const std::vector<SlotBackup> found = backups.list(file);
    std::filesystem::path chosen = backup;
    if (backup.empty())
    {
        // Only a backup of this very slot is taken unasked.
        if (found.empty() || !found.front().folderKnown)
        {
            // The error counts the backups whose folder is unknown and tells the user to name one,
            // because they are never taken without being named.
            const std::size_t unknown = unknownFolderCount(found);
            throw FileAccessError(
                "no backup of " + quoted(SlotBackups::slotPath(file)) + " in " +
                quoted(backups.folder()) +
                (unknown == 0
                     ? std::string()
                     : "; " + std::to_string(unknown) +
                           " of a slot of that name from an unknown folder are listed by '" +
                           ProgramName + " backups': name one to restore it"));
        }
        chosen = found.front().path;
    }
    else if (backup.find('/') == std::string::npos)
    {
        // A name without a slash is a backup, as `backups` lists them, never
        // a file of the working folder ("./NAME" is one).
        const auto named =
            std::find_if(found.begin(), found.end(),
                         [&](const SlotBackup& kept) { return kept.path.filename() == backup; });
        if (named == found.end())
        {
            throw FileAccessError("no backup named " + quoted(backup) + " of " +
                                  quoted(SlotBackups::slotPath(file)) + " ('" + ProgramName +
                                  " backups' lists them)");
        }
        chosen = named->path;
    }
    for (const SlotBackup& kept : found)
    {
        std::error_code ignored;
        // The comparison is by file identity, so a backup named by path still gets the note; with
        // the error_code, a failed comparison counts as not equal instead of throwing.
        if (!kept.folderKnown && std::filesystem::equivalent(kept.path, chosen, ignored))
        {
            messages << ProgramName << ": restore: note: " << quoted(chosen)
                     << " was kept before backups recorded their slot's folder: it is of a slot "
                        "named "
                     << quoted(std::filesystem::path(file).filename())
                     << ", maybe in another folder\n";
        }
    }
    // Read and checked like any slot, so that a damaged backup replaces nothing.
    const GameSlotData slot = readSlotFile(chosen.string());
    // Passing "restore" makes the backup of the replaced slot a Restore one.
    writeSlotFile(slot, file, backups, messages, "restore");
    messages << ProgramName << ": restore: " << quoted(file) << " now holds " << quoted(chosen)
             << '\n';
    return ExitSuccess;
}

int check(const std::vector<std::string>& files, bool json, bool failuresOnly, std::ostream& out)
{
    // Only the standard input is limited; a file named twice is simply checked twice.
    if (std::count(files.begin(), files.end(), "-") > 1)
    {
        throw UsageError("'-' is given more than once: the standard input is read only once");
    }
    int status = ExitSuccess;
    slotJson::Json results = slotJson::Json::array();
    // One slot object is reused, since each readSlotFrom fills it anew.
    GameSlotData slot;
    for (const std::string& file : files)
    {
        // The reason, and the verdict for --json: "ok", "invalid" or "unreadable".
        std::string reason;
        const char* result = "ok";
        try
        {
            readSlotFrom(file, slot);
        }
        catch (const SlotReadError& error)
        {
            // A file that reads but is not a slot is "invalid" and raises the status to at least
            // ExitNegative through max; any other read error is "unreadable" and sets
            // ExitInputOutput.
            const bool invalid = error.kind() == SlotReadError::Kind::NotASlot;
            reason = error.what();
            result = invalid ? "invalid" : "unreadable";
            status = invalid ? std::max<int>(status, ExitNegative) : ExitInputOutput;
        }
        // Skipped files still count in the status; only their output line is dropped.
        if (failuresOnly && reason.empty())
        {
            continue;
        }
        if (json)
        {
            results.push_back(
                {{"file", file},
                 {"result", result},
                 {"reason", reason.empty() ? slotJson::Json(nullptr) : slotJson::Json(reason)}});
        }
        else
        {
            out << shownName(file) << ": "
                << (reason.empty() ? std::string("ok") : escapedControls(reason)) << '\n';
        }
    }
    if (json)
    {
        // The JSON array is written once after every file, so output goes out even when every
        // entry was skipped.
        writeJson(results, out);
    }
    return status;
}

int diff(const std::string& fileA, const std::string& fileB, const MemberLabels& labels, bool json,
         std::ostream& out)
{
    if (fileA == "-" && fileB == "-")
    {
        // The standard input holds one slot, so only one side may read it.
        throw UsageError("A and B are both '-': the standard input holds one slot");
    }
    const GameSlotData slotA = readSlotFile(fileA);
    const GameSlotData slotB = readSlotFile(fileB);
    const std::vector<FieldDifference> differences = compareSlots(slotA, slotB);
    // The values are those export writes, which tell apart every pair of
    // values that the comparison does; a counter a slot lacks is null.
    const slotJson::Json a = slotJson::toJson(slotA);
    const slotJson::Json b = slotJson::toJson(slotB);
    auto valueOf =
        [](const slotJson::Json& document, const FieldDifference& difference, bool present)
    {
        // The value is looked up by member name; for a counter it is taken at its index, and a
        // side that lacks the counter shows null.
        const slotJson::Json& value = document.at(difference.member);
        if (!value.is_array())
        {
            return value;
        }
        return present ? value.at(difference.counter) : slotJson::Json(nullptr);
    };
    if (json)
    {
        slotJson::Json list = slotJson::Json::array();
        for (const FieldDifference& difference : differences)
        {
            list.push_back({{"key", difference.key},
                            {"label", labelJson(labels, difference.key)},
                            {"a", valueOf(a, difference, difference.leftPresent)},
                            {"b", valueOf(b, difference, difference.rightPresent)}});
        }
        writeJson({{"a", fileA}, {"b", fileB}, {"differences", std::move(list)}}, out);
    }
    else
    {
        auto textOf = [](const slotJson::Json& value)
        { return value.is_null() ? std::string(AbsentValue) : slotJson::valueText(value); };
        for (const FieldDifference& difference : differences)
        {
            out << labels.nameOf(difference.key) << ": "
                << textOf(valueOf(a, difference, difference.leftPresent)) << " -> "
                << textOf(valueOf(b, difference, difference.rightPresent)) << '\n';
        }
    }
    // ExitNegative here means the slots differ, not that something failed.
    return differences.empty() ? ExitSuccess : ExitNegative;
}
int list(const std::vector<std::string>& folders, const SlotBackups& backups,
         const MemberLabels& labels, bool json, std::ostream& out, std::ostream& messages)
{
    int status = ExitSuccess;
    slotJson::Json slots = slotJson::Json::array();
    for (const std::string& folder : folders)
    {
        std::vector<std::filesystem::path> files;
        try
        {
            // A folder that cannot be listed is reported and sets ExitInputOutput, and the
            // remaining folders are still listed.
            files = slotFilesIn(folder);
        }
        catch (const FileError& error)
        {
            messages << ProgramName << ": list: " << escapedControls(error.what()) << '\n';
            status = ExitInputOutput;
            continue;
        }
        for (const std::filesystem::path& file : files)
        {
            // The row holds the file's time, size, version count, summary texts and listed values,
            // or the reason the file does not read as a slot.
            const ListedSlot row = listSlot(file, backups, labels.rows());
            if (json)
            {
                slotJson::Json values = slotJson::Json::array();
                for (const ListedValue& value : row.values)
                {
                    values.push_back(
                        {{"key", value.key}, {"label", value.label}, {"value", value.value}});
                }
                slots.push_back(
                    {{"path", file.string()},
                     {"folder", folder},
                     {"name", file.filename().string()},
                     {"time", row.localTime.empty() ? slotJson::Json(nullptr)
                                                    : slotJson::Json(isoLocalTime(row.modified))},
                     {"bytes", row.bytes},
                     {"slot", row.readsAsSlot},
                     {"problem",
                      row.readsAsSlot ? slotJson::Json(nullptr) : slotJson::Json(row.problem)},
                     {"campaignInfos", row.campaignInfos},
                     {"scoreAndCoinsInfos", row.scoreAndCoinsInfos},
                     {"values", std::move(values)},
                     {"versions", row.versions}});
                // Skips the text output below, which is only for the non-JSON form.
                continue;
            }
            // Each text row begins with the path, time and version count; a file that is not a
            // slot ends with its problem.
            out << shownName(file.string()) << '\t' << row.localTime << '\t' << row.versions;
            if (!row.readsAsSlot)
            {
                out << "\tdoes not read as a slot: " << escapedControls(row.problem) << '\n';
                continue;
            }
            out << '\t' << escapedControls(row.campaignInfos) << '\t'
                << escapedControls(row.scoreAndCoinsInfos) << '\t';
            // Empty before the first value, so the values are joined by ", " with none leading.
            const char* separator = "";
            for (const ListedValue& value : row.values)
            {
                out << separator << value.label << ' ' << value.value;
                separator = ", ";
            }
            out << '\n';
        }
    }
    if (json)
    {
        // Written once at the end, so folders that failed leave out only their own slots.
        writeJson({{"slots", std::move(slots)}}, out);
    }
    return status;
}

} // namespace slotCommands
