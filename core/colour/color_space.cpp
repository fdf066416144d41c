// Conversions of the colour-space record: each step stores the values of the pure conversions
// (core/colour/ycbcr.h, lab.h) in the record's fields, so the record and channelsOf agree bit
// for bit.
//
// Each conversion writes only the fields named for its step; the fields of the model not
// converted keep their last values.
#include "core/colour/color_space.h"

#include "core/colour/lab.h"
#include "core/colour/xyz.h"
#include "core/colour/ycbcr.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace hueloupe {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadPerDeg = kPi / 180.0;

// sRGB decoding of one component to linear light in percent (0..100 for 0..255).
double linearPercent(int c) {
    double v = c / 255.0;
    if (v > 0.04045) {
        v = std::pow((v + 0.055) / 1.055, 2.4);
    } else {
        v = v / 12.92;
    }
    return 100.0 * v;
}

// The same decoding for every 8-bit value, computed once with the very same function, so a
// table look-up gives bit-identical results to the formula.
const std::array<double, 256>& linearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int c = 0; c < 256; ++c) {
            t[static_cast<std::size_t>(c)] = linearPercent(c);
        }
        return t;
    }();
    return table;
}

double linearComponent(int c) {
    if (c >= 0 && c <= 255) {
        return linearTable()[static_cast<std::size_t>(c)];
    }
    return linearPercent(c);  // inputs above 255 are not clamped
}

// Rec. 709 luma (percent) and colour differences (8-bit levels).
void ycbcrFromComponents(ColourReading& cs, double r, double g, double b) {
    const Ycbcr v = ycbcrOfLevels(r, g, b);
    cs.rec709Y = v.y;
    cs.rec709Cb = v.cb;
    cs.rec709Cr = v.cr;
    cs.channelLightness = cs.rec709Y;
    cs.channelChromaX = cs.rec709Cb;
    cs.channelChromaY = cs.rec709Cr;
}

void rgbToYcbcrValues(ColourReading& cs) {
    ycbcrFromComponents(cs, cs.red, cs.green, cs.blue);
}

// Chroma and hue of (Cb, Cr).
void ycbcrToYchValues(ColourReading& cs) {
    const YcbcrPolar p = polarOf(Ycbcr{cs.rec709Y, cs.rec709Cb, cs.rec709Cr});
    cs.rec709Hue = p.hue;
    cs.rec709Chroma = p.chroma;
    cs.rec709ChromaRelative = p.chromaRelative;
    cs.luminance = cs.rec709Y;
    cs.saturation = cs.rec709ChromaRelative;
    cs.hue = cs.rec709Hue;
    cs.channelChroma = 255.0 * cs.rec709Chroma;
    cs.channelChromaRelative = cs.rec709ChromaRelative;
    cs.channelHue = cs.rec709Hue;
}

// sRGB to XYZ (Y = 100 for white), components as they are (the RGB conversions clamp first).
Xyz xyzOfComponents(int red, int green, int blue) {
    const double r = linearComponent(red);
    const double g = linearComponent(green);
    const double b = linearComponent(blue);
    return {0.4124564 * r + 0.3575761 * g + 0.1804375 * b,
            0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
            0.0193339 * r + 0.1191920 * g + 0.9503041 * b};
}

void rgbToXyzValues(ColourReading& cs) {
    const Xyz c = xyzOfComponents(cs.red, cs.green, cs.blue);
    cs.cieX = c.x;
    cs.cieY = c.y;
    cs.cieZ = c.z;
}

// The inverse of the sRGB-to-XYZ matrix above, so that a colour taken there and back is the
// same colour.
using Matrix3 = std::array<std::array<double, 3>, 3>;

const Matrix3& xyzToLinearSrgb() {
    static const Matrix3 inverse = [] {
        const Matrix3 m{{{0.4124564, 0.3575761, 0.1804375},
                         {0.2126729, 0.7151522, 0.0721750},
                         {0.0193339, 0.1191920, 0.9503041}}};
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        Matrix3 inv{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // The cofactor of (j, i), from the cyclic rows and columns.
                const int r1 = (j + 1) % 3;
                const int r2 = (j + 2) % 3;
                const int c1 = (i + 1) % 3;
                const int c2 = (i + 2) % 3;
                inv[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                    (m[static_cast<std::size_t>(r1)][static_cast<std::size_t>(c1)] *
                         m[static_cast<std::size_t>(r2)][static_cast<std::size_t>(c2)] -
                     m[static_cast<std::size_t>(r1)][static_cast<std::size_t>(c2)] *
                         m[static_cast<std::size_t>(r2)][static_cast<std::size_t>(c1)]) /
                    det;
            }
        }
        return inv;
    }();
    return inverse;
}

// sRGB companding of a linear value v >= 0 (IEC 61966-2-1), 0..1 for black to white.
double srgbEncode(double v) {
    return v > 0.0031308 ? 1.055 * std::pow(v, 1.0 / 2.4) - 0.055 : 12.92 * v;
}

