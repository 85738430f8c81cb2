#include "slotTool/memberEdits.h"

#include "fields/numberRules.h"
#include "gameSave/gameSlotData.h"
#include "gameSave/slotFormat.h"
#include "slotTool/programName.h"
#include "slotTool/toolErrors.h"
#include "support/quoting.h"

#include <stdexcept>
#include <vector>

namespace
{
std::string counterRange(const std::string& name, std::size_t count)
{
    if (count == 0)
    {
        return "this slot has no " + name + " counters";
    }
    return "this slot has " + name + "[0] to " + name + "[" + std::to_string(count - 1) + "]";
}

// Finds the member named `key` and sets it from `value`.
class Assigner
{
public:
    Assigner(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}

    void number(const char* name, std::uint32_t& member)
    {
        if (key == name)
        {
            member = readWith([&] { return readUnsigned32(value); }, "0 to 4294967295");
        }
    }
    void number(const char* name, std::int32_t& member)
    {
        if (key == name)
        {
            member = slotFormat::fromBits(
                readWith([&] { return readUnsigned32(value); },
                         "-2147483648 to 2147483647, or its 32 bits as 0 to 4294967295"));
        }
    }
    void number(const char* name, unsigned long long& member)
    {
        if (key == name)
        {
            member = readWith([&] { return readUnsigned64(value); }, "0 to 18446744073709551615");
        }
    }
    void number(const char* name, double& member)
    {
        if (key == name)
        {
            member = readWith([&] { return readReal(value); }, "the range of a double");
        }
    }

    void counters(const char* name, std::vector<std::uint32_t>& values)
    {
        const std::string prefix = std::string(name) + "[";
        if (key == name)
        {
            throw UsageError(quoted(key) + ": give one counter by its index, e.g. " + prefix +
                             "0]=5 (" + counterRange(name, values.size()) + ")");
        }
        if (key.compare(0, prefix.size(), prefix) != 0 || key.back() != ']')
        {
            return;
        }
        const std::string digits = key.substr(prefix.size(), key.size() - prefix.size() - 1);
        std::size_t index = values.size();
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
            digits.size() < 10)
        {
            index = std::stoul(digits);
        }
        if (index >= values.size())
        {
            throw UsageError(quoted(key) + ": no such counter (" +
                             counterRange(name, values.size()) +
                             "; set does not change their number)");
        }
        values[index] = readWith([&] { return readUnsigned32(value); }, "0 to 4294967295");
        found = true;
    }

    void text(const char* name, std::string& member)
    {
        if (key != name)
        {
            return;
        }
        if (value.size() > slotFormat::MaxTextBytes)
        {
            throw UsageError(quoted(key) + ": " + std::to_string(value.size()) +
                             " bytes are more than the " +
                             std::to_string(slotFormat::MaxTextBytes) + " a slot holds");
        }
        member = value;
        found = true;
    }

    bool found = false;

private:
    // Reads the value with `rule`, turning the number rules' errors into
    // messages that name the key.
    template <class ReadRule> auto readWith(ReadRule rule, const char* range) -> decltype(rule())
    {
        found = true;
        try
        {
            return rule();
        }
        catch (const std::invalid_argument&)
        {
            throw UsageError(quoted(key) + ": " + quoted(value) + " is not a number");
        }
        catch (const std::out_of_range&)
        {
            throw UsageError(quoted(key) + ": " + quoted(value) + " is out of range (" + range +
                             ")");
        }
    }

    std::string key;
    std::string value;
};
} // namespace

void applyAssignment(GameSlotData& slot, const std::string& assignment)
{
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
    {
        throw UsageError(quoted(assignment) + " is not of the form key=value");
    }
    // The slot changes only once the value was read: work on a copy.
    GameSlotData changed = slot;
    Assigner assigner(assignment.substr(0, equals), assignment.substr(equals + 1));
    slotFormat::visitFields(changed, assigner);
    if (!assigner.found)
    {
        throw UsageError("unknown key " + quoted(assignment.substr(0, equals)) +
                         " (the keys are the member names, as " + std::string(ProgramName) +
                         " export writes them)");
    }
    slot = std::move(changed);
}
