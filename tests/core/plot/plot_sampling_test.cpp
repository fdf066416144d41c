// The sampling walk and the sample step shared by both passes of the line plot.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/plot/line_sampling.h"
#include "core/plot/line_statistics.h"
#include "plot_test_support.h"
#include "support/colord_profile.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::makePlotLoupe;
using plot_test::setSegment;
using plot_test::SyntheticScreen;
using test::colordProfile;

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
    plot::sampleStep(L.plot, plotInputs(L), n, memo);
}

TEST(PlotSampling, WalkEndsAtTheLeftOrTopEdgeAndReadsBlackBeyondRightOrBottom) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        int nLast;       // where the pixel pass ended
        int firstBlack;  // first sample read as black (0: none)
    };
    const Case cases[] = {
        {"leftwards", 5, 10, -20, 10, 5, 0},       // walkX = 5 - N < 1 at N = 5
        {"upwards", 10, 3, 10, -30, 3, 0},         // walkY = 3 - N < 1 at N = 3
        {"rightwards", 95, 5, 130, 5, 34, 5},      // x = 100 is past the right edge
        {"downwards", 10, 40, 10, 80, 39, 10},     // y = 50 is past the bottom edge
        {"one pixel long", 10, 10, 11, 10, 1, 0},  // Trunc(C - 1) = 0: no sample
        {"leaves at once", 1, 10, -9, 10, 1, 0},   // walkX = 0 at N = 1
    };
    for (const Case& c : cases) {
        auto L = makePlotLoupe(200);
        const SyntheticScreen screen = coordinateScreen(100, 50);
        attach(*L, screen);
        setSegment(*L, c.x1, c.y1, c.x2, c.y2);
        L->plot.line.redSamples.fill(-1);
        startPlotFrame(L->plot, plotInputs(*L));
        const int nLast = plot::runPixelPass(L->plot, plotInputs(*L));
        EXPECT_EQ(nLast, c.nLast) << c.what;
        const auto& red = L->plot.line.redSamples;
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
    // Walking right from column 0: walkX = cn.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {2.4, 2}, {2.6, 3}, {4.5, 4}};
    for (const Case& c : cases) {
        auto L = makePlotLoupe(200);
        const SyntheticScreen screen = coordinateScreen(20, 20);
        attach(*L, screen);
        auto& P = L->plot.frame;
        P.startX = 0;
        P.startY = 6;
        P.segmentAngle = std::numbers::pi / 2;
        ASSERT_TRUE(plot::walkTo(P, c.cn));
        sampleOnce(*L, 1);
        EXPECT_EQ(L->st.sample.red, c.column + 1) << c.cn;
        EXPECT_EQ(L->st.sample.green, 7) << "row of point 1";
        EXPECT_EQ(L->st.sample.pixelColour, screen.image().colorAt(c.column, 6));
    }
}

// Samples one colour as line sample n.
void sampleColour(Loupe& L, int n, int r, int g, int b) {
    SyntheticScreen screen(4, 4, r, g, b);
    attach(L, screen);
    auto& P = L.plot.frame;
    P.startX = 2;
    P.startY = 2;
    P.segmentAngle = 0;
    ASSERT_TRUE(plot::walkTo(P, 0));
    sampleOnce(L, n);
    L.st.capture.screenPicture = ScreenImage{};  // the picture lives only for this call
}

TEST(PlotSampling, SampleStepFillsTheCurrentValuesAndTheArrays) {
    auto L = makePlotLoupe(200);
    sampleColour(*L, 3, 255, 0, 0);
    const auto& v = L->st.sample;
    const auto& line = L->plot.line;
    const ColourReading& cs = L->st.colours.sampleRecord;
    EXPECT_EQ(v.red, 255);
    EXPECT_EQ(v.green, 0);
    EXPECT_EQ(v.blue, 0);
    // Red in model 0: Y 21.3 %, Cb -29.8, Cr 130, relative chroma 86.1 %, hue 103 degrees.
    EXPECT_EQ(v.luma, static_cast<int>(255.0 * cs.channelLightness / 100.0));
    EXPECT_EQ(v.luma, 54);
    EXPECT_NEAR(v.chromaCb, -29.8, 0.1);
    EXPECT_NEAR(v.chromaCr, 130.3, 0.1);
    EXPECT_NEAR(v.saturation, 86.1, 0.1);
    EXPECT_NEAR(v.hue, 103, 0.5);
    EXPECT_EQ(line.redSamples[3], 255);
    EXPECT_EQ(line.greenSamples[3], 0);
    EXPECT_EQ(line.lumaSamples[3], 54);
    EXPECT_EQ(line.cbSamples[3], 29) << "magnitude, truncated";
    EXPECT_EQ(line.crSamples[3], 130);
    EXPECT_EQ(line.saturationSamples[3], static_cast<int>(v.saturation * 255 / 100));
    // atan(Cb / Cr) = atan(-0.229) = -12.9 degrees, truncated toward zero.
    EXPECT_EQ(line.hueSamples[3], -12);
}

