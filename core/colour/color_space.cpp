// Conversions of the colour-space record.
//
// Rec. 709: luma weights 0.2126 / 0.7152 / 0.0722 (ITU-R BT.709), colour differences in 8-bit
// levels. CIE: sRGB companding (IEC 61966-2-1), the sRGB-to-XYZ matrix for D65 (Lindbloom),
// L*a*b* and L*C*h (CIE 15), saturation S = C* / sqrt(C*^2 + L*^2) in percent.
//
// Each conversion writes only the fields named for its step; the fields of the model not
// converted keep their last values.
#include "core/colour/color_space.h"

#include "core/colour/cube_root.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace hueloupe {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadPerDeg = kPi / 180.0;

double degrees(double radians) {
    return radians * 180.0 / kPi;
}

// Largest chroma of any 8-bit colour: sqrt(0.394^2 + 0.464^2), reached by full green and
// full magenta.
constexpr double kMaxRec709Chroma = 0.6087133972568700;

// D65 reference white, 2 degree observer.
constexpr double kWhiteX = 95.047;
constexpr double kWhiteY = 100.0;
constexpr double kWhiteZ = 108.883;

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

// CIE lightness function; the literal 7.787037 (not 841/108) is part of the model.
double labF(double t) {
    if (t > 0.008856) {
        return cubeRoot(t);
    }
    return 7.787037 * t + 16.0 / 116.0;
}

// Names are assigned on every conversion but change only with the model; comparing first keeps
// a conversion from copying up to nine strings it already holds.
template <std::size_t N>
void setName(std::string& name, const char (&text)[N]) {
    constexpr std::size_t length = N - 1;
    if (name.size() != length || std::memcmp(name.data(), text, length) != 0) {
        name.assign(text, length);
    }
}

// The numeric part of each step. The steps below add the display names; a composite
// conversion runs the numeric parts in order and then sets only the names its last steps leave,
// which gives the same record without rewriting names that are overwritten at once.

// Rec. 709 luma (percent) and colour differences (8-bit levels).
//
// The weights are taken as whole numbers (ten-thousandths for the luma, thousandths for the
// colour differences), so the weighted sum of the integer components is exact and the one
// division is the only rounding: every result is the correctly rounded value of the formula.
// That keeps exact inputs exact. The luma weights sum to exactly 1, so a grey v has
// Y = 100 v / 255 and its level Trunc(255 Y / 100) is v again (summing the decimal weights in
// floating point gives white a Y of 99.99999999999999 and level 254); the colour-difference
// weights sum to exactly 0, so a grey has Cb = Cr = 0 and no chroma. Every other colour moves
// by at most the rounding error of the old sums.
void rgbToYcbcrValues(TColorSpace& cs) {
    const double r = cs.R;
    const double g = cs.G;
    const double b = cs.B;
    cs.REC709_Y = (2126.0 * r + 7152.0 * g + 722.0 * b) / 25500.0;
    cs.REC709_CB = (-117.0 * r - 394.0 * g + 511.0 * b) / 1000.0;
    cs.REC709_CR = (511.0 * r - 464.0 * g - 47.0 * b) / 1000.0;
    cs.CH1 = cs.REC709_Y;
    cs.CH2 = cs.REC709_CB;
    cs.CH3 = cs.REC709_CR;
    cs.HSKIN_MAX = cs.REC709_HSKIN_MAX;
    cs.HSKIN_MIN = cs.REC709_HSKIN_MIN;
}

// Chroma and hue of (Cb, Cr).
void ycbcrToYchValues(TColorSpace& cs) {
    // Angle from +Cb towards +Cr, 0..360; undefined (-1) when Cr is exactly 0.
    if (cs.REC709_CR != 0) {
        const double t = degrees(std::atan((cs.REC709_CB / 127.0) / (cs.REC709_CR / 127.0)));
        cs.REC709_H = cs.REC709_CR > 0 ? 90.0 - t : 270.0 - t;
    } else {
        cs.REC709_H = -1;
    }
    const double cb = cs.REC709_CB / 255.0;
    const double cr = cs.REC709_CR / 255.0;
    cs.REC709_C = std::sqrt(cb * cb + cr * cr);
    cs.REC709_CREL = 100.0 * cs.REC709_C / kMaxRec709Chroma;
    cs.LUMINANCE = cs.REC709_Y;
    cs.SATURATION = cs.REC709_CREL;
    cs.HUE = cs.REC709_H;
    cs.CH4 = 255.0 * cs.REC709_C;
    cs.CH4REL = cs.REC709_CREL;
    cs.CH5 = cs.REC709_H;
}

// sRGB to XYZ (Y = 100 for white).
void rgbToXyzValues(TColorSpace& cs) {
    const double r = linearComponent(cs.R);
    const double g = linearComponent(cs.G);
    const double b = linearComponent(cs.B);
    cs.LAB_X = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    cs.LAB_Y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    cs.LAB_Z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
}