// The companding in 8-bit levels without a power per value: above the knee, v in [2^-9, 2^3)
// (far beyond any monitor's gamut) is cut into 64 segments per octave, and on each a parabola
// through the power branch at the segment's ends and middle stands for the curve. A double's
// exponent and leading mantissa bits name the segment and the rest is the position in it, so a
// value costs a few integer operations and one multiply-add pair; no square root, no division.
// Within 6e-6 of a level of the formula (the display-profile test bounds it); below the knee
// the linear branch and from 2^3 on the formula itself.
constexpr int kSegmentBits = 6;
constexpr int kLowestOctave = -9;  // 2^-9 = 0.00195 lies below the knee 0.0031308
constexpr int kOctaves = 12;
constexpr double kTableEnd = 8.0;  // 2^(kLowestOctave + kOctaves)

struct Parabola {
    double c0, c1, c2;  // level = c0 + f (c1 + f c2), f in [0, 1) across the segment
};
using EncodeSegments = std::array<Parabola, std::size_t{kOctaves} << kSegmentBits>;

double powerBranchLevel(double v) {
    return 255.0 * (1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}

const EncodeSegments& encodeSegments() {
    static const EncodeSegments segments = [] {
        EncodeSegments t{};
        constexpr int perOctave = 1 << kSegmentBits;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const int octave = kLowestOctave + static_cast<int>(i) / perOctave;
            const double step = static_cast<double>(static_cast<int>(i) % perOctave);
            const double a = std::ldexp(1.0 + step / perOctave, octave);
            const double b = std::ldexp(1.0 + (step + 1.0) / perOctave, octave);
            const double ya = powerBranchLevel(a);
            const double ym = powerBranchLevel(0.5 * (a + b));
            const double yb = powerBranchLevel(b);
            // The parabola through (0, ya), (1/2, ym), (1, yb).
            t[i] = {ya, 4.0 * ym - 3.0 * ya - yb, 2.0 * ya - 4.0 * ym + 2.0 * yb};
        }
        return t;
    }();
    return segments;
}

// Beyond the parabolas (colours far outside any monitor's gamut): the formula, kept out of the
// hot path.
[[gnu::noinline]] double farLevel(double v) {
    return 255.0 * srgbEncode(v);
}

// sRGB level of a linear value (1 for the white), mirrored for negative values. The caller
// passes the segments, so converting a colour asks for the table once.
inline double levelOf(const EncodeSegments& segments, double linear) {
    const double v = std::fabs(linear);
    double level = 0;
    if (v <= 0.0031308) {
        level = 255.0 * 12.92 * v;
    } else if (v < kTableEnd) {
        constexpr int fractionBits = 52 - kSegmentBits;
        constexpr double unit = 1.0 / static_cast<double>(std::uint64_t{1} << fractionBits);
        const auto bits = std::bit_cast<std::uint64_t>(v);
        const std::uint64_t segment =
            (bits >> fractionBits) - (std::uint64_t{1023 + kLowestOctave} << kSegmentBits);
        const double f =
            static_cast<double>(bits & ((std::uint64_t{1} << fractionBits) - 1)) * unit;
        const Parabola& p = segments[static_cast<std::size_t>(segment)];
        level = p.c0 + f * (p.c1 + f * p.c2);
    } else {
        level = farLevel(v);  // also NaN
    }
    return linear < 0 ? -level : level;
}

// XYZ to L*a*b* against the D65 white.
void xyzToLabValues(ColourReading& cs) {
    const Lab v = labOfXyz(Xyz{cs.cieX, cs.cieY, cs.cieZ});
    cs.labL = v.l;
    cs.labA = v.a;
    cs.labB = v.b;
    cs.channelLightness = cs.labL;
    cs.channelChromaX = cs.labA;
    cs.channelChromaY = cs.labB;
}

// Chroma, hue and saturation of (a*, b*).
void labToLchValues(ColourReading& cs) {
    const LabPolar p = polarOf(Lab{cs.labL, cs.labA, cs.labB});
    cs.labHue = p.hue;
    cs.labChroma = p.chroma;
    cs.labChromaRelative = p.chromaRelative;
    cs.labSaturation = p.saturation;
    cs.labSaturationRelative = cs.labSaturation;
    const SaturationVector v = saturationVectorOf(p);
    cs.labSaturationA = v.a;
    cs.labSaturationB = v.b;
    cs.luminance = cs.labL;
    cs.saturation = cs.labChroma;
    cs.hue = cs.labHue;
    cs.channelChroma = cs.labChroma;
    cs.channelChromaRelative = cs.labChromaRelative;
    cs.channelHue = cs.labHue;
}

