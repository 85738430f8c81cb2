/*
 * Applies one key=value assignment from the command line to a slot. applyAssignment splits the
 * text, then runs an Assigner over every member of a copy through slotFormat::visitFields. It
 * keeps the copy only when the key matched a member and the value was read and checked. The
 * Assigner's overloads pick a strict reader by the member's type and, unless force is set, refuse
 * numbers outside the game's range for that key. A malformed or unknown key throws UsageError, and
 * a bad value throws ValueError.
 */
#include "slotTool/memberEdits.h"

#include "fields/gameRanges.h"
#include "fields/numberRules.h"
#include "gameSave/gameSlotData.h"
#include "gameSave/slotFormat.h"
#include "slotTool/programName.h"
#include "slotTool/toolErrors.h"
#include "support/quoting.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace
{
// Describes the valid indices of a counters member. With count 3 and name x, it gives "this slot
// has x[0] to x[2]". The zero case is handled first, so count - 1 never wraps.
std::string counterRange(const std::string& name, std::size_t count)
{
    if (count == 0)
    {
        return "this slot has no " + name + " counters";
    }
    return "this slot has " + name + "[0] to " + name + "[" + std::to_string(count - 1) + "]";
}

// Reads `text` as a whole decimal integer of `Integer`: an optional sign
// ('-' only where the type has negative values), then digits, nothing else.
// Unlike the window's fields, which read as strtoul does, nothing wraps
// around and no trailing text is ignored: a command line has no field that
// shows what was understood.
template <class Integer> Integer readWholeInteger(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // A leading '+' is skipped because from_chars takes no plus sign. It is kept when it is the
    // whole text or comes before '-', so "+" and "+-5" fail as invalid.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
    {
        ++first;
    }
    Integer value{};
    const auto [end, error] = std::from_chars(first, last, value);
    // Out of range is reported only when every character belonged to the number. For example,
    // "4294967296" for std::uint32_t is out of range, but "-1" is invalid, because an unsigned
    // from_chars does not accept '-'.
    if (error == std::errc::result_out_of_range && end == last)
    {
        throw std::out_of_range("integer");
    }
    // Text left after the digits makes the value invalid. For example, "12 " stops at the space
    // and "0x10" stops at 'x'.
    if (error != std::errc() || end != last)
    {
        throw std::invalid_argument("integer");
    }
    return value;
}

// readReal, for the whole text only (no leading space, no trailing text).
double readWholeReal(const std::string& text)
{
    // The value is refused when it is empty, when it starts with a space as " 1.5" does, or when
    // readRealEnd stops short of the end, as with "1.5kg".
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0 ||
        readRealEnd(text) != text.size())
    {
        throw std::invalid_argument("real");
    }
    return readReal(text);
}

// Finds the member named `key` and sets it from `value`.
class Assigner
{
public:
    // key and value are the two halves of one assignment. force switches off only the game-range
    // check.
    Assigner(std::string key, std::string value, bool force)
        : key(std::move(key)), value(std::move(value)), force(force)
    {
    }

    void number(const char* name, std::uint32_t& member)
    {
        // Each number overload acts only on the member whose name equals key, and leaves every
        // other member as it is.
        if (key == name)
        {
            member = readWith([&] { return readWholeInteger<std::uint32_t>(value); },
                              "a whole number from 0 to 4294967295");
            // The check runs after the member is set. If it throws, the copy that applyAssignment
            // works on is discarded, so the caller's slot is unchanged.
            checkGameRange(static_cast<unsigned long long>(member));
        }
    }
    void number(const char* name, std::int32_t& member)
    {
        if (key == name)
        {
            member = readWith([&] { return readWholeInteger<std::int32_t>(value); },
                              "a whole number from -2147483648 to 2147483647");
            checkGameRange(static_cast<long long>(member));
        }
    }
    void number(const char* name, unsigned long long& member)
    {
        if (key == name)
        {
            member = readWith([&] { return readWholeInteger<unsigned long long>(value); },
                              "a whole number from 0 to 18446744073709551615");
            checkGameRange(member);
        }
    }
    void number(const char* name, double& member)
    {
        if (key == name)
        {
            member = readWith([&] { return readWholeReal(value); },
                              "a real number within the range of a double");
            checkGameRange(member);
        }
    }

