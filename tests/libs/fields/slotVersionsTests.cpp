/*
 * Checks how two versions of a slot are compared, labelled and merged. A SlotVersion is a record
 * plus the texts that did not read. compareVersions names each row by its page's label, or by its
 * key when there is no label, and lets an unreadable text stand in for the record's value on its
 * side. takeField copies one compared field from a source record into a target, and versionAsShown
 * rebuilds a version from the texts shown on the pages, laid over the slot as applied.
 */
#include "fields/slotVersions.h"
#include "slotRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Labels per page, by row: the header's rows 0 and 1, game objects rows 0 to 2, and only row 0 of
// the bag bonuses. Any other row of these pages has no label.
const FieldLabels Labels{{"Campaign", "Score"}, {"Type", "Coins total", "Skill"}, {"Bombs"}};

// Collects the labels of the differing rows, in the order compareVersions gives them.
std::vector<std::string> differingLabels(const Comparison& comparison)
{
    std::vector<std::string> labels;
    for (const ComparedRow& row : comparison.rows)
    {
        if (row.field.differs)
        {
            labels.push_back(row.label);
        }
    }
    return labels;
}

// Throws rather than returning a default, so a missing key fails the test at the point where it is
// looked up.
const ComparedRow& rowOf(const Comparison& comparison, const std::string& key)
{
    for (const ComparedRow& row : comparison.rows)
    {
        if (row.field.key == key)
        {
            return row;
        }
    }
    throw std::invalid_argument("no row " + key);
}

// Each case: two versions, and exactly the labels that differ, in file order.
TEST(SlotVersions, DifferingRowsAreNamedByThePagesLabelsOrTheKey)
{
    struct Case
    {
        const char* name;
        std::function<void(SlotVersion& left, SlotVersion& right)> change;
        std::vector<std::string> differing;
    };
    const std::vector<Case> cases = {
        {"same versions", [](SlotVersion&, SlotVersion&) {}, {}},
        {"labelled rows of each page",
         [](SlotVersion& l, SlotVersion& r)
         {
             // skillLevel is game objects row 2, labelled "Skill", and bagBonuses[0] and
             // scoreAndCoinsInfos take "Bombs" and "Score". The expected order follows the file,
             // not the pages.
             l.record.skillLevel = 2;
             r.record.skillLevel = 3;
             r.record.scoreAndCoinsInfos = "other";
             l.record.bagBonuses = {1, 2};
             r.record.bagBonuses = {7, 2};
         },
         {"Skill", "Bombs", "Score"}},
        {"no page, or no label in short texts: the key",
         [](SlotVersion& l, SlotVersion& r)
         {
             // leadingValue has no page, racketSize's row lies past the three game-object labels
             // and bagBonuses[1] lies past the single bag label, so all three are named by their
             // keys.
             l.record.leadingValue = 4;
             l.record.racketSize = 9;
             l.record.bagBonuses = {0, 5};
             r.record.bagBonuses = {0, 6};
         },
         {"leadingValue", "racketSize", "bagBonuses[1]"}},
        {"an unreadable field differs from a value",
         [](SlotVersion& l, SlotVersion&) {
             l.unreadable.push_back({SlotPage::GameObjects, 2, "abc"});
         },
         {"Skill"}},
        {"the same unreadable text on both sides does not differ",
         [](SlotVersion& l, SlotVersion& r)
         {
             // The unreadable text replaces the value on its side, so equal texts hide that the
             // two records' skillLevel values differ.
             l.unreadable.push_back({SlotPage::GameObjects, 2, "abc"});
             r.unreadable.push_back({SlotPage::GameObjects, 2, "abc"});
             r.record.skillLevel = 3;
         },
         {}},
        {"different unreadable texts differ",
         [](SlotVersion& l, SlotVersion& r)
         {
             // An empty text and a single space are different texts, even though neither reads.
             l.unreadable.push_back({SlotPage::Header, 0, ""});
             r.unreadable.push_back({SlotPage::Header, 0, " "});
         },
         {"Campaign"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SlotVersion left;
        SlotVersion right;
        test.change(left, right);
        const Comparison comparison = compareVersions(left, right, Labels);
        EXPECT_EQ(differingLabels(comparison), test.differing);
        // The count on the comparison and the count from differingFields must both match the
        // number of labels listed.
        EXPECT_EQ(comparison.differing, test.differing.size());
        EXPECT_EQ(differingFields(left, right), test.differing.size());
    }
}

TEST(SlotVersions, AnUnreadableFieldShowsItsTextOnItsSide)
{
    SlotVersion shown;
    shown.unreadable.push_back({SlotPage::GameObjects, 2, "3x"});
    SlotVersion file;
    file.record.skillLevel = 3;
    const ComparedRow row = rowOf(compareVersions(shown, file, Labels), "skillLevel");
    EXPECT_TRUE(row.leftUnreadable);
    EXPECT_FALSE(row.rightUnreadable);
    EXPECT_EQ(row.field.left, "3x");
    EXPECT_EQ(row.field.right, "3");
}

// Each case starts the target's counters at {1, 2}, takes one field from `from`, then checks the
// target against the expected record, so no other member may change.
TEST(SlotVersions, TakeFieldCopiesOneMemberOrCounterOnly)
{
    GameSlotData from;
    from.leadingValue = -5;
    from.objectValue4 = 2.25;
    from.campaignInfos = "from";
    from.bagBonuses = {10, 11, 12, 13};
    struct Case
    {
        const char* key;
        std::vector<std::uint32_t> counters;
        std::function<void(GameSlotData& expected)> expect;
    };
    const std::vector<Case> cases = {
        {"leadingValue", {1, 2}, [](GameSlotData& e) { e.leadingValue = -5; }},
        {"objectValue4", {1, 2}, [](GameSlotData& e) { e.objectValue4 = 2.25; }},
        {"campaignInfos", {1, 2}, [](GameSlotData& e) { e.campaignInfos = "from"; }},
        {"bagBonuses[1]",
         {1, 2},
         [](GameSlotData& e) {
             e.bagBonuses = {1, 11};
         }},
        // A counter the record lacks comes with the ones before it.
        {"bagBonuses[3]",
         {1, 2},
         [](GameSlotData& e) {
             // Taking bagBonuses[3] into a two-counter record also copies counter 2 from the
             // source, giving {1, 2, 12, 13}.
             e.bagBonuses = {1, 2, 12, 13};
         }},
    };
    const SlotVersion fromVersion{from, {}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.key);
        SlotVersion to;
        to.record.bagBonuses = test.counters;
        GameSlotData expected = to.record;
        test.expect(expected);
        const ComparedRow row = rowOf(compareVersions(fromVersion, to, Labels), test.key);
        takeField(row.field, from, to.record);
        EXPECT_EQ(differingFields(SlotVersion{expected, {}}, to), 0u);
    }
    GameSlotData shorter;
    shorter.bagBonuses = {1};
    const ComparedRow missing =
        rowOf(compareVersions(fromVersion, {shorter, {}}, Labels), "bagBonuses[3]");
    // The source here holds a single counter, so it has no bagBonuses[3] to take.
    EXPECT_THROW(takeField(missing.field, shorter, from), std::invalid_argument);
}
} // namespace

