#include "slotTool/slotCommands.h"

#include "gameSave/gameSlotData.h"
#include "slotTool/memberEdits.h"
#include "slotTool/memberLabels.h"
#include "slotTool/slotIo.h"
#include "slotTool/slotJson.h"
#include "slotTool/toolErrors.h"

#include <algorithm>
#include <utility>

namespace slotCommands
{
namespace
{
// A JSON document describing one slot is a few tens of kilobytes at most;
// the bound keeps a wrong input (a disk image, /dev/zero) from filling memory.
constexpr std::size_t MaxJsonBytes = std::size_t{16} * 1024 * 1024;

std::string nameOf(const std::string& path)
{
    return path == "-" ? std::string("standard input") : slotIo::quotedPath(path);
}

// Reads a slot; failures name the file.
GameSlotData readSlotFile(const std::string& path)
{
    GameSlotData slot;
    try
    {
        slotIo::readSlot(path, slot);
    }
    catch (const FileAccessError& error)
    {
        throw FileAccessError(slotIo::quotedPath(path) + ": " + error.what());
    }
    catch (const SlotFormatError& error)
    {
        throw SlotFormatError(slotIo::quotedPath(path) + " is not a valid slot: " + error.what());
    }
    return slot;
}

// (key, value text) for every member, the counters one by one as "bagBonuses[i]".
std::vector<std::pair<std::string, std::string>> rowsOf(const slotJson::Json& document)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& item : document.items())
    {
        if (item.value().is_array())
        {
            for (std::size_t i = 0; i < item.value().size(); ++i)
                rows.emplace_back(item.key() + "[" + std::to_string(i) + "]",
                                  slotJson::valueText(item.value()[i]));
        }
        else
        {
            rows.emplace_back(item.key(), slotJson::valueText(item.value()));
        }
    }
    return rows;
}
} // namespace

int show(const std::string& file, const MemberLabels& labels, std::ostream& out)
{
    const auto rows = rowsOf(slotJson::toJson(readSlotFile(file)));
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, labels.labelOf(row.first).size());
    for (const auto& row : rows)
    {
        const std::string& label = labels.labelOf(row.first);
        out << label << std::string(width - label.size() + 2, ' ') << row.second << '\n';
    }
    return ExitSuccess;
}

int exportJson(const std::string& file, const std::string& output)
{
    slotIo::writeText(output, slotJson::toJson(readSlotFile(file)).dump(2) + "\n");
    return ExitSuccess;
}

int importJson(const std::string& input, const std::string& target)
{
    GameSlotData slot;
    try
    {
        slotJson::fromJson(slotJson::parse(slotIo::readText(input, MaxJsonBytes)), slot);
    }
    catch (const slotJson::DocumentError& error)
    {
        std::vector<std::string> problems;
        for (const std::string& problem : error.problems())
            problems.push_back(nameOf(input) + ": " + problem);
        throw slotJson::DocumentError(std::move(problems));
    }
    slotIo::writeSlot(slot, target);
    return ExitSuccess;
}

int set(const std::string& file, const std::vector<std::string>& assignments,
        const std::string& output)
{
    GameSlotData slot = readSlotFile(file);
    for (const std::string& assignment : assignments)
        applyAssignment(slot, assignment);
    slotIo::writeSlot(slot, output.empty() ? file : output);
    return ExitSuccess;
}

int check(const std::vector<std::string>& files, std::ostream& out)
{
    int status = ExitSuccess;
    GameSlotData slot;
    for (const std::string& file : files)
    {
        try
        {
            slotIo::readSlot(file, slot);
            out << file << ": ok\n";
        }
        catch (const SlotFormatError& error)
        {
            out << file << ": " << error.what() << '\n';
            status = std::max<int>(status, ExitNegative);
        }
        catch (const FileAccessError& error)
        {
            out << file << ": " << error.what() << '\n';
            status = ExitInputOutput;
        }
    }
    return status;
}

int diff(const std::string& fileA, const std::string& fileB, std::ostream& out)
{
    const slotJson::Json a = slotJson::toJson(readSlotFile(fileA));
    const slotJson::Json b = slotJson::toJson(readSlotFile(fileB));
    const std::string absent = "(absent)";
    int status = ExitSuccess;
    auto compare = [&](const std::string& key, const std::string& left, const std::string& right)
    {
        if (left == right)
            return;
        out << key << ": " << left << " -> " << right << '\n';
        status = ExitNegative;
    };
    // Both documents have the same keys in the same order; only the number
    // of counters can differ.
    for (const auto& item : a.items())
    {
        const slotJson::Json& left = item.value();
        const slotJson::Json& right = b.at(item.key());
        if (!left.is_array())
        {
            compare(item.key(), slotJson::valueText(left), slotJson::valueText(right));
            continue;
        }
        for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i)
            compare(item.key() + "[" + std::to_string(i) + "]",
                    i < left.size() ? slotJson::valueText(left[i]) : absent,
                    i < right.size() ? slotJson::valueText(right[i]) : absent);
    }
    return status;
}
} // namespace slotCommands
