// The sampling walk and the sample step shared by both passes of the line plot.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/plot/line_sampling.h"
#include "core/plot/line_statistics.h"
#include "plot_test_support.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::makePlotLoupe;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

// A screen whose red tells the column and whose green tells the row (both + 1, so that no
// sample on the picture reads 0).
SyntheticScreen coordinateScreen(int w, int h) {
    SyntheticScreen s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.set(x, y, x + 1, y + 1, 7);
        }
    }
    return s;
}

// One sampling step on its own (a fresh memo: the conversion always runs).
void sampleOnce(Loupe& L, int n) {
    plot::ConversionMemo memo;
    plot::sampleStep(L, n, memo);
}

TEST(PlotSampling, WalkEndsAtTheLeftOrTopEdgeAndReadsBlackBeyondRightOrBottom) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        int nLast;       // where the pixel pass ended
        int firstBlack;  // first sample read as black (0: none)
    };
    const Case cases[] = {
        {"leftwards", 5, 10, -20, 10, 5, 0},       // XN = 5 - N < 1 at N = 5
        {"upwards", 10, 3, 10, -30, 3, 0},         // YN = 3 - N < 1 at N = 3
        {"rightwards", 95, 5, 130, 5, 34, 5},      // x = 100 is past the right edge
        {"downwards", 10, 40, 10, 80, 39, 10},     // y = 50 is past the bottom edge
        {"one pixel long", 10, 10, 11, 10, 1, 0},  // Trunc(C - 1) = 0: no sample
        {"leaves at once", 1, 10, -9, 10, 1, 0},   // XN = 0 at N = 1
    };
    for (const Case& c : cases) {
        auto L = makePlotLoupe(200);
        const SyntheticScreen screen = coordinateScreen(100, 50);
        attach(*L, screen);
        setSegment(*L, c.x1, c.y1, c.x2, c.y2);
        L->st.line.ARRRED.fill(-1);
        L->PLOTLINE.INIT(*L);
        const int nLast = plot::runPixelPass(*L);
        EXPECT_EQ(nLast, c.nLast) << c.what;
        const auto& red = L->st.line.ARRRED;
        // Samples 1 .. nLast - 1 were taken in every case that ended early or ran fully; the
        // sample at which the walk left was not.
        const bool ranFully = c.firstBlack != 0;
        const int taken = ranFully ? nLast : nLast - 1;
        for (int n = 1; n <= taken; ++n) {
            const int value = red[static_cast<std::size_t>(n)];
            if (c.firstBlack != 0 && n >= c.firstBlack) {
                EXPECT_EQ(value, 0) << c.what << " n=" << n;
            } else {
                EXPECT_GT(value, 0) << c.what << " n=" << n;
            }
        }
        EXPECT_EQ(red[static_cast<std::size_t>(taken + 1)], -1) << c.what << " not sampled";
        EXPECT_EQ(red[0], -1) << "entry 0 is never written";
    }
}

TEST(PlotSampling, PixelPositionRoundsHalvesToEven) {
    struct Case {
        double cn;
        int column;
    };
    // Walking right from column 0: XN = cn.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {2.4, 2}, {2.6, 3}, {4.5, 4}};
    for (const Case& c : cases) {
        auto L = makePlotLoupe(200);
        const SyntheticScreen screen = coordinateScreen(20, 20);
        attach(*L, screen);
        auto& P = L->PLOTLINE;
        P.X1 = 0;
        P.Y1 = 6;
        P.ALPHA = std::numbers::pi / 2;
        ASSERT_TRUE(plot::walkTo(P, c.cn));
        sampleOnce(*L, 1);
        EXPECT_EQ(L->st.sample.MOUSERED, c.column + 1) << c.cn;
        EXPECT_EQ(L->st.sample.MOUSEGREEN, 7) << "row of point 1";
        EXPECT_EQ(L->st.sample.TGCOLOR, screen.image().colorAt(c.column, 6));
    }
}

// Samples one colour as line sample n.
void sampleColour(Loupe& L, int n, int r, int g, int b) {
    SyntheticScreen screen(4, 4, r, g, b);
    attach(L, screen);
    auto& P = L.PLOTLINE;
    P.X1 = 2;
    P.Y1 = 2;
    P.ALPHA = 0;
    ASSERT_TRUE(plot::walkTo(P, 0));
    sampleOnce(L, n);
    L.st.capture.SCREENIMAGE = ScreenImage{};  // the picture lives only for this call
}