namespace
{
// Marks the field as empty exactly when its text is empty.
std::optional<ShownField> typed(const std::string& text)
{
    return ShownField{text, text.empty()};
}

// The fields as shown, read field by field over the slot as applied: each case
// types some fields and names the members that change and the fields kept as
// their text.
TEST(SlotVersions, TheFieldsAsShownReadEachFieldAlone)
{
    // markedSlot gives the slot as applied. A std::nullopt field leaves its member at the applied
    // value, as the kept 12 of bagBonuses[1] shows.
    const GameSlotData applied = markedSlot();
    const struct
    {
        const char* what;
        ShownFields fields;
        std::function<void(GameSlotData&)> expected;
        std::vector<UnreadableField> unreadable;
    } cases[] = {
        {"no field: the slot as applied", {}, [](GameSlotData&) {}, {}},
        {"every page read",
         {{typed("New campaign"), typed("Score 3")},
          {typed("1"), std::nullopt, typed("2"), typed("-1"), typed("0.5")},
          {typed("21"), std::nullopt, typed("23")}},
         [](GameSlotData& slot)
         {
             slot.campaignInfos = "New campaign";
             slot.scoreAndCoinsInfos = "Score 3";
             slot.campaignType = 1;
             slot.skillLevel = 2;
             // "-1" is read by the 32-bit rule and wraps to 4294967295.
             slot.objectValue3 = 4294967295U;
             slot.objectValue4 = 0.5;
             slot.bagBonuses = {21, 12, 23};
         },
         {}},
        {"a field that does not read stays its text, its neighbours read",
         {{typed("")}, {typed("1"), typed("x12"), typed("3")}, {typed("4294967296"), typed("5")}},
         [](GameSlotData& slot)
         {
             // "x12" does not read as a number and "4294967296" is past 32 bits, so both stay as
             // text. The empty header row 0, typed with its empty mark set, is also kept as
             // unreadable text.
             slot.campaignType = 1;
             slot.skillLevel = 3;
             slot.bagBonuses.at(1) = 5;
         },
         {{SlotPage::Header, 0, ""},
          {SlotPage::GameObjects, 1, "x12"},
          {SlotPage::BagBonuses, 0, "4294967296"}}},
        // Text the conversion cannot represent: an empty text from a field
        // that is not empty. A header copies it; a number does not read.
        {"an unconvertible text",
         {{ShownField{"", false}}, {ShownField{"", false}}, {}},
         [](GameSlotData& slot) { slot.campaignInfos.clear(); },
         {{SlotPage::GameObjects, 0, ""}}},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.what);
        GameSlotData expected = applied;
        each.expected(expected);
        const SlotVersion version = versionAsShown(applied, each.fields);
        // slotDifferences returns an empty string when the records match.
        EXPECT_EQ(slotDifferences(expected, version.record), "");
        ASSERT_EQ(version.unreadable.size(), each.unreadable.size());
        for (std::size_t i = 0; i < each.unreadable.size(); ++i)
        {
            EXPECT_EQ(version.unreadable[i].page, each.unreadable[i].page);
            EXPECT_EQ(version.unreadable[i].row, each.unreadable[i].row);
            EXPECT_EQ(version.unreadable[i].text, each.unreadable[i].text);
        }
    }
}
} // namespace
