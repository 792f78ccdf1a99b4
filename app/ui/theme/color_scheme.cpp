/*
 * Converts colours between sRGB and CIE L*C*h and derives a full scheme from one seed. toLch()
 * goes through linear RGB, XYZ and L*a*b*; lchToLinearRgb() walks the same path back and may leave
 * the 0 to 1 range, which TonalPalette::tone() settles by lowering the chroma.
 * ColorScheme::fromSeed() takes hue and chroma from the seed, builds six palettes and reads each
 * role at a fixed tone.
 */
#include "app/ui/theme/color_scheme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using Vec3 = std::array<double, 3>;

// sRGB (D65) <-> CIE XYZ <-> CIE L*a*b*.
constexpr Vec3 kWhite{0.95047, 1.0, 1.08883};
// Where the cube root gives way to a straight line. The two branches of labF meet there: at t =
// kDelta^3 both give 6/29, the line as 2/29 + 4/29.
constexpr double kDelta = 6.0 / 29.0;

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toGamma(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }
double labF(double t) { return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0; }
double labFInv(double t) { return t > kDelta ? t * t * t : 3 * kDelta * kDelta * (t - 4.0 / 29.0); }

Vec3 linearRgb(const QColor& c) {
    const QColor rgb = c.toRgb();
    return {toLinear(rgb.redF()), toLinear(rgb.greenF()), toLinear(rgb.blueF())};
}

double relativeLuminance(const QColor& c) {
    const Vec3 l = linearRgb(c);
    return 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
}

// Linear sRGB of an L*C*h colour; components outside 0..1 mean "outside the gamut".
Vec3 lchToLinearRgb(double l, double c, double hDegrees) {
    const double h = hDegrees * std::numbers::pi / 180.0;
    const double fy = (l + 16.0) / 116.0;
    const double fx = fy + c * std::cos(h) / 500.0;
    const double fz = fy - c * std::sin(h) / 200.0;
    const double x = kWhite[0] * labFInv(fx), y = kWhite[1] * labFInv(fy), z = kWhite[2] * labFInv(fz);
    return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
            -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
            0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

bool inGamut(const Vec3& rgb) {
    // Lets rounding in the matrix coefficients pass; fromLinear() clamps what is left over.
    constexpr double eps = 1e-4;
    return std::all_of(rgb.begin(), rgb.end(), [](double v) { return v >= -eps && v <= 1.0 + eps; });
}

// Rounded to 8-bit channels: the colours end up in style sheets and pixels anyway.
QColor fromLinear(const Vec3& rgb) {
    auto channel = [](double v) { return static_cast<int>(std::lround(255.0 * toGamma(std::clamp(v, 0.0, 1.0)))); };
    return QColor(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

}  // namespace

Lch toLch(const QColor& color) {
    const Vec3 lin = linearRgb(color);
    const double x = 0.4124564 * lin[0] + 0.3575761 * lin[1] + 0.1804375 * lin[2];
    const double y = 0.2126729 * lin[0] + 0.7151522 * lin[1] + 0.0721750 * lin[2];
    const double z = 0.0193339 * lin[0] + 0.1191920 * lin[1] + 0.9503041 * lin[2];
    const double fx = labF(x / kWhite[0]), fy = labF(y / kWhite[1]), fz = labF(z / kWhite[2]);
    const double a = 500.0 * (fx - fy), b = 200.0 * (fy - fz);
    double h = std::atan2(b, a) * 180.0 / std::numbers::pi;
    // atan2 gives -180 to 180 degrees; -30 becomes 330.
    if (h < 0) h += 360.0;
    return {116.0 * fy - 16.0, std::hypot(a, b), h};
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a) + 0.05, lb = relativeLuminance(b) + 0.05;
    // The 0.05 keeps the divisor above zero: white on black is 1.05 / 0.05 = 21. Swapping the
    // arguments changes nothing.
    return std::max(la, lb) / std::min(la, lb);
}

TonalPalette TonalPalette::fromColor(const QColor& c) {
    const Lch lch = toLch(c);
    return {lch.h, lch.c};
}

QColor TonalPalette::tone(double t) const {
    t = std::clamp(t, 0.0, 100.0);
    Vec3 rgb = lchToLinearRgb(t, m_chroma, m_hue);
    if (inGamut(rgb)) return fromLinear(rgb);
    // Keep the tone and the hue, give up chroma: the largest chroma that still fits.
    double lo = 0.0, hi = m_chroma;
    // A bisection with lo inside the gamut and hi outside; chroma 0 is a grey, which fits at any
    // tone. 24 halvings shrink a range of 48 to about 0.000003. The result uses lo, as hi may
    // still lie outside.
    for (int i = 0; i < 24; ++i) {
        const double mid = (lo + hi) / 2.0;
        (inGamut(lchToLinearRgb(t, mid, m_hue)) ? lo : hi) = mid;
    }
    return fromLinear(lchToLinearRgb(t, lo, m_hue));
}

ColorScheme ColorScheme::fromSeed(const QColor& seed) {
    const Lch s = toLch(seed);
    // Chromas of the "tonal spot" recipe: a lively primary, calm secondary and neutrals, a
    // tertiary a sixth of the colour wheel away.
    const TonalPalette p(s.h, std::max(s.c, 40.0));
    const TonalPalette sec(s.h, 16.0);
    // fmod keeps the hue below 360: 320 + 60 becomes 20.
    const TonalPalette ter(std::fmod(s.h + 60.0, 360.0), 24.0);
    const TonalPalette n(s.h, 4.0);
    const TonalPalette nv(s.h, 8.0);
    // Fixed rather than taken from the seed, so the error colours are the same under any seed.
    const TonalPalette e = TonalPalette::fromColor(QColor(0xB3, 0x26, 0x1E));

    ColorScheme c;
    // Tone 40 has a luminance of (56 / 116)^3, about 0.1125, so tone 100 on it reaches a contrast
    // of about 1.05 / 0.1625 = 6.5.
    c.primary = p.tone(40), c.onPrimary = p.tone(100);
    c.primaryContainer = p.tone(90), c.onPrimaryContainer = p.tone(10);
    c.secondary = sec.tone(40), c.onSecondary = sec.tone(100);
    c.secondaryContainer = sec.tone(90), c.onSecondaryContainer = sec.tone(10);
    c.tertiary = ter.tone(40), c.onTertiary = ter.tone(100);
    c.tertiaryContainer = ter.tone(90), c.onTertiaryContainer = ter.tone(10);
    c.error = e.tone(40), c.onError = e.tone(100);
    c.errorContainer = e.tone(90), c.onErrorContainer = e.tone(10);
    c.surface = n.tone(98), c.onSurface = n.tone(10);
    c.surfaceVariant = nv.tone(90), c.onSurfaceVariant = nv.tone(30);
    c.surfaceContainerLow = n.tone(96), c.surfaceContainer = n.tone(94), c.surfaceContainerHigh = n.tone(92);
    c.outline = nv.tone(50), c.outlineVariant = nv.tone(80);
    c.inverseSurface = n.tone(20), c.onInverseSurface = n.tone(95), c.inversePrimary = p.tone(80);
    return c;
}