TEST(PlotSampling, SampleStepFillsTheCurrentValuesAndTheArrays) {
    auto L = makePlotLoupe(200);
    sampleColour(*L, 3, 255, 0, 0);
    const auto& v = L->st.sample;
    const auto& line = L->st.line;
    const TColorSpace& cs = L->st.colours.COLORSPACE;
    EXPECT_EQ(v.MOUSERED, 255);
    EXPECT_EQ(v.MOUSEGREEN, 0);
    EXPECT_EQ(v.MOUSEBLUE, 0);
    // Red in model 0: Y 21.3 %, Cb -29.8, Cr 130, CREL 86.1 %, hue 103 degrees.
    EXPECT_EQ(v.LUMY, static_cast<int>(255.0 * cs.CH1 / 100.0));
    EXPECT_EQ(v.LUMY, 54);
    EXPECT_NEAR(v.CB_709, -29.8, 0.1);
    EXPECT_NEAR(v.CR_709, 130.3, 0.1);
    EXPECT_NEAR(v.SAT_709, 86.1, 0.1);
    EXPECT_NEAR(v.HUE_709, 103, 0.5);
    EXPECT_EQ(line.ARRRED[3], 255);
    EXPECT_EQ(line.ARRGREEN[3], 0);
    EXPECT_EQ(line.ARRLUM[3], 54);
    EXPECT_EQ(line.ARRCB[3], 29) << "magnitude, truncated";
    EXPECT_EQ(line.ARRCR[3], 130);
    EXPECT_EQ(line.ARRSAT[3], static_cast<int>(v.SAT_709 * 255 / 100));
    // atan(Cb / Cr) = atan(-0.229) = -12.9 degrees, truncated toward zero.
    EXPECT_EQ(line.ARRHUE[3], -12);
}

TEST(PlotSampling, WeakSaturationForcesHueToZeroAndHueEntriesFollowTheirRule) {
    struct Case {
        const char* what;
        int r, g, b;
        bool hueForced;     // HUE_709 forced to 0 (saturation below 4 %)
        bool anglePresent;  // ARRHUE takes the angle (Cr > 0 and saturation above 2 %)
        bool between2And4;  // the case needs a saturation strictly between 2 and 4 %
    };
    const Case cases[] = {
        {"saturated red", 255, 0, 0, false, true, false},
        {"pale red, 2-4 %", 137, 128, 128, true, true, true},
        {"grey", 128, 128, 128, true, false, false},
        {"blue, Cr below 0", 0, 0, 255, false, false, false},
    };
    for (const Case& c : cases) {
        auto L = makePlotLoupe(200);
        L->st.line.ARRHUE[4] = 33;  // the previous entry
        sampleColour(*L, 5, c.r, c.g, c.b);
        const auto& v = L->st.sample;
        const TColorSpace& cs = L->st.colours.COLORSPACE;
        if (c.between2And4) {
            ASSERT_GT(v.SAT_709, 2);
            ASSERT_LT(v.SAT_709, 4);
        }
        EXPECT_EQ(v.HUE_709, c.hueForced ? 0.0 : cs.CH5) << c.what;
        const int angle =
            static_cast<int>(std::atan(v.CB_709 / v.CR_709) * 180.0 / std::numbers::pi);
        EXPECT_EQ(L->st.line.ARRHUE[5], c.anglePresent ? angle : 33) << c.what;
    }
}

TEST(PlotSampling, OffThePictureSamplesBlackAndNeverWritesPastTheArrays) {
    auto L = makePlotLoupe(200);
    SyntheticScreen screen(10, 10, 200, 100, 50);
    attach(*L, screen);
    auto& P = L->PLOTLINE;
    P.X1 = 5;
    P.Y1 = 5;
    P.ALPHA = std::numbers::pi / 2;
    ASSERT_TRUE(plot::walkTo(P, 20));  // column 25 of a 10-pixel picture
    sampleOnce(*L, 7);
    EXPECT_EQ(L->st.sample.MOUSERED, 0);
    EXPECT_EQ(L->st.sample.LUMY, 0);
    EXPECT_EQ(L->st.line.ARRRED[7], 0);
    // The same pixel inside the picture reads its colour.
    ASSERT_TRUE(plot::walkTo(P, 2));
    sampleOnce(*L, 7);
    EXPECT_EQ(L->st.line.ARRRED[7], 200);
    // Sample numbers past the arrays are refused, not written.
    L->st.sample.MOUSERED = -5;
    sampleOnce(*L, kMaxLineIndex + 1);
    EXPECT_EQ(L->st.sample.MOUSERED, -5);
}