TEST(PlotSampling, WeakSaturationForcesHueToZeroAndHueEntriesFollowTheirRule) {
    struct Case {
        const char* what;
        int r, g, b;
        bool hueForced;     // hue forced to 0 (saturation below 4 %)
        bool anglePresent;  // hueSamples takes the angle (Cr > 0 and saturation above 2 %)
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
        L->plot.line.hueSamples[4] = 33;  // the previous entry
        sampleColour(*L, 5, c.r, c.g, c.b);
        const auto& v = L->st.sample;
        const ColourReading& cs = L->st.colours.sampleRecord;
        if (c.between2And4) {
            ASSERT_GT(v.saturation, 2);
            ASSERT_LT(v.saturation, 4);
        }
        EXPECT_EQ(v.hue, c.hueForced ? 0.0 : cs.channelHue) << c.what;
        const int angle =
            static_cast<int>(std::atan(v.chromaCb / v.chromaCr) * 180.0 / std::numbers::pi);
        EXPECT_EQ(L->plot.line.hueSamples[5], c.anglePresent ? angle : 33) << c.what;
    }
}

TEST(PlotSampling, OffThePictureSamplesBlackAndNeverWritesPastTheArrays) {
    auto L = makePlotLoupe(200);
    SyntheticScreen screen(10, 10, 200, 100, 50);
    attach(*L, screen);
    auto& P = L->plot.frame;
    P.startX = 5;
    P.startY = 5;
    P.segmentAngle = std::numbers::pi / 2;
    ASSERT_TRUE(plot::walkTo(P, 20));  // column 25 of a 10-pixel picture
    sampleOnce(*L, 7);
    EXPECT_EQ(L->st.sample.red, 0);
    EXPECT_EQ(L->st.sample.luma, 0);
    EXPECT_EQ(L->plot.line.redSamples[7], 0);
    // The same pixel inside the picture reads its colour.
    ASSERT_TRUE(plot::walkTo(P, 2));
    sampleOnce(*L, 7);
    EXPECT_EQ(L->plot.line.redSamples[7], 200);
    // Sample numbers past the arrays are refused, not written.
    L->st.sample.red = -5;
    sampleOnce(*L, kMaxLineIndex + 1);
    EXPECT_EQ(L->st.sample.red, -5);
}

// Every field of two colour records, numbers compared exactly.
bool sameRecord(const ColourReading& a, const ColourReading& b) {
    const std::vector<double> x = {a.rec709Y,
                                   a.rec709Cb,
                                   a.rec709Cr,
                                   a.rec709Chroma,
                                   a.rec709ChromaRelative,
                                   a.rec709Hue,
                                   a.cieX,
                                   a.cieY,
                                   a.cieZ,
                                   a.labL,
                                   a.labA,
                                   a.labB,
                                   a.labSaturationA,
                                   a.labSaturationB,
                                   a.channelLightness,
                                   a.channelChromaX,
                                   a.channelChromaY,
                                   a.channelChroma,
                                   a.channelChromaRelative,
                                   a.channelHue,
                                   a.labChroma,
                                   a.labSaturation,
                                   a.labChromaRelative,
                                   a.labSaturationRelative,
                                   a.labHue,
                                   a.hue,
                                   a.saturation,
                                   a.luminance};
    const std::vector<double> y = {b.rec709Y,
                                   b.rec709Cb,
                                   b.rec709Cr,
                                   b.rec709Chroma,
                                   b.rec709ChromaRelative,
                                   b.rec709Hue,
                                   b.cieX,
                                   b.cieY,
                                   b.cieZ,
                                   b.labL,
                                   b.labA,
                                   b.labB,
                                   b.labSaturationA,
                                   b.labSaturationB,
                                   b.channelLightness,
                                   b.channelChromaX,
                                   b.channelChromaY,
                                   b.channelChroma,
                                   b.channelChromaRelative,
                                   b.channelHue,
                                   b.labChroma,
                                   b.labSaturation,
                                   b.labChromaRelative,
                                   b.labSaturationRelative,
                                   b.labHue,
                                   b.hue,
                                   b.saturation,
                                   b.luminance};
    return a.red == b.red && a.green == b.green && a.blue == b.blue && x == y;
}

