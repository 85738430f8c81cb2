#pragma once

#include "fields/slotDifferences.h"
#include "gameSave/gameSlotData.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Versions of one slot side by side, row by row under the labels of the
// pages: what the editor's compare window lists. Plain C++: no toolkit.

// A field of the editor's pages whose text does not read as its member: the
// version "the fields as shown" has no value for it, only the text.
struct UnreadableField
{
    SlotPage page = SlotPage::None;
    std::size_t row = 0;
    std::string text;
};

// One version of a slot: a file, a backup, the record, or the fields as the
// pages show them (whose unreadable fields stand beside the record).
struct SlotVersion
{
    GameSlotData record;
    std::vector<UnreadableField> unreadable;
};

// The text of one of the pages' fields, as the page reads it: `empty` is the
// field's own emptiness (text the conversion to a narrow string cannot
// represent arrives as an empty text from a field that is not empty).
struct ShownField
{
    std::string text;
    bool empty = false;
};

// Every field of the three pages, row by row; a page built from fewer texts
// has fewer rows, and a row without a field is nullopt.
struct ShownFields
{
    std::vector<std::optional<ShownField>> header;
    std::vector<std::optional<ShownField>> gameObjects;
    std::vector<std::optional<ShownField>> bagBonuses;
};

// The version "the fields as shown": `applied` with every field of `fields`
// that reads put into it, read as applying the fields reads it; a field that
// does not read is kept as its text. Each field is read alone, so one that
// does not read leaves the others of its page their values.
SlotVersion versionAsShown(const GameSlotData& applied, const ShownFields& fields);

// The labels of the pages' rows, index by index as their texts files give
// them. A field without a label (no page shows it, or the page's texts are
// short) is named by its member's key.
struct FieldLabels
{
    std::vector<std::string> header;
    std::vector<std::string> gameObjects;
    std::vector<std::string> bagBonuses;

    std::string of(SlotPage page, std::size_t row, const std::string& key) const;
};

// One field of both versions. `field.left` and `field.right` are the values
// as the page shows them, or the text of an unreadable field.
struct ComparedRow
{
    std::string label;
    FieldDifference field;
    bool leftUnreadable = false;
    bool rightUnreadable = false;
};

struct Comparison
{
    // Every field in file order, differing or not.
    std::vector<ComparedRow> rows;
    std::size_t differing = 0;
};

// Every field of `left` and `right` under its label. Values compare as
// compareSlots compares them; an unreadable field differs from anything but
// the same unreadable text.
Comparison compareVersions(const SlotVersion& left, const SlotVersion& right,
                           const FieldLabels& labels);

// How many fields of `left` and `right` differ.
std::size_t differingFields(const SlotVersion& left, const SlotVersion& right);

// Puts the value that `from` holds for `field` (a member, or counter
// field.counter of bagBonuses) into `to`; a counter `to` lacks comes with the
// counters before it that `to` lacks too. Throws std::invalid_argument when
// `from` lacks that counter or names no member of the record.
void takeField(const FieldDifference& field, const GameSlotData& from, GameSlotData& to);
