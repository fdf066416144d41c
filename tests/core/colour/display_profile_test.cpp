// Display profiles: the colour a monitor shows, from Debian's standard RGB profiles, against an
// independent computation from each space's published primaries, white and transfer curve;
// the monitor's white; the same colour through the sRGB profile and the signal conversion;
// profiles that must be refused.
#include "core/colour/display_profile.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/colour/color_space.h"
#include "core/model/display_values.h"

namespace hueloupe {
namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

const std::string kProfiles = "/usr/share/color/icc/colord/";

Vec3 times(const Mat3& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Mat3 times(const Mat3& a, const Mat3& b) {
    Mat3 c{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                c[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return c;
}

Mat3 inverse(const Mat3& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 r{};
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

// RGB to XYZ from the primaries' chromaticities and the white (Y = 1).
Mat3 rgbToXyz(const std::array<std::array<double, 2>, 3>& primaries, const Vec3& white) {
    Mat3 p{};
    for (int c = 0; c < 3; ++c) {
        const double x = primaries[c][0];
        const double y = primaries[c][1];
        p[0][c] = x / y;
        p[1][c] = 1.0;
        p[2][c] = (1 - x - y) / y;
    }
    const Vec3 s = times(inverse(p), white);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            p[r][c] *= s[c];
        }
    }
    return p;
}

// Bradford adaptation from one white to another.
Mat3 bradford(const Vec3& from, const Vec3& to) {
    const Mat3 b{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    const Vec3 f = times(b, from);
    const Vec3 t = times(b, to);
    const Mat3 scale{{{t[0] / f[0], 0, 0}, {0, t[1] / f[1], 0}, {0, 0, t[2] / f[2]}}};
    return times(inverse(b), times(scale, b));
}

const Vec3 kD65{0.95047, 1.0, 1.08883};  // the models' white
const Vec3 kD50{0.9642, 1.0, 0.8249};    // the profile connection space's white

double srgbDecode(double v) {
    return v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92;
}

struct PublishedSpace {
    const char* file;
    std::array<std::array<double, 2>, 3> primaries;
    bool whiteD50;  // the space's own white is D50 (else D65)
    std::function<double(double)> decode;
};

// Adobe RGB (1998) defines its gamma as 563/256 (2.19921875); Adobe's wide-gamut RGB uses the
// same curve; ProPhoto RGB a gamma of 1.8.
const PublishedSpace kSpaces[] = {
    {"sRGB.icc", {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}}, false, srgbDecode},
    {"AdobeRGB1998.icc",
     {{{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}}},
     false,
     [](double v) { return std::pow(v, 563.0 / 256.0); }},
    {"ProPhotoRGB.icc",
     {{{0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001}}},
     true,
     [](double v) { return std::pow(v, 1.8); }},
    {"WideGamutRGB.icc",
     {{{0.735, 0.265}, {0.115, 0.826}, {0.157, 0.018}}},
     true,
     [](double v) { return std::pow(v, 563.0 / 256.0); }},
};

std::shared_ptr<const DisplayProfile> load(const std::string& file) {
    std::string why;
    auto profile = DisplayProfile::fromFile(kProfiles + file, why);
    EXPECT_NE(profile, nullptr) << file << ": " << why;
    return profile;
}

struct Lab {
    double l, a, b;
};

Lab labOf(const Xyz& shown) {
    ColourReading cs;
    cs.reset();
    cs.shownColourToModel(shown.x, shown.y, shown.z, ColourModel::Lch);
    return {cs.labL, cs.labA, cs.labB};
}

// The independent computation a matrix-shaper profile stands for: its three colorant tags
// (D50) and its parametric curves, evaluated here, then Bradford to the models' D65.
struct ProfileTags {
    Mat3 colorants{};                           // columns: red, green, blue
    std::array<std::vector<double>, 3> curves;  // parameters of each curve
    std::array<int, 3> curveTypes{};
};

ProfileTags readTags(const std::string& file) {
    ProfileTags tags;
    cmsHPROFILE p = cmsOpenProfileFromFile((kProfiles + file).c_str(), "r");
    if (p == nullptr) {
        return tags;
    }
    const cmsTagSignature colorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                         cmsSigBlueColorantTag};
    const cmsTagSignature curves[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(p, colorants[c]));
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(p, curves[c]));
        if (xyz == nullptr || curve == nullptr) {
            break;
        }
        tags.colorants[0][c] = xyz->X;
        tags.colorants[1][c] = xyz->Y;
        tags.colorants[2][c] = xyz->Z;
        tags.curveTypes[c] = cmsGetToneCurveParametricType(curve);
        const cmsFloat64Number* params = cmsGetToneCurveParams(curve);
        if (params != nullptr) {
            tags.curves[c].assign(params, params + 5);
        }
    }
    cmsCloseProfile(p);
    return tags;
}