// Every value a step sets, the same in both.
void expectSameStep(const Loupe& a, const Loupe& b, int n) {
    const ColourReading& ra = a.st.colours.sampleRecord;
    const ColourReading& rb = b.st.colours.sampleRecord;
    ASSERT_TRUE(sameRecord(ra, rb)) << "step " << n;
    const auto i = static_cast<std::size_t>(n);
    const LineSamples& la = a.plot.line;
    const LineSamples& lb = b.plot.line;
    ASSERT_EQ(la.redSamples[i], lb.redSamples[i]) << n;
    ASSERT_EQ(la.greenSamples[i], lb.greenSamples[i]) << n;
    ASSERT_EQ(la.blueSamples[i], lb.blueSamples[i]) << n;
    ASSERT_EQ(la.lumaSamples[i], lb.lumaSamples[i]) << n;
    ASSERT_EQ(la.cbSamples[i], lb.cbSamples[i]) << n;
    ASSERT_EQ(la.crSamples[i], lb.crSamples[i]) << n;
    ASSERT_EQ(la.saturationSamples[i], lb.saturationSamples[i]) << n;
    ASSERT_EQ(la.hueSamples[i], lb.hueSamples[i]) << n;
    const SampleValues& sa = a.st.sample;
    const SampleValues& sb = b.st.sample;
    ASSERT_EQ(sa.pixelColour, sb.pixelColour) << n;
    ASSERT_EQ(sa.red, sb.red) << n;
    ASSERT_EQ(sa.green, sb.green) << n;
    ASSERT_EQ(sa.blue, sb.blue) << n;
    ASSERT_EQ(sa.luma, sb.luma) << n;
    ASSERT_EQ(sa.chromaCb, sb.chromaCb) << n;
    ASSERT_EQ(sa.chromaCr, sb.chromaCr) << n;
    ASSERT_EQ(sa.saturation, sb.saturation) << n;
    ASSERT_EQ(sa.hue, sb.hue) << n;
}

TEST(PlotSampling, RunsOfEqualPixelsGiveWhatConvertingEveryPixelGives) {
    // Stripes of 1 to 6 equal pixels, some repeated after a different colour, in each model, as
    // the signal and through two monitors' profiles that split runs: a pass that takes a
    // repeated pixel's values from the step before leaves the record, the current sample and the
    // arrays exactly as one that converts every pixel.
    const int width = 120;
    SyntheticScreen screen(width, 3, 0, 0, 0);
    for (int x = 0; x < width; ++x) {
        const int run = x / (1 + x % 6);
        for (int y = 0; y < 3; ++y) {
            screen.set(x, y, (run * 37) % 256, (run * 91) % 256, (run * 53 + y) % 256);
        }
    }
    // Greys, reds (Cr > 0) and greens (Cr < 0: the hue entry repeats the one before), in runs
    // that cross the monitors' border at column 58.
    for (int x = 40; x < 80; ++x) {
        const int k = (x - 40) / 7;
        const int level = 40 + 30 * k;
        for (int y = 0; y < 3; ++y) {
            if (k % 3 == 0) {
                screen.set(x, y, level, level, level);
            } else if (k % 3 == 1) {
                screen.set(x, y, 220, level / 4, level / 3);
            } else {
                screen.set(x, y, level / 4, 210, level / 5);
            }
        }
    }
    const auto adobe = colordProfile("AdobeRGB1998.icc");
    const auto wide = colordProfile("WideGamutRGB.icc");
    for (const bool profiles : {false, true}) {
        for (const int model : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "model " << model << " profiles " << profiles);
            auto memoised = makePlotLoupe(200);
            auto fresh = makePlotLoupe(200);
            plot::ConversionMemo memo;
            for (Loupe* L : {memoised.get(), fresh.get()}) {
                L->st.views.colourModel = static_cast<ColourModel>(model);
                if (profiles) {
                    L->display.source = ValueSource::Display;
                    L->display.monitors.push_back({0, 0, 58, 3, adobe, "Adobe RGB", {}});
                    L->display.monitors.push_back({58, 0, width - 58, 3, wide, "Wide", {}});
                }
                attach(*L, screen);
                L->plot.frame.startX = 0;
                L->plot.frame.startY = 1;
                L->plot.frame.segmentAngle = std::numbers::pi / 2;
            }
            // The last steps run off the picture (black).
            for (int n = 1; n < width + 5; ++n) {
                ASSERT_TRUE(plot::walkTo(memoised->plot.frame, n));
                ASSERT_TRUE(plot::walkTo(fresh->plot.frame, n));
                plot::sampleStep(memoised->plot, plotInputs(*memoised), n, memo);
                sampleOnce(*fresh, n);
                expectSameStep(*memoised, *fresh, n);
            }
        }
    }
}

}  // namespace
}  // namespace hueloupe
