#pragma once

// Colour arithmetic for marking fields in whatever theme the desktop uses,
// after the accessibility guidelines' (WCAG 2) definitions.

struct Rgb
{
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

inline bool operator==(const Rgb& a, const Rgb& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Relative luminance of an sRGB colour: 0 for black, 1 for white.
double relativeLuminance(const Rgb& colour);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter one: from 1 (same luminance)
// to 21 (black on white). Text wants at least MinimumTextContrast.
double contrastRatio(const Rgb& a, const Rgb& b);
constexpr double MinimumTextContrast = 4.5;

// How far apart two colours look (CIE76 distance in L*a*b*); about 2.3 is the
// smallest difference the eye notices, and above 20 the colours read as different.
double colourDistance(const Rgb& a, const Rgb& b);

// `base` moved towards `tint` by `share` (0 keeps `base`, 1 gives `tint`).
Rgb mixColours(const Rgb& base, const Rgb& tint, double share);

// The field background `background` tinted with `hue`, strongly enough to
// stand out (more in a dark theme, where a tint shows less), and never so
// strongly that `text` on it falls below MinimumTextContrast.
Rgb markedBackground(const Rgb& background, const Rgb& text, const Rgb& hue, bool darkTheme);

// A colour is dark when white text reads better on it than black.
bool isDark(const Rgb& colour);

// The hues of the marks.
constexpr Rgb ErrorHue{220, 38, 38};
constexpr Rgb WarningHue{234, 160, 8};
