/*
 * Builds versions of a slot record and compares them field by field under the pages' labels.
 * versionAsShown copies an applied record and reads each shown row back into it through the page's
 * row table. Rows whose text does not read are kept as UnreadableField entries beside the record.
 * compareVersions takes sideBySide's field list for two records, puts each side's unreadable text
 * in place of its value, decides again whether those rows differ, and attaches a label. takeField
 * copies one field between records: either one bagBonuses counter by index, or a member found by
 * name through slotFormat::visitFields.
 */
#include "fields/slotVersions.h"

#include "fields/gameObjectRows.h"
#include "fields/headerRows.h"
#include "fields/pageRowTable.h"
#include "gameSave/slotFormat.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace
{
// Finds the unreadable entry with the field's page and row by a linear scan; the first match wins,
// and null means the record's value stands.
const UnreadableField* unreadableAt(const SlotVersion& version, const FieldDifference& field)
{
    // Unreadable entries come only from page rows, so a field that no page shows can never match
    // one.
    if (field.page == SlotPage::None)
    {
        return nullptr;
    }
    for (const UnreadableField& unreadable : version.unreadable)
    {
        if (unreadable.page == field.page && unreadable.row == field.row)
        {
            return &unreadable;
        }
    }
    return nullptr;
}

// Finds the member named `wanted` in a record, and how to copy one of its type.
template <class Pointer> struct MemberFinder
{
    // Held by reference: the finder must not outlive the name it looks for; takeField passes
    // field.member, which lives across both visits.
    const std::string& wanted;
    // Pointer is const void* for the source and void* for the target, so one template visits both
    // a const and a mutable record.
    Pointer found = nullptr;
    // A captureless lambda that knows the member's type, so takeField can assign between two
    // type-erased addresses.
    void (*copy)(const void* from, void* to) = nullptr;

    // On a name match, stores the member's address and a copier for its type; a later member with
    // the same name would replace an earlier one.
    template <class Value> void match(const char* name, Value& value)
    {
        if (wanted != name)
        {
            return;
        }
        using Plain = std::remove_const_t<Value>;
        found = &value;
        copy = [](const void* from, void* to)
        { *static_cast<Plain*>(to) = *static_cast<const Plain*>(from); };
    }
    // Numbers and texts are matched the same way; only the name decides.
    template <class Value> void number(const char* name, Value& value) { match(name, value); }
    template <class Value> void text(const char* name, Value& value) { match(name, value); }
    // The counters are taken one by one, apart.
    template <class Value> void counters(const char*, Value&) {}
};
} // namespace

SlotVersion versionAsShown(const GameSlotData& applied, const ShownFields& fields)
{
    // The version starts as a copy of the applied record, with no unreadable fields.
    SlotVersion version{applied, {}};
    GameSlotData& record = version.record;
    // Reads the field of `row` with `read`; one that throws stays as its text.
    const auto readEach = [&version](SlotPage page,
                                     const std::vector<std::optional<ShownField>>& shown,
                                     std::size_t row, const auto& read)
    {
        // A row past the page's shown fields, or one without a field, keeps the applied value and
        // is not marked unreadable.
        if (row >= shown.size() || !shown[row])
        {
            return;
        }
        const ShownField& field = *shown[row];
        try
        {
            // As checking the fields judges it: an empty field never reads.
            if (field.empty)
            {
                // Throwing here sends an empty field down the same path as a failed read, so it is
                // recorded as unreadable with its text.
                throw std::invalid_argument("empty");
            }
            read(field.text);
        }
        catch (const std::exception&)
        {
            // Any std::exception from the read marks the row unreadable; the other rows of the
            // page are still read.
            version.unreadable.push_back({page, row, field.text});
        }
    };
    // Each row is read as its page reads it, through the page's row table.
    const std::pair<const PageRowTable*, const std::vector<std::optional<ShownField>>*> pages[] = {
        {&HeaderRowTable, &fields.header},
        {&GameObjectRowTable, &fields.gameObjects},
        {&BagBonusRowTable, &fields.bagBonuses}};
    for (const auto& [pageTable, shown] : pages)
    {
        // A lambda cannot capture a structured binding before C++20.
        const PageRowTable* table = pageTable;
        // rowCount is called again on each pass against the record being filled, not fixed before
        // the loop.
        for (std::size_t row = 0; row < table->rowCount(record); ++row)
        {
            // The page and row identify the field in the unreadable list, matching what
            // unreadableAt looks up later.
            readEach(table->page, *shown, row,
                     [&](const std::string& text) { table->read(row, text, record); });
        }
    }
    return version;
}