// ICC parametric curves: type 1 Y = X^g; type 4 Y = (aX + b)^g for X >= d, else cX.
double evaluate(int type, const std::vector<double>& p, double x) {
    if (type == 1) {
        return std::pow(x, p[0]);
    }
    return x >= p[4] ? std::pow(p[1] * x + p[2], p[0]) : p[3] * x;
}

Vec3 randomColour(std::mt19937& random) {
    std::uniform_int_distribution<int> level(0, 255);
    return {static_cast<double>(level(random)), static_cast<double>(level(random)),
            static_cast<double>(level(random))};
}

// The largest difference in L*, a* or b* between the profile and an independent computation of
// linear light (RGB levels in, 0..1 out) and its matrix to XYZ (D65), over 1000 random colours.
double largestDifference(const DisplayProfile& profile, const Mat3& toXyz,
                         const std::function<Vec3(const Vec3&)>& linearOf, unsigned seed) {
    std::mt19937 random(seed);
    double worst = 0;
    for (int n = 0; n < 1000; ++n) {
        const Vec3 rgb = randomColour(random);
        const Vec3 xyz = times(toXyz, linearOf(rgb));
        const Lab expected = labOf({100 * xyz[0], 100 * xyz[1], 100 * xyz[2]});
        const Lab got = labOf(profile.shown(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]),
                                            static_cast<int>(rgb[2])));
        worst = std::max({worst, std::fabs(got.l - expected.l), std::fabs(got.a - expected.a),
                          std::fabs(got.b - expected.b)});
    }
    return worst;
}

TEST(DisplayProfile, StandardProfilesAgreeWithTheirOwnColorantsAndCurves) {
    for (const PublishedSpace& space : kSpaces) {
        SCOPED_TRACE(space.file);
        const auto profile = load(space.file);
        ASSERT_NE(profile, nullptr);
        const ProfileTags tags = readTags(space.file);
        for (int c = 0; c < 3; ++c) {
            ASSERT_TRUE(tags.curveTypes[c] == 1 || tags.curveTypes[c] == 4)
                << "curve type " << tags.curveTypes[c];
        }
        const double worst = largestDifference(
            *profile, times(bradford(kD50, kD65), tags.colorants),
            [&](const Vec3& rgb) {
                Vec3 linear{};
                for (int c = 0; c < 3; ++c) {
                    linear[c] = evaluate(tags.curveTypes[c], tags.curves[c], rgb[c] / 255.0);
                }
                return linear;
            },
            20261219);
        std::printf("%s: largest L*a*b* difference to its own tags %.5f\n", space.file, worst);
        EXPECT_LT(worst, 0.05);
    }
}