// The saturation model; the generic slots and labA/labB carry the saturation vector.
void lchToLshValues(ColourReading& cs) {
    cs.luminance = cs.labL;
    cs.saturation = cs.labSaturation;
    cs.hue = cs.labHue;
    cs.channelChroma = cs.labSaturation;
    cs.channelChromaRelative = cs.labSaturationRelative;
    cs.channelHue = cs.labHue;
    cs.channelChromaX = cs.labSaturationA;
    cs.channelChromaY = cs.labSaturationB;
    cs.labA = cs.labSaturationA;
    cs.labB = cs.labSaturationB;
}

void clampNegativeInputs(ColourReading& cs) {
    cs.red = cs.red < 0 ? 0 : cs.red;
    cs.green = cs.green < 0 ? 0 : cs.green;
    cs.blue = cs.blue < 0 ? 0 : cs.blue;
}

}  // namespace

Xyz xyzOf(Rgb8 colour) {
    return xyzOfComponents(std::max(colour.r, 0), std::max(colour.g, 0), std::max(colour.b, 0));
}

void ColourReading::reset() {
    red = 0;
    green = 0;
    blue = 0;
    rgbToLch();
    rgbToYch();
}

void ColourReading::rgbToYcbcr() {
    rgbToYcbcrValues(*this);
}

void ColourReading::ycbcrToYch() {
    ycbcrToYchValues(*this);
}

void ColourReading::rgbToYch() {
    clampNegativeInputs(*this);
    rgbToYcbcrValues(*this);
    ycbcrToYchValues(*this);
}

void ColourReading::ychToYcbcr() {
    rec709Cb = rec709Chroma * std::cos(rec709Hue * kRadPerDeg);
    rec709Cr = rec709Chroma * std::sin(rec709Hue * kRadPerDeg);
    channelChromaX = rec709Cb;
    channelChromaY = rec709Cr;
}

void ColourReading::rgbToXyz() {
    rgbToXyzValues(*this);
}

void ColourReading::xyzToLab() {
    xyzToLabValues(*this);
}

void ColourReading::labToLch() {
    labToLchValues(*this);
}

void ColourReading::rgbToLchAndYch() {
    // Both models' values; the generic slots end in model 1 as after rgbToLch.
    rgbToYcbcrValues(*this);
    ycbcrToYchValues(*this);
    rgbToXyzValues(*this);
    xyzToLabValues(*this);
    labToLchValues(*this);
}

void ColourReading::rgbToLch() {
    clampNegativeInputs(*this);
    rgbToXyzValues(*this);
    xyzToLabValues(*this);
    labToLchValues(*this);
}

void ColourReading::rgbToLsh() {
    clampNegativeInputs(*this);
    rgbToXyzValues(*this);
    xyzToLabValues(*this);
    labToLchValues(*this);
    lchToLshValues(*this);
}

LinearRgb linearSrgbOf(double x, double y, double z) {
    const Matrix3& m = xyzToLinearSrgb();
    // The matrix takes percent to percent; the hundredth makes the white 1.
    return {(m[0][0] * x + m[0][1] * y + m[0][2] * z) / 100.0,
            (m[1][0] * x + m[1][1] * y + m[1][2] * z) / 100.0,
            (m[2][0] * x + m[2][1] * y + m[2][2] * z) / 100.0};
}

double srgbLevelOfLinear(double v) {
    return levelOf(encodeSegments(), v);
}

SrgbLevels srgbLevelsOf(double x, double y, double z) {
    const LinearRgb linear = linearSrgbOf(x, y, z);
    const EncodeSegments& segments = encodeSegments();
    return {levelOf(segments, linear.red), levelOf(segments, linear.green),
            levelOf(segments, linear.blue)};
}

void ColourReading::shownLinearSrgbToYch(const LinearRgb& linear) {
    const EncodeSegments& segments = encodeSegments();
    ycbcrFromComponents(*this, levelOf(segments, linear.red), levelOf(segments, linear.green),
                        levelOf(segments, linear.blue));
    ycbcrToYchValues(*this);
}

void ColourReading::shownColourToModel(double x, double y, double z, ColourModel model) {
    if (model == ColourModel::Ych) {
        shownLinearSrgbToYch(linearSrgbOf(x, y, z));
        return;
    }
    cieX = x;
    cieY = y;
    cieZ = z;
    xyzToLabValues(*this);
    labToLchValues(*this);
    if (model == ColourModel::Lsh) {
        lchToLshValues(*this);
    }
}

void ColourReading::lchToLab() {
    labA = labChroma * std::cos(labHue * kRadPerDeg);
    labB = labChroma * std::sin(labHue * kRadPerDeg);
    channelChromaX = labA;
    channelChromaY = labB;
}

void ColourReading::rotateChromaChannels(double rotationDegrees) {
    const double a = rotationDegrees * kPi / 180.0;
    const double ch2 = channelChromaX;
    const double ch3 = channelChromaY;
    channelChromaX = std::cos(a) * ch2 + std::sin(a) * ch3;
    channelChromaY = -std::sin(a) * ch2 + std::cos(a) * ch3;
}

}  // namespace hueloupe
