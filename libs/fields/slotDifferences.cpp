/*
 * Compares two records member by member. collect runs slotFormat::visitFields with a Collector,
 * which lists each fixed member and string in file order with an exact form to compare and the
 * text its page shows, leaving one marker where the counters sit. compare walks both lists in
 * step, places each difference on its page row and expands the marker into one comparison per
 * counter. compareSlots keeps only the differing fields; sideBySide keeps every field.
 */
#include "fields/slotDifferences.h"

#include "fields/bagBonusRows.h"
#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "gameSave/slotFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace
{
// One field of one record: what is compared (the exact bits, or the bytes)
// and what is shown.
struct Field
{
    const char* member;
    std::string exact;
    std::string shown;
};

std::string bitsOf(double value)
{
    return std::to_string(slotFormat::toBits(value));
}

// Collects the fixed members and the strings in file order; the counters are
// compared apart, since their number can differ.
struct Collector
{
    const GameSlotData* slot;
    std::vector<Field> fields;
    const std::vector<std::uint32_t>* counterValues = nullptr;

    // Shows a number the way its game objects row does; empty when no row has that name, and
    // number() then falls back to plain decimal.
    std::string shownNumber(const char* name) const
    {
        for (const GameObjectRowEntry& entry : GameObjectRows)
        {
            if (std::strcmp(entry.name, name) == 0)
            {
                return showRow(entry, *slot);
            }
        }
        return std::string();
    }

    template <class Number> void number(const char* name, const Number& value)
    {
        std::string exact;
        // A double's exact form is the decimal of slotFormat::toBits rather than its value, so two
        // fields compare by those bits and not by ==.
        if constexpr (std::is_floating_point_v<Number>)
        {
            exact = bitsOf(value);
        }
        else
        {
            exact = std::to_string(value);
        }
        std::string shown = shownNumber(name);
        if (shown.empty())
        {
            shown = std::to_string(value);
        }
        fields.push_back({name, std::move(exact), std::move(shown)});
    }
    void counters(const char*, const std::vector<std::uint32_t>& values)
    {
        // Only a pointer to the record's vector is kept, so the Collector is usable while the
        // record it visited lives; compare keeps both records alive throughout.
        counterValues = &values;
        // A marker keeps the counters' place in file order.
        fields.push_back({nullptr, std::string(), std::string()});
    }
    void text(const char* name, const std::string& value)
    {
        fields.push_back({name, value, value});
    }
};

Collector collect(const GameSlotData& slot)
{
    Collector collector{&slot, {}, nullptr};
    slotFormat::visitFields(slot, collector);
    return collector;
}

// Game object members match by entry.name and header strings by entry.key; a member matching
// neither keeps its default page and row.
void placeOnPage(FieldDifference& difference)
{
    for (const GameObjectRowEntry& entry : GameObjectRows)
    {
        if (difference.member == entry.name)
        {
            difference.page = SlotPage::GameObjects;
            difference.row = indexOf(entry.row);
            return;
        }
    }
    for (const HeaderRowEntry& entry : HeaderRows)
    {
        if (difference.member == entry.key)
        {
            difference.page = SlotPage::Header;
            difference.row = indexOf(entry.row);
            return;
        }
    }
}

// The bag bonuses page shows a counter as a signed number.
std::string shownCounter(std::uint32_t value)
{
    return std::to_string(static_cast<std::int32_t>(value));
}

void compareCounters(const std::vector<std::uint32_t>& left,
                     const std::vector<std::uint32_t>& right, bool all,
                     std::vector<FieldDifference>& differences)
{
    // Runs to the longer list: with 3 counters on the left and 5 on the right, indices 3 and 4
    // show AbsentValue on the left, leftPresent false, and always count as differing.
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i)
    {
        const bool inLeft = i < left.size();
        const bool inRight = i < right.size();
        const bool same = inLeft && inRight && left[i] == right[i];
        if (same && !all)
        {
            continue;
        }
        FieldDifference difference;
        difference.key = bagBonusKey(i);
        difference.member = "bagBonuses";
        difference.counter = i;
        // A counter beyond the page's rows is still reported but left without a page or row.
        if (i < BagBonusRowCount)
        {
            difference.page = SlotPage::BagBonuses;
            difference.row = i;
        }
        difference.left = inLeft ? shownCounter(left[i]) : AbsentValue;
        difference.right = inRight ? shownCounter(right[i]) : AbsentValue;
        difference.leftPresent = inLeft;
        difference.rightPresent = inRight;
        difference.differs = !same;
        differences.push_back(std::move(difference));
    }
}

std::vector<FieldDifference> compare(const GameSlotData& left, const GameSlotData& right, bool all)
{
    const Collector a = collect(left);
    const Collector b = collect(right);
    std::vector<FieldDifference> differences;
    // Both lists walk the same members in the same order.
    for (std::size_t i = 0; i < a.fields.size(); ++i)
    {
        const Field& fieldA = a.fields[i];
        const Field& fieldB = b.fields[i];
        // The marker sits at the same index in both lists, because visitFields walks the same
        // members in the same order for each record.
        if (fieldA.member == nullptr)
        {
            compareCounters(*a.counterValues, *b.counterValues, all, differences);
            continue;
        }
        // Compared by exact form, not by shown text: two reals that both show 0.123457 can still
        // differ.
        const bool same = fieldA.exact == fieldB.exact;
        if (same && !all)
        {
            continue;
        }
        FieldDifference difference;
        difference.key = fieldA.member;
        difference.member = fieldA.member;
        difference.left = fieldA.shown;
        difference.right = fieldB.shown;
        difference.differs = !same;
        placeOnPage(difference);
        differences.push_back(std::move(difference));
    }
    return differences;
}
} // namespace

std::vector<FieldDifference> compareSlots(const GameSlotData& left, const GameSlotData& right)
{
    // Only differing fields, counters included.
    return compare(left, right, false);
}

std::vector<FieldDifference> sideBySide(const GameSlotData& left, const GameSlotData& right)
{
    // Every field and counter, each flagged by differs.
    return compare(left, right, true);
}
