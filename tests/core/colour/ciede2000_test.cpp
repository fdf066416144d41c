// CIEDE2000 against the 34 colour pairs of Sharma, Wu and Dalal (2005), table 1, and the L*a*b*
// of 8-bit colours it is computed from.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/colour/ciede2000.h"
#include "core/colour/color_space.h"
#include "core/colour/lab.h"

namespace hueloupe {
namespace {

struct Pair {
    Lab first;
    Lab second;
    double deltaE;  // published to four decimals
};

// Table 1 of the paper: L*, a*, b* of each sample and Delta E 00. The pairs probe the mean hue
// across 0/360 degrees, neutral colours, the hue rotation term near blue and the chroma
// weighting G.
constexpr std::array<Pair, 34> kSharmaPairs = {{
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
}};

// Each published figure is the exact value rounded to four decimals: within half a unit of the
// last place, in either order of the pair.
TEST(Ciede2000, MatchesTheThirtyFourPublishedPairs) {
    for (std::size_t i = 0; i < kSharmaPairs.size(); ++i) {
        const Pair& p = kSharmaPairs[i];
        EXPECT_NEAR(ciede2000(p.first, p.second), p.deltaE, 0.5e-4) << "pair " << i + 1;
        EXPECT_NEAR(ciede2000(p.second, p.first), p.deltaE, 0.5e-4)
            << "pair " << i + 1 << " reversed";
    }
}

TEST(Ciede2000, EqualColoursDifferByNothing) {
    for (const Lab c : {Lab{0, 0, 0}, Lab{50, 0, 0}, Lab{53.2, 80.1, 67.2}, Lab{32.3, 79.2, -108},
                        Lab{100, 0, 0}}) {
        EXPECT_EQ(ciede2000(c, c), 0.0) << c.l << " " << c.a << " " << c.b;
    }
}

// Between greys only lightness differs: Delta L / S_L, S_L = 1 + 0.015 (L - 50)^2 /
// sqrt(20 + (L - 50)^2) at the mean lightness (60 here).
TEST(Ciede2000, GreysDifferByWeightedLightness) {
    const double sL = 1.0 + 0.015 * 100.0 / std::sqrt(120.0);
    EXPECT_NEAR(ciede2000({55, 0, 0}, {65, 0, 0}), 10.0 / sL, 1e-12);
    EXPECT_NEAR(ciede2000({45, 0, 0}, {55, 0, 0}), 10.0, 1e-12);  // at L 50, S_L = 1
}

// labOf is the record's own L*a*b*, whatever model the readouts show; in particular not the
// saturation vector the L*S*h conversion leaves in a*, b*.
TEST(LabOfColour, IsTheRecordsCieConversion) {
    for (const Rgb8 c : {Rgb8{255, 0, 0}, Rgb8{0, 0, 255}, Rgb8{200, 150, 120}, Rgb8{0, 0, 0},
                         Rgb8{255, 255, 255}}) {
        ColourReading cs;
        cs.red = c.r;
        cs.green = c.g;
        cs.blue = c.b;
        cs.rgbToLch();
        const Lab lab = labOf(c);
        EXPECT_EQ(lab.l, cs.labL);
        EXPECT_EQ(lab.a, cs.labA);
        EXPECT_EQ(lab.b, cs.labB);
    }
    const Lab red = labOf({255, 0, 0});
    EXPECT_NEAR(red.l, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.01);
    EXPECT_NEAR(red.b, 67.20, 0.01);
}

}  // namespace
}  // namespace hueloupe
