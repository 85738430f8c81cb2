/*
 * Implements the WCAG relative luminance and contrast ratio, a CIE76 colour distance through
 * L*a*b*, per-channel mixing, and a search for a tinted field background that text can still be
 * read on. markedBackground ties these together. It mixes the hue into the background at
 * decreasing shares and stops at the first result whose contrast with the text reaches
 * MinimumTextContrast.
 */
#include "fields/colourContrast.h"

#include <algorithm>
#include <cmath>

namespace
{
double linearChannel(unsigned char channel)
{
    const double value = channel / 255.0;
    // This is the sRGB decoding curve: a linear segment up to 0.04045, then a power curve. For
    // example, 128 gives 0.502 and then about 0.216.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

struct Lab
{
    double lightness;
    double a;
    double b;
};

// sRGB (D65) to CIE L*a*b*.
Lab toLab(const Rgb& colour)
{
    const double r = linearChannel(colour.red);
    const double g = linearChannel(colour.green);
    const double b = linearChannel(colour.blue);
    // Dividing X and Z by the D65 white point makes white give x = y = z = 1, and so L* = 100 and
    // a* = b* = 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // Below the CIE threshold the cube root is replaced by a straight line, which keeps near-black
    // colours from getting a steep slope.
    const auto f = [](double t)
    { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

unsigned char mixChannel(unsigned char base, unsigned char tint, double share)
{
    // The channels are promoted to int, so a tint darker than the base works: base 200, tint 100
    // and share 0.3 give 170. The clamp covers shares outside 0 to 1.
    const double value = base + (tint - base) * share;
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 255.0)));
}
} // namespace

double relativeLuminance(const Rgb& colour)
{
    return 0.2126 * linearChannel(colour.red) + 0.7152 * linearChannel(colour.green) +
           0.0722 * linearChannel(colour.blue);
}

double contrastRatio(const Rgb& a, const Rgb& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

double colourDistance(const Rgb& a, const Rgb& b)
{
    const Lab first = toLab(a);
    const Lab second = toLab(b);
    return std::hypot(first.lightness - second.lightness, first.a - second.a, first.b - second.b);
}

Rgb mixColours(const Rgb& base, const Rgb& tint, double share)
{
    return {mixChannel(base.red, tint.red, share), mixChannel(base.green, tint.green, share),
            mixChannel(base.blue, tint.blue, share)};
}

bool isDark(const Rgb& colour)
{
    // Ties count as light, since only a strictly better contrast with white makes a colour dark.
    return contrastRatio(colour, Rgb{255, 255, 255}) > contrastRatio(colour, Rgb{0, 0, 0});
}

Rgb markedBackground(const Rgb& background, const Rgb& text, const Rgb& hue, bool darkTheme)
{
    // A light field takes a pale tint; on a dark one a pale tint hardly shows.
    constexpr double LightShare = 0.3;
    constexpr double DarkShare = 0.45;
    constexpr double Step = 0.05;
    // Starting from the weakest mix means a mark is returned even when no share passes.
    Rgb best = mixColours(background, hue, Step);
    // The shares tried are 0.3, 0.25 and so on down to 0.05 (from 0.45 in a dark theme). Testing
    // against half a step keeps 0.05 in the loop despite floating-point drift.
    for (double share = darkTheme ? DarkShare : LightShare; share > Step / 2; share -= Step)
    {
        const Rgb marked = mixColours(background, hue, share);
        if (contrastRatio(text, marked) >= MinimumTextContrast)
        {
            return marked;
        }
        // Among shares that fail, the most readable one is kept.
        if (contrastRatio(text, marked) > contrastRatio(text, best))
        {
            best = marked;
        }
    }
    // A theme whose own text and background are too close: the mark that hurts
    // reading least, rather than none.
    return best;
}
