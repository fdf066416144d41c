// EllipseAntialias: a coverage-weighted outline that is symmetric, has the expected extent and
// ink, clips like an unclipped drawing, and survives degenerate and huge arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "core/raster/bgra_bitmap.h"
#include "raster_pixels.h"

namespace hueloupe {
namespace {

using rastertest::changed;
using rastertest::kBlack;
using rastertest::kWhite;
using rastertest::PixelSet;

// Total ink in pixels: the sum of coverages of a white outline on black.
double inkArea(const BgraBitmap& bmp) {
    double sum = 0;
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            // Red alone can stand for coverage because white on black gives equal channels; a
            // pixel of 128 adds about 0.5.
            sum += bmp.getPixel(x, y).red / 255.0;
        }
    }
    return sum;
}

struct EllipseCase {
    double rx, ry, w;
};

// Every shape fits a 61 x 61 bitmap around pixel 30, the widest reaching 20.5 from the centre.
// Each radius also exceeds half its pen, so the inner ellipse in the ink test has positive radii.
const std::vector<EllipseCase> kShapes = {
    {6, 6, 1}, {20, 20, 1}, {10, 4, 1}, {3, 12, 1}, {9, 9, 3}, {12.5, 7.25, 2},
};

TEST(EllipseAntialias, MirrorSymmetricAboutBothAxes) {
    for (const EllipseCase& k : kShapes) {
        const int c = 30;
        // The odd size puts pixel c exactly in the middle, so the mirror of column x is 2 * c - x:
        // column 10 pairs with column 50.
        BgraBitmap bmp(2 * c + 1, 2 * c + 1, kBlack);
        bmp.EllipseAntialias(c, c, k.rx, k.ry, kWhite, k.w);
        SCOPED_TRACE(::testing::Message() << k.rx << " x " << k.ry << " pen " << k.w);
        for (int y = 0; y <= 2 * c; ++y) {
            for (int x = 0; x <= 2 * c; ++x) {
                ASSERT_EQ(bmp.getPixel(x, y), bmp.getPixel(2 * c - x, y)) << x << "," << y;
                ASSERT_EQ(bmp.getPixel(x, y), bmp.getPixel(x, 2 * c - y)) << x << "," << y;
                // Only a circle is unchanged when x and y are swapped, so the diagonal is checked
                // for equal radii alone.
                if (k.rx == k.ry) {
                    ASSERT_EQ(bmp.getPixel(x, y), bmp.getPixel(y, x)) << x << "," << y;
                }
            }
        }
    }
}

TEST(EllipseAntialias, InkMatchesThePenAreaAndIsAntialiased) {
    for (const EllipseCase& k : kShapes) {
        BgraBitmap bmp(61, 61, kBlack);
        bmp.EllipseAntialias(30, 30, k.rx, k.ry, kWhite, k.w);
        SCOPED_TRACE(::testing::Message() << k.rx << " x " << k.ry << " pen " << k.w);
        // Ring between the ellipses r - w/2 and r + w/2.
        const double ring = std::numbers::pi * ((k.rx + k.w / 2) * (k.ry + k.w / 2) -
                                                (k.rx - k.w / 2) * (k.ry - k.w / 2));
        // For radii 10 and 4 with a pen of 1 the ring is pi * (10.5 * 4.5 - 9.5 * 3.5), about 44
        // pixels, so the ink may be off by about 0.9.
        EXPECT_NEAR(inkArea(bmp), ring, 0.02 * ring);
        int partial = 0;
        for (const auto& [x, y] : changed(bmp)) {
            const BgraPixel p = bmp.getPixel(x, y);
            // Counts pixels that are neither untouched nor full; a hard-edged outline would have
            // none, while at least nine are required below.
            partial += p.red > 0 && p.red < 255 ? 1 : 0;
            EXPECT_TRUE(p.red == p.green && p.green == p.blue);
        }
        EXPECT_GT(partial, 8);
        EXPECT_EQ(bmp.getPixel(30, 30), kBlack);  // an outline, not a disc
    }
}

TEST(EllipseAntialias, ReachesExactlyTheRadiiWithAUnitPen) {
    BgraBitmap bmp(41, 31, kBlack);
    bmp.EllipseAntialias(20, 15, 10, 4, kWhite, 1);
    // The starting values lie outside the bitmap, so the first changed pixel replaces them, and a
    // drawing that leaves no ink fails the checks below.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (const auto& [x, y] : changed(bmp)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Pixel centres lie on whole coordinates. The outer edge of the pen is at 20 - 10.5 = 9.5,
    // which is the left border of pixel 10, so column 9 must stay black; the other three sides
    // work the same way.
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(maxX, 30);
    EXPECT_EQ(minY, 11);
    EXPECT_EQ(maxY, 19);
    // The pixels on the axes, centred on the outline, are nearly fully covered.
    EXPECT_GT(bmp.getPixel(30, 15).red, 230);
    EXPECT_GT(bmp.getPixel(20, 11).red, 230);
}

