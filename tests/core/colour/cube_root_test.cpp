// The inline cube root of the CIE lightness function must give the C library's value bit for
// bit: over every value the conversions can produce and over the special arguments.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/colour/color_space.h"
#include "core/colour/cube_root.h"

namespace hueloupe {
namespace {

// The library's cube root of a value the compiler cannot see, so it is computed at run time by
// the library and never folded at compile time (which rounds differently).
double libraryCbrt(double x) {
    volatile double hidden = x;
    return std::cbrt(hidden);
}

std::uint64_t bitsOf(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

TEST(CubeRoot, EqualsTheLibraryForEveryRatioOfEveryEightBitColour) {
    // X / Xn, Y / Yn and Z / Zn of all 16.7 million colours: the only arguments the
    // conversions pass above the linear segment's threshold.
    ColourReading cs;
    long mismatches = 0;
    double firstMismatch = 0;
    for (int r = 0; r < 256; ++r) {
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                cs.red = r;
                cs.green = g;
                cs.blue = b;
                cs.rgbToXyz();
                for (const double t : {cs.cieX / 95.047, cs.cieY / 100.0, cs.cieZ / 108.883}) {
                    if (bitsOf(cubeRoot(t)) != bitsOf(libraryCbrt(t))) {
                        if (mismatches == 0) {
                            firstMismatch = t;
                        }
                        ++mismatches;
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "first differing argument " << std::hexfloat << firstMismatch;
}

TEST(CubeRoot, EqualsTheLibraryAcrossExponentsAndSigns) {
    // Every residue of the exponent modulo 3 on both sides of 1, and negative arguments.
    for (int e = -1060; e <= 1023; ++e) {
        for (const double m :
             {1.0, 1.0000000000000002, 1.2345678901234567, 1.5, 1.9999999999999998}) {
            for (const double sign : {1.0, -1.0}) {
                const double x = sign * std::ldexp(m, e);
                ASSERT_EQ(bitsOf(cubeRoot(x)), bitsOf(libraryCbrt(x))) << std::hexfloat << x;
            }
        }
    }
}

TEST(CubeRoot, SpecialArguments) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(bitsOf(cubeRoot(0.0)), bitsOf(0.0));
    EXPECT_EQ(bitsOf(cubeRoot(-0.0)), bitsOf(-0.0));
    EXPECT_EQ(cubeRoot(kInf), kInf);
    EXPECT_EQ(cubeRoot(-kInf), -kInf);
    EXPECT_TRUE(std::isnan(cubeRoot(std::numeric_limits<double>::quiet_NaN())));
    const double subnormal = std::numeric_limits<double>::denorm_min() * 12345.0;
    EXPECT_EQ(bitsOf(cubeRoot(subnormal)), bitsOf(libraryCbrt(subnormal)));
    // Exact cubes come out within an ulp (the library's own rounding, not always exact).
    for (const double root : {1.0, 2.0, -3.0, 0.5, 10.0}) {
        const double cube = root * root * root;
        EXPECT_EQ(bitsOf(cubeRoot(cube)), bitsOf(libraryCbrt(cube))) << cube;
        EXPECT_NEAR(cubeRoot(cube), root, 4e-16 * std::fabs(root)) << cube;
    }
}

}  // namespace
}  // namespace hueloupe
