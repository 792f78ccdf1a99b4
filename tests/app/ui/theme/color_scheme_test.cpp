/*
 * Checks the colour arithmetic behind the theme: a palette derives shades of given lightness from
 * one colour, and a scheme built from a seed pairs backgrounds with foregrounds. Most results are
 * converted back with toLch() and compared within tolerances. The seeds range from fully saturated
 * blue to a grey without any hue.
 */
#include "app/ui/theme/color_scheme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double hueDistance(double a, double b) {
    // Hues are angles on a circle, so the shorter way round counts: 359 and 2 differ by 357, which
    // gives min(357, 3) = 3. The result lies between 0 and 180.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(TonalPaletteTest, TonesHaveTheirLightnessAndStayInGamut) {
    // A saturated blue cannot keep its chroma at most tones: the palette must give up chroma,
    // never lightness.
    for (const QColor seed : {QColor(0x6A, 0x9B, 0x5C), QColor(0, 0, 255), QColor(0xFF, 0xD6, 0x00)}) {
        const TonalPalette palette = TonalPalette::fromColor(seed);
        // Starts below the scale so that tone 0, with a lightness of about 0, passes the
        // strictly-greater check.
        double previous = -1.0;
        for (int tone : {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 99, 100}) {
            const Lch lch = toLch(palette.tone(tone));
            EXPECT_NEAR(lch.l, tone, 0.8) << seed.name().toStdString() << " tone " << tone;
            // The tolerance alone would accept neighbours in the wrong order: 99.7 for tone 99 and
            // 99.3 for tone 100 are both within 0.8.
            EXPECT_GT(lch.l, previous);
            previous = lch.l;
        }
    }
    EXPECT_EQ(TonalPalette(120, 40).tone(0), QColor(Qt::black));
    EXPECT_EQ(TonalPalette(120, 40).tone(100), QColor(Qt::white));
}

TEST(TonalPaletteTest, KeepsTheHueOfItsColour) {
    const QColor seed(0x6A, 0x9B, 0x5C);
    const TonalPalette palette = TonalPalette::fromColor(seed);
    // Very dark and very light tones are left out: little chroma remains there, and the hue
    // computed from it is unstable.
    for (int tone : {30, 40, 50, 60, 80}) EXPECT_LT(hueDistance(toLch(palette.tone(tone)).h, toLch(seed).h), 3.0);
}

struct RolePair {
    const char* name;
    // Pointers to members let one table serve the schemes of all seeds; scheme.*(p.background)
    // reads the colour from the scheme at hand.
    QColor ColorScheme::*background;
    QColor ColorScheme::*foreground;
    double expectedBackgroundTone;
    double minimumContrast;
};

TEST(ColorSchemeTest, RolePairsHaveTheirTonesAndReadableContrast) {
    const RolePair pairs[] = {
        {"primary", &ColorScheme::primary, &ColorScheme::onPrimary, 40, 4.5},
        {"primaryContainer", &ColorScheme::primaryContainer, &ColorScheme::onPrimaryContainer, 90, 7.0},
        {"secondaryContainer", &ColorScheme::secondaryContainer, &ColorScheme::onSecondaryContainer, 90, 7.0},
        {"error", &ColorScheme::error, &ColorScheme::onError, 40, 4.5},
        {"errorContainer", &ColorScheme::errorContainer, &ColorScheme::onErrorContainer, 90, 7.0},
        {"surface", &ColorScheme::surface, &ColorScheme::onSurface, 98, 10.0},
        {"surfaceVariant", &ColorScheme::surfaceVariant, &ColorScheme::onSurfaceVariant, 90, 4.5},
        {"inverseSurface", &ColorScheme::inverseSurface, &ColorScheme::onInverseSurface, 20, 7.0},
    };
    for (const QColor seed : {QColor(0x6A, 0x9B, 0x5C), QColor(0, 0, 255), QColor(0x88, 0x88, 0x88)}) {
        const ColorScheme scheme = ColorScheme::fromSeed(seed);
        for (const RolePair& p : pairs) {
            SCOPED_TRACE(std::string(p.name) + " for seed " + seed.name().toStdString());
            // For "primary", the background's lightness must lie between 39.2 and 40.8 for each
            // seed, and onPrimary must reach a ratio of 4.5 against it.
            EXPECT_NEAR(toLch(scheme.*(p.background)).l, p.expectedBackgroundTone, 0.8);
            EXPECT_GE(contrastRatio(scheme.*(p.background), scheme.*(p.foreground)), p.minimumContrast);
        }
    }
}

TEST(ColorSchemeTest, PrimaryFollowsTheSeedAndErrorIsRed) {
    const QColor seed(0x6A, 0x9B, 0x5C);
    const ColorScheme scheme = ColorScheme::fromSeed(seed);
    EXPECT_LT(hueDistance(toLch(scheme.primary).h, toLch(seed).h), 3.0);
    EXPECT_LT(hueDistance(toLch(scheme.primaryContainer).h, toLch(seed).h), 5.0);
    // Neutrals are only tinted by the seed.
    EXPECT_LT(toLch(scheme.surface).c, 6.0);
    EXPECT_LT(toLch(scheme.outline).c, 10.0);
    EXPECT_GT(scheme.error.red(), 2 * scheme.error.green());
}

}  // namespace