TEST(EllipseAntialias, AlphaIsTheColourAlphaTimesCoverage) {
    BgraBitmap opaque(41, 41, kBlack);
    opaque.EllipseAntialias(20, 20, 12, 12, kWhite, 1);
    BgraBitmap faint(41, 41, kBlack);
    faint.EllipseAntialias(20, 20, 12, 12, BGRA(255, 255, 255, 90), 1);
    for (const auto& [x, y] : changed(opaque)) {
        const double coverage = opaque.getPixel(x, y).red / 255.0;
        // Where the opaque outline gives 128, coverage is about 0.502 and the faint one should
        // give about 45. The tolerance of one level leaves room for rounding in both drawings.
        EXPECT_NEAR(faint.getPixel(x, y).red, 90 * coverage, 1.0) << x << "," << y;
    }
    // Not equal, because a thin coverage can round away: 1/255 of alpha 90 is less than half a
    // level.
    EXPECT_LE(changed(faint).size(), changed(opaque).size());
}

TEST(EllipseAntialias, ClipsLikeTheWholeEllipse) {
    const int pad = 40;
    for (const auto& [cx, cy] : std::vector<std::pair<double, double>>{{0, 0}, {14, 3}, {-5, 9}}) {
        // The padding of 40 exceeds the reach of 11.5 plus the largest offset off the edge, so the
        // reference holds the whole ellipse. Shifting by whole pixels keeps the coverages
        // comparable: pixel (0, 0) matches (40, 40).
        BgraBitmap reference(16 + 2 * pad, 12 + 2 * pad, kBlack);
        reference.EllipseAntialias(cx + pad, cy + pad, 11, 7, kWhite, 1);
        BgraBitmap bmp(16, 12, kBlack);
        bmp.EllipseAntialias(cx, cy, 11, 7, kWhite, 1);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x) {
                ASSERT_EQ(bmp.getPixel(x, y), reference.getPixel(x + pad, y + pad))
                    << "centre " << cx << "," << cy << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(EllipseAntialias, ZeroRadiiDrawAtMostASmallMark) {
    BgraBitmap dot(9, 9, kBlack);
    dot.EllipseAntialias(4, 4, 0, 0, kWhite, 1);
    // No ink at all passes too; only the distance of a mark from the centre is limited.
    for (const auto& [x, y] : changed(dot)) {
        EXPECT_LE(std::abs(x - 4), 1);
        EXPECT_LE(std::abs(y - 4), 1);
    }
    // One radius 0: a flat ellipse, i.e. a short stroke along the other axis.
    BgraBitmap flat(9, 15, kBlack);
    flat.EllipseAntialias(4, 7, 0, 5, kWhite, 1);
    const PixelSet ink = changed(flat);
    // Unlike the dot, the flat ellipse must leave something, within columns 3 to 5 and rows 2 to
    // 12.
    EXPECT_FALSE(ink.empty());
    for (const auto& [x, y] : ink) {
        EXPECT_LE(std::abs(x - 4), 1);
        EXPECT_LE(std::abs(y - 7), 5);
    }
}

TEST(EllipseAntialias, HugeOrInvalidArgumentsAreClippedOrIgnored) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Call {
        double cx, cy, rx, ry, w;
    };
    // Nothing of these reaches the bitmap.
    for (const Call& k : std::vector<Call>{{10, 10, 1e9, 1e9, 1},
                                           {1e12, -1e12, 5, 5, 1},
                                           {10, 10, 5, 5, 0},
                                           {10, 10, 5, 5, -2},
                                           {nan, 10, 5, 5, 1},
                                           {10, 10, inf, 5, 1},
                                           {10, 10, 5, 5, nan}}) {
        BgraBitmap bmp(20, 20, kBlack);
        bmp.EllipseAntialias(k.cx, k.cy, k.rx, k.ry, kWhite, k.w);
        EXPECT_TRUE(changed(bmp).empty()) << k.cx << " " << k.cy << " " << k.rx << " " << k.w;
    }
    // A circle of radius 1e6 whose leftmost point is column 5 crosses the bitmap there only.
    BgraBitmap edge(20, 20, kBlack);
    // The centre is at 1e6 + 5, so the leftmost point is 5. Ten rows from the centre the arc has
    // moved by only about 100 / 2e6 = 0.00005 of a pixel, so it is practically a vertical line
    // here.
    edge.EllipseAntialias(1e6 + 5, 10, 1e6, 1e6, kWhite, 1);
    const PixelSet ink = changed(edge);
    // A huge radius alone is no reason to draw nothing: the part that crosses the bitmap has to
    // appear.
    EXPECT_FALSE(ink.empty());
    for (const auto& [x, y] : ink) {
        EXPECT_GE(x, 4);
        EXPECT_LE(x, 6);
    }
}

}  // namespace
}  // namespace hueloupe
