/*
 * Checks compareSlots and sideBySide on pairs of slot records that start out equal and are changed
 * by one case each. compareSlots must give exactly the differing fields in file order, each with
 * its page, row and both shown texts, and must give the same keys with the sides swapped.
 * sideBySide must list every field once and mark as differing exactly the fields compareSlots
 * found.
 */
#include "fields/slotDifferences.h"

#include "gameSave/slotFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Sets the quiet-NaN bits and ORs in the payload, so different payloads give NaNs that all show as
// "nan" but differ in their bits.
double nanWithPayload(std::uint64_t payload)
{
    return slotFormat::doubleFromBits(0x7FF8000000000000ull | payload);
}

struct Expected
{
    std::string key;
    SlotPage page;
    std::size_t row;
    std::string left;
    std::string right;
};

// change edits the two records from their common start; expected lists the differences in the
// order compareSlots must report them.
struct Case
{
    const char* name;
    std::function<void(GameSlotData& left, GameSlotData& right)> change;
    std::vector<Expected> expected;
};

// Each case changes one or both records and lists exactly the differences
// expected, in file order, with their page, row and shown values.
TEST(SlotDifferences, ListsExactlyTheDifferingFieldsWithTheirRowsAndShownValues)
{
    const std::vector<Case> cases = {
        {"equal records", [](GameSlotData&, GameSlotData&) {}, {}},
        {"same NaN",
         [](GameSlotData& l, GameSlotData& r)
         { l.objectValue4 = r.objectValue4 = nanWithPayload(5); },
         {}},
        {"one game value shown signed",
         [](GameSlotData&, GameSlotData& r) { r.skillLevel = 4294967295u; },
         {{"skillLevel", SlotPage::GameObjects, 2, "1", "-1"}}},
        {"NaN payloads",
         [](GameSlotData& l, GameSlotData& r)
         {
             // Both sides show "nan", yet the field differs: the comparison goes by bits, not by
             // shown text, and in the same way 0.0 and -0.0 differ.
             l.objectValue4 = nanWithPayload(1);
             r.objectValue4 = nanWithPayload(2);
         },
         {{"objectValue4", SlotPage::GameObjects, 4, "nan", "nan"}}},
        {"sign of zero",
         [](GameSlotData& l, GameSlotData& r)
         {
             l.objectValue4 = 0.0;
             r.objectValue4 = -0.0;
         },
         {{"objectValue4", SlotPage::GameObjects, 4, "0.000000", "-0.000000"}}},
        {"no page for the leading value",
         [](GameSlotData& l, GameSlotData&) { l.leadingValue = -7; },
         {{"leadingValue", SlotPage::None, 0, "-7", "0"}}},
        {"header string and 64-bit value in file order",
         [](GameSlotData& l, GameSlotData& r)
         {
             l.scoreAndCoinsInfos = "a";
             r.scoreAndCoinsInfos = "b\xff";
             r.objectValue1 = 18446744073709551615ull;
         },
         {{"objectValue1", SlotPage::GameObjects, 1, "0", "18446744073709551615"},
          {"scoreAndCoinsInfos", SlotPage::Header, 1, "a", "b\xff"}}},
        {"counters: changed, labelled extra, unlabelled extra",
         [](GameSlotData& l, GameSlotData& r)
         {
             // Index 5 exists only on the right but still has a page row, so the left side shows
             // "(absent)". Index 6 has no row on any page, so it is reported with SlotPage::None
             // and row 0.
             l.bagBonuses = {1, 2, 3, 4, 5};
             r.bagBonuses = {1, 9, 3, 4, 5, 4294967295u, 8};
         },
         {{"bagBonuses[1]", SlotPage::BagBonuses, 1, "2", "9"},
          {"bagBonuses[5]", SlotPage::BagBonuses, 5, "(absent)", "-1"},
          {"bagBonuses[6]", SlotPage::None, 0, "(absent)", "8"}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        GameSlotData left;
        GameSlotData right;
        // Gives both records the same known values for the members whose shown texts the
        // expectations spell out, such as the "0" of an unchanged leadingValue and the "1" of an
        // unchanged skillLevel.
        left.skillLevel = right.skillLevel = 1;
        left.objectValue1 = right.objectValue1 = 0;
        left.leadingValue = right.leadingValue = 0;
        left.objectValue4 = right.objectValue4 = 1.5;
        test.change(left, right);
        const std::vector<FieldDifference> found = compareSlots(left, right);
        ASSERT_EQ(found.size(), test.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i)
        {
            EXPECT_EQ(found[i].key, test.expected[i].key);
            EXPECT_EQ(found[i].page, test.expected[i].page) << found[i].key;
            EXPECT_EQ(found[i].row, test.expected[i].row) << found[i].key;
            EXPECT_EQ(found[i].left, test.expected[i].left) << found[i].key;
            EXPECT_EQ(found[i].right, test.expected[i].right) << found[i].key;
            // A side counts as present exactly when its text is not AbsentValue.
            EXPECT_EQ(found[i].leftPresent, found[i].left != AbsentValue);
            EXPECT_EQ(found[i].rightPresent, found[i].right != AbsentValue);
        }
        // The comparison is symmetric: the same fields, the sides swapped.
        const std::vector<FieldDifference> swapped = compareSlots(right, left);
        ASSERT_EQ(swapped.size(), found.size());
        for (std::size_t i = 0; i < found.size(); ++i)
        {
            EXPECT_EQ(swapped[i].key, found[i].key);
            EXPECT_EQ(swapped[i].left, found[i].right);
        }
        // Side by side: every field once, the differing ones exactly those above.
        const std::vector<FieldDifference> all = sideBySide(left, right);
        // sideBySide lists twelve fixed fields plus one per counter of the longer bagBonuses, so
        // the counters case, with 5 and 7 counters, gives 19 rows.
        const std::size_t counters = std::max(left.bagBonuses.size(), right.bagBonuses.size());
        EXPECT_EQ(all.size(), 12 + counters);
        std::vector<FieldDifference> differing;
        for (const FieldDifference& field : all)
        {
            if (field.differs)
            {
                differing.push_back(field);
            }
            else
            {
                EXPECT_EQ(field.left, field.right) << field.key;
            }
        }
        ASSERT_EQ(differing.size(), found.size());
        for (std::size_t i = 0; i < found.size(); ++i)
        {
            EXPECT_EQ(differing[i].key, found[i].key);
            EXPECT_EQ(differing[i].right, found[i].right);
        }
    }
}
} // namespace