// Every field of two colour records, numbers compared exactly.
bool sameRecord(const TColorSpace& a, const TColorSpace& b) {
    const std::vector<double> x = {
        a.REC709_Y, a.REC709_CB, a.REC709_CR, a.REC709_C, a.REC709_CREL, a.REC709_H,   a.LAB_X,
        a.LAB_Y,    a.LAB_Z,     a.LAB_L,     a.LAB_A,    a.LAB_B,       a.LAB_AS,     a.LAB_BS,
        a.CH1,      a.CH2,       a.CH3,       a.CH4,      a.CH4REL,      a.CH5,        a.LAB_C,
        a.LAB_S,    a.LAB_CREL,  a.LAB_SREL,  a.LAB_H,    a.HUE,         a.SATURATION, a.LUMINANCE};
    const std::vector<double> y = {
        b.REC709_Y, b.REC709_CB, b.REC709_CR, b.REC709_C, b.REC709_CREL, b.REC709_H,   b.LAB_X,
        b.LAB_Y,    b.LAB_Z,     b.LAB_L,     b.LAB_A,    b.LAB_B,       b.LAB_AS,     b.LAB_BS,
        b.CH1,      b.CH2,       b.CH3,       b.CH4,      b.CH4REL,      b.CH5,        b.LAB_C,
        b.LAB_S,    b.LAB_CREL,  b.LAB_SREL,  b.LAB_H,    b.HUE,         b.SATURATION, b.LUMINANCE};
    return a.R == b.R && a.G == b.G && a.B == b.B && x == y && a.HSKIN_MIN == b.HSKIN_MIN &&
           a.HSKIN_MAX == b.HSKIN_MAX && a.NAME_CH1 == b.NAME_CH1 && a.NAME_CH2 == b.NAME_CH2 &&
           a.NAME_CH3 == b.NAME_CH3 && a.NAME_CH4 == b.NAME_CH4 && a.NAME_CH5 == b.NAME_CH5 &&
           a.NAME_HUE == b.NAME_HUE && a.NAME_SATURATION == b.NAME_SATURATION &&
           a.NAME_LUMINANCE == b.NAME_LUMINANCE && a.NAME_COLORSPACE == b.NAME_COLORSPACE;
}

TEST(PlotSampling, RunsOfEqualPixelsGiveWhatConvertingEveryPixelGives) {
    // Stripes of 1 to 6 equal pixels, some repeated after a different colour, in each model:
    // a pass that skips repeated conversions leaves the record and the arrays exactly as one
    // that converts every pixel.
    const int width = 120;
    SyntheticScreen screen(width, 3, 0, 0, 0);
    for (int x = 0; x < width; ++x) {
        const int run = x / (1 + x % 6);
        for (int y = 0; y < 3; ++y) {
            screen.set(x, y, (run * 37) % 256, (run * 91) % 256, (run * 53 + y) % 256);
        }
    }
    for (const int model : {0, 1, 2}) {
        auto memoised = makePlotLoupe(200);
        auto fresh = makePlotLoupe(200);
        plot::ConversionMemo memo;
        for (Loupe* L : {memoised.get(), fresh.get()}) {
            L->st.views.INDCOLORSPACE = model;
            attach(*L, screen);
            L->PLOTLINE.X1 = 0;
            L->PLOTLINE.Y1 = 1;
            L->PLOTLINE.ALPHA = std::numbers::pi / 2;
        }
        for (int n = 1; n < width + 5; ++n) {  // the last steps run off the picture (black)
            ASSERT_TRUE(plot::walkTo(memoised->PLOTLINE, n));
            ASSERT_TRUE(plot::walkTo(fresh->PLOTLINE, n));
            plot::sampleStep(*memoised, n, memo);
            sampleOnce(*fresh, n);
            const TColorSpace& a = memoised->st.colours.COLORSPACE;
            const TColorSpace& b = fresh->st.colours.COLORSPACE;
            ASSERT_TRUE(sameRecord(a, b)) << "model " << model << " step " << n;
            const auto i = static_cast<std::size_t>(n);
            ASSERT_EQ(memoised->st.line.ARRHUE[i], fresh->st.line.ARRHUE[i]) << n;
            ASSERT_EQ(memoised->st.line.ARRSAT[i], fresh->st.line.ARRSAT[i]) << n;
            ASSERT_EQ(memoised->st.line.ARRLUM[i], fresh->st.line.ARRLUM[i]) << n;
            ASSERT_EQ(memoised->st.sample.HUE_709, fresh->st.sample.HUE_709) << n;
        }
    }
}

}  // namespace
}  // namespace hueloupe
