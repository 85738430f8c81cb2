/*
 * Tests the colour helpers behind field marks. Luminance, contrast, distance and mixing are
 * checked against fixed figures. For each sample theme, error and warning backgrounds must keep
 * the text readable and stand apart from the background and from each other, and a poor theme
 * still gets a mark.
 */
#include "fields/colourContrast.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};

TEST(ColourContrast, FollowsTheGuidelinesFigures)
{
    EXPECT_DOUBLE_EQ(relativeLuminance(Black), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(White), 1.0);
    // The ratio is 1 for equal colours and at most 21, reached by black against white in either
    // order.
    EXPECT_DOUBLE_EQ(contrastRatio(Black, White), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(White, Black), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(White, White), 1.0);
    // #767676 is the lightest grey that passes on white, #777777 the first that fails.
    EXPECT_GE(contrastRatio(Rgb{0x76, 0x76, 0x76}, White), MinimumTextContrast);
    EXPECT_LT(contrastRatio(Rgb{0x77, 0x77, 0x77}, White), MinimumTextContrast);
    EXPECT_NEAR(colourDistance(Black, White), 100.0, 0.01);
    EXPECT_NEAR(colourDistance(ErrorHue, ErrorHue), 0.0, 1e-9);
    EXPECT_TRUE(isDark(Rgb{45, 45, 45}));
    EXPECT_FALSE(isDark(White));
}

TEST(ColourContrast, MixMovesFromBaseToTint)
{
    EXPECT_EQ(mixColours(White, Black, 0.0), White);
    EXPECT_EQ(mixColours(White, Black, 1.0), Black);
    // Each channel moves the given share of the way: 200 toward 100 by half is 150, and 0 toward
    // 50 is 25.
    EXPECT_EQ(mixColours(Rgb{200, 100, 0}, Rgb{100, 200, 50}, 0.5), (Rgb{150, 150, 25}));
}

// Field background and text of light, dark and high-contrast themes.
struct Theme
{
    std::string name;
    Rgb background;
    Rgb text;
};

// The themes run from plain light and dark to pure black and to yellow on black, so marks are
// checked at both ends of lightness.
const Theme Themes[] = {
    {"light", White, Black},
    {"light grey", Rgb{246, 245, 244}, Rgb{46, 52, 54}},
    {"dark", Rgb{45, 45, 45}, Rgb{238, 238, 236}},
    {"black", Black, White},
    {"high contrast dark", Black, Rgb{255, 255, 0}},
};

TEST(ColourContrast, MarksStandOutAndKeepTheTextReadable)
{
    for (const Theme& theme : Themes)
    {
        for (const Rgb& hue : {ErrorHue, WarningHue})
        {
            SCOPED_TRACE(theme.name + (hue == ErrorHue ? " error" : " warning"));
            const Rgb marked =
                markedBackground(theme.background, theme.text, hue, isDark(theme.background));
            EXPECT_GE(contrastRatio(theme.text, marked), MinimumTextContrast);
            // Standing out means a distance of 20, on the scale where black and white are 100
            // apart.
            EXPECT_GE(colourDistance(marked, theme.background), 20.0);
        }
        // Error and warning must not look alike either.
        EXPECT_GE(colourDistance(markedBackground(theme.background, theme.text, ErrorHue,
                                                  isDark(theme.background)),
                                 markedBackground(theme.background, theme.text, WarningHue,
                                                  isDark(theme.background))),
                  15.0)
            << theme.name;
    }
}

TEST(ColourContrast, APoorThemeStillGetsAMark)
{
    // Text and background already below the minimum: the mark must not vanish.
    const Rgb background{120, 120, 120};
    const Rgb text{160, 160, 160};
    // Grey 160 on grey 120 already falls short of the minimum. The mark must still differ from the
    // background and must contrast at least as well as a plain 30% mix toward the error hue.
    const Rgb marked = markedBackground(background, text, ErrorHue, false);
    EXPECT_FALSE(marked == background);
    EXPECT_GE(contrastRatio(text, marked),
              contrastRatio(text, mixColours(background, ErrorHue, 0.3)));
}
} // namespace
