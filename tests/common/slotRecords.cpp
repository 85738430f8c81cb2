/*
 * Builds a record with every member set, and lists by name the members in which two records
 * differ. The list is the text sameSlot reports.
 */
#include "slotRecords.h"

#include "gameSave/slotFormat.h"

#include <sstream>

namespace
{
template <class T>
void compare(std::ostringstream& diff, const char* name, const T& expected, const T& actual)
{
    if (!(expected == actual))
    {
        diff << " " << name << " differs;";
    }
}
} // namespace

// Each member gets a value different from the others, including a negative double, a negative
// count and a large 64-bit number, so a member that is lost, swapped or truncated in a round trip
// shows up.
GameSlotData markedSlot()
{
    GameSlotData slot;
    slot.leadingValue = 77;
    slot.campaignType = 9;
    slot.skillLevel = 8;
    slot.objectValue3 = 7;
    slot.objectValue4 = -6.5;
    slot.racketSize = 5;
    slot.objectValue6 = 4;
    slot.objectValue7 = 3;
    slot.rimCount = -2;
    slot.objectValue1 = 123456789012345ull;
    slot.bagBonuses = {11, 12, 13};
    slot.campaignInfos = "marked campaign";
    slot.scoreAndCoinsInfos = "marked score";
    return slot;
}

std::string slotDifferences(const GameSlotData& expected, const GameSlotData& actual)
{
    using slotFormat::toBits;
    std::ostringstream diff;
    compare(diff, "leadingValue", expected.leadingValue, actual.leadingValue);
    compare(diff, "campaignType", expected.campaignType, actual.campaignType);
    compare(diff, "skillLevel", expected.skillLevel, actual.skillLevel);
    compare(diff, "objectValue3", expected.objectValue3, actual.objectValue3);
    // toBits compares the double's bits, so a change of sign on zero or of NaN payload counts as a
    // difference.
    compare(diff, "objectValue4 bits", toBits(expected.objectValue4), toBits(actual.objectValue4));
    compare(diff, "racketSize", expected.racketSize, actual.racketSize);
    compare(diff, "objectValue6", expected.objectValue6, actual.objectValue6);
    compare(diff, "objectValue7", expected.objectValue7, actual.objectValue7);
    compare(diff, "rimCount", expected.rimCount, actual.rimCount);
    compare(diff, "objectValue1", expected.objectValue1, actual.objectValue1);
    compare(diff, "bagBonuses", expected.bagBonuses, actual.bagBonuses);
    compare(diff, "campaignInfos", expected.campaignInfos, actual.campaignInfos);
    compare(diff, "scoreAndCoinsInfos", expected.scoreAndCoinsInfos, actual.scoreAndCoinsInfos);
    // Equal records give "".
    return diff.str();
}