// The same against the spaces' published primaries, white and curve (sRGB: IEC 61966-2-1;
// Adobe RGB (1998); ProPhoto RGB: ROMM; wide-gamut RGB as Lindbloom tabulates it). The profiles
// round their primaries (colord's sRGB red has Y 0.22238 where the standard's is 0.22250), which
// alone moves the most saturated colours by about 0.05 (0.0503 seen for Adobe RGB's): the
// profile, not the reading of it, sets that bound, so this check allows 0.1. The reading is held
// to 0.05 (and meets 0.0001) against the profile's own colorants and curves above.
TEST(DisplayProfile, StandardProfilesAgreeWithTheirPublishedPrimaries) {
    for (const PublishedSpace& space : kSpaces) {
        SCOPED_TRACE(space.file);
        const auto profile = load(space.file);
        ASSERT_NE(profile, nullptr);
        const Mat3 toXyz = space.whiteD50
                               ? times(bradford(kD50, kD65), rgbToXyz(space.primaries, kD50))
                               : rgbToXyz(space.primaries, kD65);
        const double worst = largestDifference(
            *profile, toXyz,
            [&](const Vec3& rgb) {
                return Vec3{space.decode(rgb[0] / 255.0), space.decode(rgb[1] / 255.0),
                            space.decode(rgb[2] / 255.0)};
            },
            20261220);
        std::printf("%s: largest L*a*b* difference to the published space %.4f\n", space.file,
                    worst);
        EXPECT_LT(worst, 0.1);
    }
}

TEST(DisplayProfile, TheMonitorsWhiteReadsAsTheModelsWhite) {
    for (const PublishedSpace& space : kSpaces) {
        SCOPED_TRACE(space.file);
        const auto profile = load(space.file);
        ASSERT_NE(profile, nullptr);
        const Lab white = labOf(profile->shown(255, 255, 255));
        EXPECT_NEAR(white.l, 100.0, 0.01);
        EXPECT_NEAR(white.a, 0.0, 0.01);
        EXPECT_NEAR(white.b, 0.0, 0.01);
        EXPECT_FALSE(profile->description().empty());
    }
}

// An Adobe RGB monitor shows the pixel 200,100,50 more saturated than the signal reads.
TEST(DisplayProfile, AWideGamutMonitorShowsMoreChromaThanTheSignal) {
    const auto adobe = load("AdobeRGB1998.icc");
    ASSERT_NE(adobe, nullptr);
    const Lab shown = labOf(adobe->shown(200, 100, 50));
    EXPECT_NEAR(shown.l, 58, 1.0);
    EXPECT_NEAR(shown.a, 46, 1.5);
    EXPECT_NEAR(shown.b, 54, 1.5);
}

// Through the sRGB profile every model reads what the signal conversion reads: the CIE models to
// a small fraction of a displayed digit. Rec. 709 reads the colour re-encoded as sRGB, whose
// steep toe (slope 12.92) turns the profile's own rounding of the primaries (about 1e-4) into up
// to a level or two near black; the R, G, B stay the pixel's.
TEST(DisplayProfile, ThroughTheSrgbProfileEveryModelReadsAsTheSignal) {
    const auto srgb = load("sRGB.icc");
    ASSERT_NE(srgb, nullptr);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(0, 255);
    for (int model = 0; model < 3; ++model) {
        for (int n = 0; n < 300; ++n) {
            ColourReading signal;
            signal.reset();
            signal.red = level(random);
            signal.green = level(random);
            signal.blue = level(random);
            ColourReading display = signal;
            if (model == 0) {
                signal.rgbToYch();
            } else if (model == 1) {
                signal.rgbToLch();
            } else {
                signal.rgbToLsh();
            }
            convertPixel(display, static_cast<ColourModel>(model), srgb.get());
            SCOPED_TRACE(testing::Message() << "model " << model << " colour " << signal.red << ","
                                            << signal.green << "," << signal.blue);
            const double lightness = model == 0 ? 0.3 : 0.05;
            const double chroma = model == 0 ? 2.0 : 0.1;
            EXPECT_NEAR(display.channelLightness, signal.channelLightness, lightness);
            EXPECT_NEAR(display.channelChromaX, signal.channelChromaX, chroma);
            EXPECT_NEAR(display.channelChromaY, signal.channelChromaY, chroma);
            EXPECT_NEAR(display.channelChroma, signal.channelChroma, chroma);
            EXPECT_EQ(display.red, signal.red);
        }
    }
}