// XYZ to L*a*b* against the D65 white.
void xyzToLabValues(TColorSpace& cs) {
    const double fx = labF(cs.LAB_X / kWhiteX);
    const double fy = labF(cs.LAB_Y / kWhiteY);
    const double fz = labF(cs.LAB_Z / kWhiteZ);
    cs.LAB_L = 116.0 * fy - 16.0;
    cs.LAB_A = 500.0 * (fx - fy);
    cs.LAB_B = 200.0 * (fy - fz);
    cs.CH1 = cs.LAB_L;
    cs.CH2 = cs.LAB_A;
    cs.CH3 = cs.LAB_B;
    cs.HSKIN_MAX = cs.LAB_HSKIN_MAX;
    cs.HSKIN_MIN = cs.LAB_HSKIN_MIN;
}

// Chroma, hue and saturation of (a*, b*).
void labToLchValues(TColorSpace& cs) {
    // atan2(b*, a*) in 0..360, built from the arctangent; undefined (-1) when a* is exactly 0.
    if (cs.LAB_A != 0) {
        const double t = degrees(std::atan(cs.LAB_B / cs.LAB_A));
        // The quadrant as a selected offset rather than nested branches: colours change
        // quadrant unpredictably from sample to sample.
        const double offset = cs.LAB_A < 0 ? 180.0 : (cs.LAB_B < 0 ? 360.0 : 0.0);
        cs.LAB_H = offset == 0.0 ? t : t + offset;
    } else {
        cs.LAB_H = -1;
    }
    cs.LAB_C = std::sqrt(cs.LAB_A * cs.LAB_A + cs.LAB_B * cs.LAB_B);
    cs.LAB_CREL = cs.LAB_C / 1.35;
    // S is 0 for C* = 0 (black included), never a division by zero.
    cs.LAB_S = cs.LAB_C == 0
                   ? 0.0
                   : 100.0 * cs.LAB_C / std::sqrt(cs.LAB_C * cs.LAB_C + cs.LAB_L * cs.LAB_L);
    cs.LAB_SREL = cs.LAB_S;
    // The stored hue is used as it is, so an undefined hue points at -1 degree.
    cs.LAB_AS = cs.LAB_S * std::cos(cs.LAB_H * kRadPerDeg);
    cs.LAB_BS = cs.LAB_S * std::sin(cs.LAB_H * kRadPerDeg);
    cs.LUMINANCE = cs.LAB_L;
    cs.SATURATION = cs.LAB_C;
    cs.HUE = cs.LAB_H;
    cs.CH4 = cs.LAB_C;
    cs.CH4REL = cs.LAB_CREL;
    cs.CH5 = cs.LAB_H;
}

// The saturation model; the generic slots and LAB_A/LAB_B carry the saturation vector.
void lchToLshValues(TColorSpace& cs) {
    cs.LUMINANCE = cs.LAB_L;
    cs.SATURATION = cs.LAB_S;
    cs.HUE = cs.LAB_H;
    cs.CH4 = cs.LAB_S;
    cs.CH4REL = cs.LAB_SREL;
    cs.CH5 = cs.LAB_H;
    cs.CH2 = cs.LAB_AS;
    cs.CH3 = cs.LAB_BS;
    cs.LAB_A = cs.LAB_AS;
    cs.LAB_B = cs.LAB_BS;
}

void rec709ChannelNames(TColorSpace& cs) {
    setName(cs.NAME_CH1, "Y: ");
    setName(cs.NAME_CH2, "Cb:");
    setName(cs.NAME_CH3, "Cr:");
}

void rec709PolarNames(TColorSpace& cs) {
    setName(cs.NAME_LUMINANCE, "Y: ");
    setName(cs.NAME_SATURATION, "C: ");
    setName(cs.NAME_HUE, "H: ");
    setName(cs.NAME_CH4, "C: ");
    setName(cs.NAME_CH5, "H: ");
}

void labChannelNames(TColorSpace& cs) {
    setName(cs.NAME_CH1, "L: ");
    setName(cs.NAME_CH2, "a:");
    setName(cs.NAME_CH3, "b:");
}

void lchPolarNames(TColorSpace& cs) {
    setName(cs.NAME_LUMINANCE, "L: ");
    setName(cs.NAME_SATURATION, "C: ");
    setName(cs.NAME_HUE, "H: ");
    setName(cs.NAME_CH4, "C: ");
    setName(cs.NAME_CH5, "H: ");
}

