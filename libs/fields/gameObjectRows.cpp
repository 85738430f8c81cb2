#include "fields/gameObjectRows.h"

#include "fields/numberRules.h"

#include <stdexcept>
#include <type_traits>

namespace
{
constexpr bool inRowOrder()
{
    for (std::size_t i = 0; i < GameObjectRows.size(); ++i)
    {
        if (indexOf(GameObjectRows[i].row) != i)
        {
            return false;
        }
    }
    return true;
}
static_assert(inRowOrder(), "entryOf() finds a row's entry by its index");

// `former` is the value the field showed: a NaN read over a NaN of the same
// sign keeps its payload bits, so an unedited field reads back exactly.
template <class Number> Number readAs(ReadingRule rule, const std::string& text, Number former)
{
    switch (rule)
    {
    case ReadingRule::Unsigned32:
    case ReadingRule::Signed32:
        return static_cast<Number>(readUnsigned32(text));
    case ReadingRule::Unsigned64:
        return static_cast<Number>(readUnsigned64(text));
    case ReadingRule::Real:
        return static_cast<Number>(readRealOver(text, static_cast<double>(former)));
    case ReadingRule::Text:
        break;
    }
    throw std::logic_error("a game objects row holds a number, not text");
}

template <class Number> std::string showAs(DisplayRule rule, Number value)
{
    switch (rule)
    {
    case DisplayRule::Signed32Bits:
        return std::to_string(static_cast<std::int32_t>(value));
    case DisplayRule::Unsigned64:
        return std::to_string(static_cast<unsigned long long>(value));
    case DisplayRule::Real:
        return formatReal(static_cast<double>(value));
    }
    return std::string();
}
} // namespace

std::string showRow(const GameObjectRowEntry& entry, const GameSlotData& slot)
{
    return std::visit([&](auto member) { return showAs(entry.display, slot.*member); },
                      entry.member);
}

void readRow(const GameObjectRowEntry& entry, const std::string& text, GameSlotData& slot)
{
    // The text the member shows stands for its exact value: "0.123457" shows
    // 0.1234567, which reading the text would round away.
    if (text == showRow(entry, slot))
    {
        return;
    }
    std::visit(
        [&](auto member)
        {
            using Number = std::remove_reference_t<decltype(slot.*member)>;
            slot.*member = readAs<Number>(entry.reading, text, slot.*member);
        },
        entry.member);
}

std::string gameObjectRowName(std::size_t row)
{
    const std::string field = row < GameObjectRowCount ? GameObjectRows[row].name : "no such field";
    return "Game objects row " + std::to_string(row) + " (" + field + ")";
}