// The Rec. 709 reading re-encodes the shown colour as sRGB through piecewise parabolas of the
// companding: within 6e-6 of a level of the formula (display precision is a hundredth of a
// percent, about 0.03 of a level), for colours inside the gamut, beyond it, around the knee and
// past the parabolas' end.
TEST(DisplayProfile, ShownColoursReadAsSrgbLevelsOfTheCompandingFormula) {
    const auto encode = [](double linear) {
        const double v = std::fabs(linear);
        const double e = v > 0.0031308 ? 1.055 * std::pow(v, 1.0 / 2.4) - 0.055 : 12.92 * v;
        return 255.0 * (linear < 0 ? -e : e);
    };
    double worst = 0;
    std::vector<double> values;
    for (int i = -200000; i <= 1000000; ++i) {
        values.push_back(i * 1.0137e-5);  // -2 .. 10, off the segments' own steps
    }
    for (int i = -2000; i <= 2000; ++i) {
        values.push_back(0.0031308 + i * 1e-9);  // the knee
    }
    for (double v : {0.0, 1.0, 8.0, -8.0, 7.999999999, 0.001953125, 1e-300}) {
        values.push_back(v);
    }
    for (double v : values) {
        worst = std::max(worst, std::fabs(srgbLevelOfLinear(v) - encode(v)));
    }
    std::printf("largest difference to the companding formula: %.2g levels\n", worst);
    EXPECT_LT(worst, 6e-6);
    // As a whole colour: grey, which the inverse matrix takes to (nearly) equal components.
    for (double linear : {0.0, 0.2, 18.0, 100.0, 150.0, -5.0}) {
        const SrgbLevels levels = srgbLevelsOf(0.95047 * linear, linear, 1.08883 * linear);
        EXPECT_NEAR(levels.green, encode(linear / 100.0), 1e-4) << linear;
    }
}

// A matrix-shaper profile's linear sRGB comes from channel tables already taken through the
// XYZ-to-sRGB matrix: the same colour as the matrix applied to its XYZ, up to rounding, for
// every colour a random sample reaches.
TEST(DisplayProfile, ShownLinearSrgbIsTheShownColourThroughTheMatrix) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> level(0, 255);
    for (const char* file :
         {"AdobeRGB1998.icc", "ProPhotoRGB.icc", "WideGamutRGB.icc", "sRGB.icc"}) {
        SCOPED_TRACE(file);
        const auto profile = load(file);
        ASSERT_NE(profile, nullptr);
        double worst = 0;
        for (int n = 0; n < 20000; ++n) {
            const int r = level(random);
            const int g = level(random);
            const int b = level(random);
            const Xyz shown = profile->shown(r, g, b);
            const LinearRgb expected = linearSrgbOf(shown.x, shown.y, shown.z);
            const LinearRgb linear = profile->shownLinearSrgb(r, g, b);
            worst = std::max({worst, std::fabs(linear.red - expected.red),
                              std::fabs(linear.green - expected.green),
                              std::fabs(linear.blue - expected.blue)});
        }
        EXPECT_LT(worst, 1e-13);
    }
}

// Out of the sRGB gamut the Rec. 709 values read beyond their usual ranges instead of clipping.
TEST(DisplayProfile, ColoursOutsideSrgbReadBeyondTheRec709Ranges) {
    const auto wide = load("WideGamutRGB.icc");
    ASSERT_NE(wide, nullptr);
    const Xyz green = wide->shown(0, 255, 0);
    ColourReading cs;
    cs.reset();
    cs.shownColourToModel(green.x, green.y, green.z, ColourModel::Ych);
    ColourReading signal;
    signal.reset();
    signal.green = 255;
    signal.rgbToYch();
    EXPECT_GT(cs.rec709ChromaRelative, signal.rec709ChromaRelative);
}