    void counters(const char* name, std::vector<std::uint32_t>& values)
    {
        const std::string prefix = std::string(name) + "[";
        // The bare name is refused with the valid indices, because the whole list cannot be set at
        // once.
        if (key == name)
        {
            throw UsageError(quoted(key) + ": give one counter by its index, e.g. " + prefix +
                             "0]=5 (" + counterRange(name, values.size()) + ")");
        }
        // key is never empty here, since applyAssignment refuses an empty key, so back() is
        // defined. A key that does not have the form name[...] belongs to another member.
        if (key.compare(0, prefix.size(), prefix) != 0 || key.back() != ']')
        {
            return;
        }
        const std::string digits = key.substr(prefix.size(), key.size() - prefix.size() - 1);
        // index starts past the end, so anything not read as an index below falls into the
        // no-such-counter error.
        std::size_t index = values.size();
        // Only plain decimal digits, fewer than ten of them, reach stoul, so it sees no sign and
        // cannot overflow. "x[]", "x[-1]" and "x[0x1]" all get the no-such-counter error.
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
        // Counters have no game-range check, so only the 0 to 4294967295 limit of their type
        // applies and force makes no difference.
        values[index] = readWith([&] { return readWholeInteger<std::uint32_t>(value); },
                                 "a whole number from 0 to 4294967295");
        found = true;
    }

    void text(const char* name, std::string& member)
    {
        if (key != name)
        {
            return;
        }
        // The size is counted in bytes of the std::string, and exactly MaxTextBytes is still
        // accepted.
        if (value.size() > slotFormat::MaxTextBytes)
        {
            throw ValueError(quoted(key) + ": " + std::to_string(value.size()) +
                             " bytes are more than the " +
                             std::to_string(slotFormat::MaxTextBytes) + " a slot holds");
        }
        member = value;
        found = true;
    }

    // This is set once a member's name matched, even when reading then threw. applyAssignment
    // reads it only after a visit that did not throw.
    bool found = false;

private:
    // Reads the value with `rule`, turning its errors into messages that name the key.
    template <class ReadRule> auto readWith(ReadRule rule, const char* wanted) -> decltype(rule())
    {
        // This is set before reading, so a matched key counts as found for every number member and
        // every counter.
        found = true;
        try
        {
            return rule();
        }
        catch (const std::invalid_argument&)
        {
            // The key and the text as typed are both quoted. So k=abc on a std::int32_t member
            // reads as not "a whole number from -2147483648 to 2147483647".
            throw ValueError(quoted(key) + ": " + quoted(value) + " is not " + wanted);
        }
        catch (const std::out_of_range&)
        {
            throw ValueError(quoted(key) + ": " + quoted(value) + " is out of range (" + wanted +
                             ")");
        }
    }

    template <class Number> void checkGameRange(Number number) const
    {
        // The range is looked up by key. A member without a known range accepts any value its type
        // holds.
        const GameRange* range = gameRangeOf(key);
        if (range != nullptr && !force && !inGameRange(*range, number))
        {
            throw ValueError(gameRangeWarning(key, value, *range));
        }
    }

    std::string key;
    std::string value;
    bool force;
};
} // namespace

// The value is echoed as the user typed it, not as it was read.
std::string gameRangeWarning(const std::string& key, const std::string& value,
                             const GameRange& range)
{
    return "warning: " + quoted(key) + ": the game does not use " + value + " (" + gameUses(range) +
           "); nothing was written (--force writes it)";
}

void applyAssignment(GameSlotData& slot, const std::string& assignment, bool force)
{
    // The first '=' splits the text, so the value may itself contain '='. For example, "name=a=b"
    // sets name to "a=b".
    const std::size_t equals = assignment.find('=');
    // equals == 0 refuses an empty key such as "=5". An empty value after '=' is passed on to the
    // member's reader.
    if (equals == std::string::npos || equals == 0)
    {
        throw UsageError(quoted(assignment) + " is not of the form key=value");
    }
    // The slot changes only once the value was read: work on a copy.
    GameSlotData changed = slot;
    Assigner assigner(assignment.substr(0, equals), assignment.substr(equals + 1), force);
    // Every member is visited. A failing read or check throws out of this call and leaves slot as
    // it was.
    slotFormat::visitFields(changed, assigner);
    // found stays false only when no member's name matched the key, counting name[...] forms for
    // counters.
    if (!assigner.found)
    {
        throw UsageError("unknown key " + quoted(assignment.substr(0, equals)) +
                         " (the keys are the member names, as " + std::string(ProgramName) +
                         " export writes them)");
    }
    // The copy replaces the slot only after the visit succeeded and the key was found.
    slot = std::move(changed);
}