// Picks the page's label list; SlotPage::None leaves it null, and the key is returned.
std::string FieldLabels::of(SlotPage page, std::size_t row, const std::string& key) const
{
    const std::vector<std::string>* labels = nullptr;
    switch (page)
    {
    case SlotPage::Header:
        labels = &header;
        break;
    case SlotPage::GameObjects:
        labels = &gameObjects;
        break;
    case SlotPage::BagBonuses:
        labels = &bagBonuses;
        break;
    case SlotPage::None:
        break;
    }
    // An empty label, or a row past the list, falls back to the key: with three header labels,
    // header row 5 is named by its key.
    if (labels != nullptr && row < labels->size() && !(*labels)[row].empty())
    {
        return (*labels)[row];
    }
    return key;
}

Comparison compareVersions(const SlotVersion& left, const SlotVersion& right,
                           const FieldLabels& labels)
{
    Comparison comparison;
    // sideBySide already set differs from the bit-for-bit comparison; unreadable sides override it
    // below.
    for (FieldDifference& field : sideBySide(left.record, right.record))
    {
        ComparedRow row;
        const UnreadableField* leftText = unreadableAt(left, field);
        const UnreadableField* rightText = unreadableAt(right, field);
        if (leftText != nullptr)
        {
            field.left = leftText->text;
            row.leftUnreadable = true;
        }
        if (rightText != nullptr)
        {
            field.right = rightText->text;
            row.rightUnreadable = true;
        }
        // When either side is unreadable, only text equality counts: left unreadable "abc" against
        // right readable "abc" still differs, while both unreadable with the same text do not.
        if (leftText != nullptr || rightText != nullptr)
        {
            field.differs =
                leftText == nullptr || rightText == nullptr || leftText->text != rightText->text;
        }
        // The label is taken before the field is moved into the row, while field.page, row and key
        // are still valid.
        row.label = labels.of(field.page, field.row, field.key);
        row.field = std::move(field);
        if (row.field.differs)
        {
            ++comparison.differing;
        }
        comparison.rows.push_back(std::move(row));
    }
    return comparison;
}

std::size_t differingFields(const SlotVersion& left, const SlotVersion& right)
{
    // Empty labels make every label fall back to the key; only the count is used.
    return compareVersions(left, right, FieldLabels{}).differing;
}

void takeField(const FieldDifference& field, const GameSlotData& from, GameSlotData& to)
{
    // Counters are handled by index here because MemberFinder ignores counters.
    if (field.member == "bagBonuses")
    {
        if (field.counter >= from.bagBonuses.size())
        {
            throw std::invalid_argument("the version taken from has no " + field.key);
        }
        // A counter past the end of `to` brings every missing counter up to it: with `to` holding
        // 6, `from` holding 9 and counter 8, from's counters 6, 7 and 8 are appended.
        if (field.counter >= to.bagBonuses.size())
        {
            to.bagBonuses.insert(
                to.bagBonuses.end(),
                from.bagBonuses.begin() + static_cast<std::ptrdiff_t>(to.bagBonuses.size()),
                from.bagBonuses.begin() + static_cast<std::ptrdiff_t>(field.counter + 1));
            return;
        }
        to.bagBonuses[field.counter] = from.bagBonuses[field.counter];
        return;
    }
    // Both records are visited so the member is found in each; the source gives the type-specific
    // copier.
    MemberFinder<const void*> source{field.member};
    slotFormat::visitFields(from, source);
    MemberFinder<void*> target{field.member};
    slotFormat::visitFields(to, target);
    if (source.found == nullptr || target.found == nullptr)
    {
        throw std::invalid_argument("a slot has no member named '" + field.member + "'");
    }
    // The source's copier assigns through the target's address.
    source.copy(source.found, target.found);
}
