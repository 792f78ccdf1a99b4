#pragma once

#include <QColor>

// A palette of one hue and chroma at every tone (0 = black, 100 = white), tone being the CIE
// L* lightness. Colours of equal tone have equal perceived lightness whatever their hue, which is
// what makes the scheme's pairs (primary / on-primary ...) readable for any seed.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}
    static TonalPalette fromColor(const QColor& c);

    // The colour of the given tone; chroma is reduced where the sRGB gamut cannot hold it.
    QColor tone(double t) const;
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue;     // degrees, CIE LCh(ab)
    double m_chroma;  // CIE LCh(ab) chroma
};

// Perceptual coordinates of a colour: CIE L* (tone), chroma and hue in degrees.
struct Lch {
    double l;
    double c;
    double h;
};
Lch toLch(const QColor& c);

// WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// A light colour scheme derived from one seed colour, with the roles the toolkit's controls and
// the style sheet use (the Material 3 "tonal spot" recipe).
struct ColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor surfaceContainerLow, surfaceContainer, surfaceContainerHigh;
    QColor outline, outlineVariant;
    QColor inverseSurface, onInverseSurface, inversePrimary;

    static ColorScheme fromSeed(const QColor& seed);
};
