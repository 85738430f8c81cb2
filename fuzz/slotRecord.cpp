/*
 * markedSlot fills every member with a value a read would be unlikely to produce, so a caller can
 * tell whether a failed read wrote into the record. sameSlot compares two records member by
 * member.
 */
#include "slotRecord.h"

#include "gameSave/slotFormat.h"

GameSlotData markedSlot()
{
    GameSlotData slot;
    slot.leadingValue = -123;
    slot.campaignType = 77;
    slot.skillLevel = 88;
    slot.objectValue3 = 99;
    // -0.0 equals 0.0 under ==, but sameSlot compares bit patterns, so a read that stored +0.0
    // here is still noticed.
    slot.objectValue4 = -0.0;
    slot.racketSize = 11;
    slot.objectValue6 = 12;
    slot.objectValue7 = 13;
    slot.rimCount = -14;
    slot.objectValue1 = 15;
    slot.bagBonuses.assign(3, 16);
    slot.campaignInfos = "marked campaign";
    slot.scoreAndCoinsInfos = "marked score";
    return slot;
}

bool sameSlot(const GameSlotData& a, const GameSlotData& b)
{
    return a.leadingValue == b.leadingValue && a.campaignType == b.campaignType &&
           a.skillLevel == b.skillLevel && a.objectValue3 == b.objectValue3 &&
           slotFormat::toBits(a.objectValue4) == slotFormat::toBits(b.objectValue4) &&
           a.racketSize == b.racketSize && a.objectValue6 == b.objectValue6 &&
           a.objectValue7 == b.objectValue7 && a.rimCount == b.rimCount &&
           a.objectValue1 == b.objectValue1 && a.bagBonuses == b.bagBonuses &&
           a.campaignInfos == b.campaignInfos && a.scoreAndCoinsInfos == b.scoreAndCoinsInfos;
}