std::vector<std::uint8_t> saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<std::uint8_t> bytes;
    if (f == nullptr) {
        return bytes;
    }
    int c = 0;
    while ((c = std::fgetc(f)) != EOF) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    std::fclose(f);
    return bytes;
}

TEST(DisplayProfile, UnusableProfilesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> srgb = fileBytes(kProfiles + "sRGB.icc");
    ASSERT_GT(srgb.size(), 200u);
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const std::vector<std::uint8_t> grey = saved(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    const std::vector<std::uint8_t> lab = saved(cmsCreateLab4Profile(nullptr));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not an ICC profile"},
        {"garbage", std::vector<std::uint8_t>(600, 0x5a), "not an ICC profile"},
        {"cut short", std::vector<std::uint8_t>(srgb.begin(), srgb.begin() + srgb.size() / 2),
         "cut short"},
        {"grey", grey, "not an RGB profile"},
        {"Lab", lab, "not an RGB profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(DisplayProfile::fromBytes(c.bytes, why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    std::string why;
    EXPECT_NE(DisplayProfile::fromBytes(srgb, why), nullptr) << why;
}

// An RGB display profile of tables (a 17-point grid to PCS XYZ), sampled from LittleCMS's
// own sRGB profile: the kind a calibration tool may make, read without the matrix-shaper
// shortcut.
int sampleSrgb(const cmsUInt16Number in[], cmsUInt16Number out[], void* transform) {
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), in, out, 1);
    return 1;
}

std::vector<std::uint8_t> tableProfile() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE xyz = cmsCreateXYZProfile();
    cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_16, xyz, TYPE_XYZ_16,
                                         INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, 2.1);
    cmsSetDeviceClass(p, cmsSigDisplayClass);
    cmsSetColorSpace(p, cmsSigRgbData);
    cmsSetPCS(p, cmsSigXYZData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
    cmsStageSampleCLut16bit(grid, sampleSrgb, t, 0);
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, grid);
    cmsWriteTag(p, cmsSigAToB0Tag, lut);
    cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* name = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(name, "en", "US", "tables from sRGB");
    cmsWriteTag(p, cmsSigProfileDescriptionTag, name);
    cmsMLUfree(name);
    cmsPipelineFree(lut);
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(xyz);
    return saved(p);
}

TEST(DisplayProfile, AProfileOfTablesReadsThroughLittleCmsAndItsKeptColours) {
    std::string why;
    const std::vector<std::uint8_t> bytes = tableProfile();
    const auto tables = DisplayProfile::fromBytes(bytes, why);
    ASSERT_NE(tables, nullptr) << why;
    EXPECT_EQ(tables->description(), "tables from sRGB");
    const auto fresh = DisplayProfile::fromBytes(bytes, why);
    const auto srgb = load("sRGB.icc");
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(srgb, nullptr);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> level(0, 255);
    std::vector<std::array<int, 3>> colours;
    for (int n = 0; n < 20000; ++n) {
        colours.push_back({level(random), level(random), level(random)});
    }
    // The grid's interpolation stays close to the profile it was sampled from.
    for (std::size_t n = 0; n < 500; ++n) {
        const auto& c = colours[n];
        const Lab a = labOf(tables->shown(c[0], c[1], c[2]));
        const Lab b = labOf(srgb->shown(c[0], c[1], c[2]));
        ASSERT_NEAR(a.l, b.l, 2.0) << c[0] << "," << c[1] << "," << c[2];
    }
    // Kept colours never answer for another colour, however the colours collide in the table:
    // the same colours asked again in another order read as a profile that has seen none.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : colours) {
            const Xyz a = tables->shown(c[0], c[1], c[2]);
            const Xyz b = fresh->shown(c[0], c[1], c[2]);
            ASSERT_EQ(a.x, b.x);
            ASSERT_EQ(a.y, b.y);
            ASSERT_EQ(a.z, b.z);
        }
        std::shuffle(colours.begin(), colours.end(), random);
    }
}

}  // namespace
}  // namespace hueloupe