void lshNames(TColorSpace& cs) {
    setName(cs.NAME_LUMINANCE, "L: ");
    setName(cs.NAME_SATURATION, "S: ");
    setName(cs.NAME_HUE, "H: ");
    setName(cs.NAME_CH4, "S: ");
    setName(cs.NAME_CH5, "H: ");
    setName(cs.NAME_CH1, "L: ");
    setName(cs.NAME_CH2, "as");
    setName(cs.NAME_CH3, "bs");
}

void clampNegativeInputs(TColorSpace& cs) {
    cs.R = cs.R < 0 ? 0 : cs.R;
    cs.G = cs.G < 0 ? 0 : cs.G;
    cs.B = cs.B < 0 ? 0 : cs.B;
}

constexpr char kNameYcbcr[] = "YCbCr";
constexpr char kNameYch[] = "YCbCr / YCH, REC709";
constexpr char kNameLab[] = "CIE-L*ab";
constexpr char kNameLch[] = "CIE-L*a*b* / CIE-L*C*H*, D65, 2deg";
constexpr char kNameLsh[] = "CIE-L*a*b* / L*S*H*, D65, 2deg";

}  // namespace

void TColorSpace::INIT() {
    R = 0;
    G = 0;
    B = 0;
    CALCRGBTOLCH();
    CALCRGBTOYCH();
    LAB_HSKIN_MAX = 81;
    LAB_HSKIN_MIN = 38;
    REC709_HSKIN_MAX = 145;
    REC709_HSKIN_MIN = 113;
    HSKIN_MAX = 145;
    HSKIN_MIN = 113;
}

void TColorSpace::CALCRGBTOYCBCR() {
    rgbToYcbcrValues(*this);
    rec709ChannelNames(*this);
    setName(NAME_COLORSPACE, kNameYcbcr);
}

void TColorSpace::CALCYCBCRTOYCH() {
    ycbcrToYchValues(*this);
    rec709PolarNames(*this);
    setName(NAME_COLORSPACE, kNameYch);
}

void TColorSpace::CALCRGBTOYCH() {
    clampNegativeInputs(*this);
    rgbToYcbcrValues(*this);
    ycbcrToYchValues(*this);
    rec709ChannelNames(*this);
    rec709PolarNames(*this);
    setName(NAME_COLORSPACE, kNameYch);
}

void TColorSpace::CALCYCHTOYCBCR() {
    REC709_CB = REC709_C * std::cos(REC709_H * kRadPerDeg);
    REC709_CR = REC709_C * std::sin(REC709_H * kRadPerDeg);
    CH2 = REC709_CB;
    CH3 = REC709_CR;
}

void TColorSpace::CALCRGBTOXYZ() {
    rgbToXyzValues(*this);
    setName(NAME_COLORSPACE, kNameLab);
}

void TColorSpace::CALCXYZTOLAB() {
    xyzToLabValues(*this);
    labChannelNames(*this);
    setName(NAME_COLORSPACE, kNameLab);
}

void TColorSpace::CALCLABTOLCH() {
    labToLchValues(*this);
    lchPolarNames(*this);
    setName(NAME_COLORSPACE, kNameLch);
}

void TColorSpace::CALCLCHANDYCH() {
    // Both models' values; the names end in model 1 as after CALCRGBTOLCH.
    rgbToYcbcrValues(*this);
    ycbcrToYchValues(*this);
    rgbToXyzValues(*this);
    xyzToLabValues(*this);
    labToLchValues(*this);
    labChannelNames(*this);
    lchPolarNames(*this);
    setName(NAME_COLORSPACE, kNameLch);
}

void TColorSpace::CALCRGBTOLCH() {
    clampNegativeInputs(*this);
    rgbToXyzValues(*this);
    xyzToLabValues(*this);
    labToLchValues(*this);
    labChannelNames(*this);
    lchPolarNames(*this);
    setName(NAME_COLORSPACE, kNameLch);
}

void TColorSpace::CALCRGBTOLSH() {
    clampNegativeInputs(*this);
    rgbToXyzValues(*this);
    xyzToLabValues(*this);
    labToLchValues(*this);
    lchToLshValues(*this);
    lshNames(*this);
    setName(NAME_COLORSPACE, kNameLsh);
}

void TColorSpace::CALCLCHTOLAB() {
    LAB_A = LAB_C * std::cos(LAB_H * kRadPerDeg);
    LAB_B = LAB_C * std::sin(LAB_H * kRadPerDeg);
    CH2 = LAB_A;
    CH3 = LAB_B;
}

void TColorSpace::ROTATIONTRANSCH23(double alphaDeg) {
    const double a = alphaDeg * kPi / 180.0;
    const double ch2 = CH2;
    const double ch3 = CH3;
    CH2 = std::cos(a) * ch2 + std::sin(a) * ch3;
    CH3 = -std::sin(a) * ch2 + std::cos(a) * ch3;
}

}  // namespace hueloupe
