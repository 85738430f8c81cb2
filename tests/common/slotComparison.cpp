/*
 * Compares two GameSlotData records member by member and builds a gtest result that names each
 * member that differs; an empty list of differences means success.
 */
#include "slotComparison.h"

#include <cstdint>
#include <cstring>
#include <sstream>

namespace
{
// Gives the double's bit pattern, so 0.0 and -0.0 count as different, and a NaN matches only the
// same bits.
std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Needs only == on T; each mismatch appends " name differs;".
template <class T>
void compare(std::ostringstream& diff, const char* name, const T& expected, const T& actual)
{
    if (!(expected == actual))
        diff << " " << name << " differs;";
}
} // namespace

::testing::AssertionResult sameSlot(const GameSlotData& expected, const GameSlotData& actual)
{
    std::ostringstream diff;
    compare(diff, "leadingValue", expected.leadingValue, actual.leadingValue);
    compare(diff, "campaignType", expected.campaignType, actual.campaignType);
    compare(diff, "skillLevel", expected.skillLevel, actual.skillLevel);
    compare(diff, "objectValue3", expected.objectValue3, actual.objectValue3);
    // objectValue4 is compared by its bits, not with ==.
    compare(diff, "objectValue4 bits", bitsOf(expected.objectValue4), bitsOf(actual.objectValue4));
    compare(diff, "racketSize", expected.racketSize, actual.racketSize);
    compare(diff, "objectValue6", expected.objectValue6, actual.objectValue6);
    compare(diff, "objectValue7", expected.objectValue7, actual.objectValue7);
    compare(diff, "rimCount", expected.rimCount, actual.rimCount);
    compare(diff, "objectValue1", expected.objectValue1, actual.objectValue1);
    compare(diff, "bagBonuses", expected.bagBonuses, actual.bagBonuses);
    compare(diff, "campaignInfos", expected.campaignInfos, actual.campaignInfos);
    compare(diff, "scoreAndCoinsInfos", expected.scoreAndCoinsInfos, actual.scoreAndCoinsInfos);
    if (diff.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "records differ:" << diff.str();
}
