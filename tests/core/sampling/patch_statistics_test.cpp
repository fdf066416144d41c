// The measured patches: geometry, means, deviations, neighbour distance, the samples sent to the
// vectorscope and the selected patch's samples.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "core/colour/color_space.h"
#include "core/sampling/loupe.h"
#include "core/sampling/measure.h"
#include "core/sampling/pass_test_support.h"
#include "core/sampling/sampling_pass.h"
#include "core/scope/traces.h"

namespace hueloupe {
namespace {

using test::SyntheticScreen;
using testsupport::placePoint;
using testsupport::setUpWindows;

// One full pass with the pointer at (x, y).
void pass(Loupe& L, const SyntheticScreen& screen, int x, int y) {
    ASSERT_TRUE(runSamplingPass(L, screen.image(), x, y));
}

ColourReading converted(int r, int g, int b, int model) {
    ColourReading cs;
    cs.reset();
    cs.red = r;
    cs.green = g;
    cs.blue = b;
    if (model == 0) {
        cs.rgbToYch();
    } else if (model == 1) {
        cs.rgbToLch();
    } else {
        cs.rgbToLsh();
    }
    return cs;
}

// ---------------------------------------------------------------------------------------------
// Geometry

struct StripeCase {
    int zoom;
    int first;  // first screen column (and row) of a patch around 30
    int last;
};

class PatchGeometryTest : public ::testing::TestWithParam<StripeCase> {};

// A one-pixel stripe of red 255 on black: inside the patch it adds 255 * S / (S * S) to the
// mean, just outside it adds nothing. Checked at both ends, for columns and for rows.
TEST_P(PatchGeometryTest, PatchCoversExactlyItsColumnsAndRows) {
    const StripeCase c = GetParam();
    const int side = c.last - c.first + 1;
    for (const bool vertical : {true, false}) {
        for (const int at : {c.first - 1, c.first, c.last, c.last + 1}) {
            Loupe L;
            setUpWindows(L);
            L.magnifier.setZoom(c.zoom);
            SyntheticScreen screen(64, 64);
            if (vertical) {
                screen.fillRect(at, 0, at + 1, 64, 255, 0, 0);
            } else {
                screen.fillRect(0, at, 64, at + 1, 255, 0, 0);
            }
            pass(L, screen, 30, 30);
            const bool inside = at >= c.first && at <= c.last;
            const double expected = inside ? 255.0 / side : 0.0;
            EXPECT_DOUBLE_EQ(L.st.measurement.patches[0].mean.red, expected)
                << "zoom " << c.zoom << (vertical ? " column " : " row ") << at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryZoom, PatchGeometryTest,
                         ::testing::Values(StripeCase{1, 20, 39}, StripeCase{2, 25, 34},
                                           StripeCase{4, 27, 31}, StripeCase{10, 29, 30},
                                           StripeCase{kOnePixelZoom, 30, 30}));

TEST(PatchGeometry, SizeAndCountFollowTheZoom) {
    struct Row {
        int zoom;
        int last;
        double count;
        double half;
    };
    for (const Row r : {Row{1, 19, 400, 10}, Row{2, 9, 100, 5}, Row{4, 4, 25, 2.5},
                        Row{10, 1, 4, 1}, Row{kOnePixelZoom, 0, 1, 0}}) {
        const PatchGeometry g = patchGeometry(r.zoom);
        EXPECT_EQ(g.last, r.last) << r.zoom;
        EXPECT_DOUBLE_EQ(g.count, r.count) << r.zoom;
        EXPECT_DOUBLE_EQ(g.half, r.half) << r.zoom;
    }
}

// A checkerboard of one-pixel black and white squares: the 2 x 2 patch averages a black and
// a white pair wherever it stands, the one-pixel patch reads the pixel at the point, also at
// the capture's first and last column and row.
TEST(PatchGeometry, OnePixelPatchReadsThePixelAtThePoint) {
    SyntheticScreen screen(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int v = (x + y) % 2 == 0 ? 0 : 255;
            screen.set(x, y, v, v, v);
        }
    }
    struct Row {
        int x, y;
        double onePixel;  // the pixel's level
    };
    for (const Row r : {Row{7, 7, 0}, Row{8, 7, 255}, Row{1, 0, 255}, Row{0, 0, 0}, Row{15, 15, 0},
                        Row{15, 14, 255}}) {
        for (const int zoom : {10, kOnePixelZoom}) {
            Loupe L;
            setUpWindows(L);
            L.magnifier.setZoom(zoom);
            placePoint(L, 1, r.x, r.y);
            pass(L, screen, 8, 8);
            const auto& st = L.st.measurement.patches;
            if (zoom == kOnePixelZoom) {
                EXPECT_EQ(st[1].mean.red, r.onePixel) << r.x << "," << r.y;
                EXPECT_EQ(st[1].mean.luma, r.onePixel) << r.x << "," << r.y;
                // The first pass deviates from a zero reference: by the value itself.
                EXPECT_EQ(st[1].deviation.red, r.onePixel) << r.x << "," << r.y;
            } else if (r.x > 0 && r.y > 0) {
                EXPECT_EQ(st[1].mean.red, 127.5) << r.x << "," << r.y;
            }
        }
    }
}

// Z = 4 at px = 1: the columns are -1 (outside, black), 0, 0, 1 and 2, truncated toward zero.
TEST(PatchGeometry, ZoomFourNearLeftEdgeTruncatesTowardZero) {
    Loupe L;
    setUpWindows(L);
    L.magnifier.setZoom(4);
    SyntheticScreen screen(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            screen.set(x, y, 10 * (x + 1), 10 * (y + 1), 0);  // red by column, green by row
        }
    }
    placePoint(L, 1, 1, 8);
    placePoint(L, 2, 8, 1);
    pass(L, screen, 8, 8);
    // (0 + 10 + 10 + 20 + 30) / 5; flooring would read columns -2, -1, 0, 1, 2 and give 12.
    EXPECT_DOUBLE_EQ(L.st.measurement.patches[1].mean.red, 14.0);
    EXPECT_DOUBLE_EQ(L.st.measurement.patches[2].mean.green, 14.0);
}

// Zoom 10: a 2 x 2 patch, px - 1..px by py - 1..py, divided by N = 4.
TEST(PatchGeometry, ZoomTenIsTwoByTwoOfFour) {
    Loupe L;
    setUpWindows(L);
    SyntheticScreen screen(16, 16);
    screen.set(4, 4, 10, 0, 0);
    screen.set(5, 4, 20, 0, 0);
    screen.set(4, 5, 30, 0, 0);
    screen.set(5, 5, 41, 0, 0);
    screen.set(6, 6, 255, 0, 0);  // the neighbour of (5, 5) only, never a sample
    pass(L, screen, 5, 5);
    EXPECT_DOUBLE_EQ(L.st.measurement.patches[0].mean.red, (10 + 20 + 30 + 41) / 4.0);
    // The readout shows the truncated means.
    EXPECT_EQ(L.ui.rgbReadoutLabel.caption, "R 25\nG 0\nB 0");
}

// ---------------------------------------------------------------------------------------------
// Samples outside the capture

TEST(PatchStatistics, PointerOutsideGivesBlackMeans) {
    for (const auto& [x, y] :
         {std::pair{0, 8}, std::pair{8, 0}, std::pair{-5, 8}, std::pair{16, 8}, std::pair{8, 16}}) {
        Loupe L;
        setUpWindows(L);
        SyntheticScreen screen(16, 16, 255, 255, 255);
        pass(L, screen, x, y);
        const auto& st = L.st.measurement.patches;
        EXPECT_EQ(L.st.points.x[0], -100);
        EXPECT_DOUBLE_EQ(st[0].mean.red, 0.0) << x << "," << y;
        EXPECT_DOUBLE_EQ(st[0].mean.green, 0.0);
        EXPECT_DOUBLE_EQ(st[0].mean.blue, 0.0);
        EXPECT_DOUBLE_EQ(st[0].mean.luma, 0.0);
        EXPECT_DOUBLE_EQ(st[0].mean.chroma, 0.0);
        // Black has the undefined hue -1 in every sample.
        EXPECT_DOUBLE_EQ(st[0].mean.hue, -1.0);
    }
}

// A 10 x 10 patch at px = 2 reads columns -3..6: three of its ten columns are black.
TEST(PatchStatistics, HalfOutsidePatchCountsOutsideSamplesAsBlack) {
    Loupe L;
    setUpWindows(L);
    L.magnifier.setZoom(2);
    SyntheticScreen screen(40, 40, 255, 255, 255);
    placePoint(L, 1, 2, 20);
    placePoint(L, 2, 20, 38);  // rows 33..42: 40, 41 and 42 are outside
    pass(L, screen, 20, 20);
    EXPECT_DOUBLE_EQ(L.st.measurement.patches[1].mean.red, 255.0 * 70 / 100);
    EXPECT_DOUBLE_EQ(L.st.measurement.patches[2].mean.blue, 255.0 * 70 / 100);
    EXPECT_DOUBLE_EQ(L.st.measurement.patches[0].mean.green, 255.0);
}

// ---------------------------------------------------------------------------------------------
// Deviations, references and the neighbour distance

TEST(PatchStatistics, FirstPassDeviationIsRmsOfSamplesThenAgainstPreviousMeans) {
    Loupe L;
    setUpWindows(L);
    SyntheticScreen screen(16, 16);
    screen.set(4, 4, 10, 0, 0);
    screen.set(5, 4, 20, 0, 0);
    screen.set(4, 5, 30, 0, 0);
    screen.set(5, 5, 40, 0, 0);
    pass(L, screen, 5, 5);
    const auto& st = L.st.measurement.patches;
    // References are zero before the first pass.
    EXPECT_NEAR(st[0].deviation.red, std::sqrt((100.0 + 400 + 900 + 1600) / 4), 1e-12);
    EXPECT_DOUBLE_EQ(st[0].previousMean.red, 0.0);
    pass(L, screen, 5, 5);
    // Against the first pass's mean, 25.
    EXPECT_DOUBLE_EQ(st[0].previousMean.red, 25.0);
    EXPECT_NEAR(st[0].deviation.red, std::sqrt((225.0 + 25 + 25 + 225) / 4), 1e-12);

    // The references belong to the patch index: moving the pointer onto a uniform red 30 area
    // shows the movement, once.
    screen.fillRect(8, 8, 16, 16, 30, 0, 0);
    pass(L, screen, 12, 12);
    EXPECT_NEAR(st[0].deviation.red, 5.0, 1e-12);
    pass(L, screen, 12, 12);
    EXPECT_DOUBLE_EQ(st[0].deviation.red, 0.0);
}

class UniformAreaTest : public ::testing::TestWithParam<int> {};

// A uniform, still area: every deviation and the neighbour distance are 0 from the second
// pass on, in every model; on the first pass they are the values themselves.
TEST_P(UniformAreaTest, DeviationsVanishFromTheSecondPass) {
    Loupe L;
    setUpWindows(L);
    L.st.views.colourModel = static_cast<ColourModel>(GetParam());
    L.magnifier.setZoom(4);
    SyntheticScreen screen(32, 32, 200, 150, 120);
    placePoint(L, 1, 10, 10);
    pass(L, screen, 20, 20);
    const auto& st = L.st.measurement.patches;
    EXPECT_DOUBLE_EQ(st[1].deviation.red, 200.0);
    EXPECT_GT(st[1].deviation.chromaCb, 1.0);
    for (int run = 0; run < 2; ++run) {
        pass(L, screen, 20, 20);
        for (int i = 0; i <= 1; ++i) {
            for (const double d :
                 {st[i].deviation.red, st[i].deviation.green, st[i].deviation.blue,
                  st[i].deviation.luma, st[i].deviation.chromaCb, st[i].deviation.chromaCr,
                  st[i].deviation.chroma, st[i].deviation.saturation, st[i].deviation.hue,
                  st[i].neighbourDistance}) {
                EXPECT_NEAR(d, 0.0, 1e-9) << "patch " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, UniformAreaTest, ::testing::Values(0, 1, 2));

// The means of each model's channels, with the first channel truncated to levels per sample.
TEST(PatchStatistics, MeansOfAUniformPatchInEachModel) {
    for (const int model : {0, 1, 2}) {
        Loupe L;
        setUpWindows(L);
        L.st.views.colourModel = static_cast<ColourModel>(model);
        SyntheticScreen screen(16, 16, 255, 0, 0);
        pass(L, screen, 8, 8);
        const ColourReading cs = converted(255, 0, 0, model);
        const auto& st = L.st.measurement.patches;
        EXPECT_DOUBLE_EQ(st[0].mean.luma, static_cast<int>(255 * cs.channelLightness / 100))
            << model;
        EXPECT_NE(st[0].mean.luma, 255 * cs.channelLightness / 100) << "truncated per sample";
        EXPECT_NEAR(st[0].mean.chromaCb, cs.channelChromaX, 1e-9);
        EXPECT_NEAR(st[0].mean.chromaCr, cs.channelChromaY, 1e-9);
        EXPECT_NEAR(st[0].mean.chroma, cs.channelChroma, 1e-9);
        EXPECT_NEAR(st[0].mean.saturation, cs.channelChromaRelative, 1e-9);
        EXPECT_NEAR(st[0].mean.hue, cs.channelHue, 1e-9);
    }
    // In the L*S*h model the chroma pair is the saturation vector, not a*, b*.
    Loupe L;
    setUpWindows(L);
    L.st.views.colourModel = ColourModel::Lsh;
    pass(L, SyntheticScreen(16, 16, 255, 0, 0), 8, 8);
    EXPECT_NEAR(L.st.measurement.patches[0].mean.chromaCb, 68.3, 0.1);
    EXPECT_NEAR(L.st.measurement.patches[0].mean.chromaCr, 57.3, 0.1);
}

// Only the diagonal neighbour of the last sample (5, 5) is grey; the first channel enters in
// levels without truncation.
TEST(PatchStatistics, NeighbourDistanceUsesUntruncatedFirstChannel) {
    Loupe L;
    setUpWindows(L);
    L.st.views.colourModel = ColourModel::Lch;
    SyntheticScreen screen(16, 16);
    screen.set(6, 6, 128, 128, 128);
    pass(L, screen, 5, 5);
    const ColourReading grey = converted(128, 128, 128, 1);
    const double level = 255 * grey.channelLightness / 100;  // about 136.6
    EXPECT_NEAR(L.st.measurement.patches[0].neighbourDistance, std::sqrt(level * level / 4), 1e-3);
    EXPECT_GT(std::abs(L.st.measurement.patches[0].neighbourDistance -
                       std::sqrt(static_cast<int>(level) * static_cast<int>(level) / 4.0)),
              0.2);
}

// Fewer points than the last pass: the patches past them keep what that pass measured, and
// their previous means are still the means they had when they were last measured.
TEST(PatchStatistics, PatchesPastThePointsKeepTheirLastMeasurement) {
    Loupe L;
    setUpWindows(L);
    const SyntheticScreen screen(32, 32, 40, 80, 120);
    placePoint(L, 1, 10, 10);
    placePoint(L, 2, 20, 20);
    pass(L, screen, 8, 8);
    const PatchStats second = L.st.measurement.patches[2];
    L.st.points.count = 1;
    pass(L, SyntheticScreen(32, 32, 1, 2, 3), 8, 8);
    const auto& st = L.st.measurement.patches;
    EXPECT_EQ(L.st.measurement.lastPatch, 1);
    EXPECT_DOUBLE_EQ(st[1].mean.red, 1.0);
    EXPECT_DOUBLE_EQ(st[1].previousMean.red, 40.0);
    EXPECT_DOUBLE_EQ(st[2].mean.red, second.mean.red);
    EXPECT_DOUBLE_EQ(st[2].deviation.blue, second.deviation.blue);
    // Placed again, point 2's deviations are against its means of the first pass.
    L.st.points.count = 2;
    pass(L, SyntheticScreen(32, 32, 50, 80, 120), 8, 8);
    EXPECT_DOUBLE_EQ(st[2].previousMean.red, 40.0);
    EXPECT_DOUBLE_EQ(st[2].deviation.red, 10.0);
    EXPECT_DOUBLE_EQ(st[2].deviation.green, 0.0);
}

// ---------------------------------------------------------------------------------------------
// The selected patch: readouts, labels and its samples

// The selected patch's samples are its own, the last one at its last column and row.
TEST(PatchSelection, SelectedSamplesAreThoseOfTheSelectedPatch) {
    struct Row {
        int zoom;
        int dx;  // the last sample's column (and row) relative to the point
    };
    for (const Row r : {Row{kOnePixelZoom, 0}, Row{10, 0}, Row{4, 1}, Row{2, 4}, Row{1, 9}}) {
        Loupe L;
        setUpWindows(L);
        L.magnifier.setZoom(r.zoom);
        SyntheticScreen screen(64, 64, 10, 10, 10);
        screen.set(30 + r.dx, 30 + r.dx, 200, 100, 50);
        placePoint(L, 1, 30, 30);
        placePoint(L, 2, 50, 50);
        L.st.points.selected = 1;
        pass(L, screen, 12, 12);
        const auto samples = L.st.measurement.selectedSamples();
        ASSERT_EQ(samples.size(), L.st.measurement.patchSamples(1).size()) << r.zoom;
        ASSERT_EQ(samples.data(), L.st.measurement.patchSamples(1).data()) << r.zoom;
        const PatchSample& v = samples.back();
        const ColourReading cs = converted(200, 100, 50, 0);
        EXPECT_EQ(v.red, 200) << r.zoom;
        EXPECT_EQ(v.green, 100);
        EXPECT_EQ(v.blue, 50);
        EXPECT_EQ(v.luma, static_cast<int>(255 * cs.channelLightness / 100));
        EXPECT_DOUBLE_EQ(v.chromaCb, cs.channelChromaX);
        EXPECT_DOUBLE_EQ(v.chromaCr, cs.channelChromaY);
        EXPECT_DOUBLE_EQ(v.saturation, cs.channelChromaRelative);
        EXPECT_DOUBLE_EQ(v.hue, cs.channelHue);
    }
}

TEST(PatchSelection, LabelsNameTheSelectedPointAndThePointer) {
    Loupe L;
    setUpWindows(L);
    L.ui.segmentLabel.caption = "old";
    SyntheticScreen screen(64, 64, 100, 0, 0);
    placePoint(L, 1, 30, 31);
    placePoint(L, 2, 40, 41);
    L.st.points.selected = 2;
    pass(L, screen, 7, 9);
    EXPECT_EQ(L.ui.xCoordinatesLabel.caption, "x2:40 x:7");
    EXPECT_EQ(L.ui.yCoordinatesLabel.caption, "y2:41 y:9");
    EXPECT_EQ(L.ui.segmentLabel.caption, "");

    // Pointer outside: its position reads -100.
    pass(L, screen, 0, 9);
    EXPECT_EQ(L.ui.xCoordinatesLabel.caption, "x2:40 x:-100");

    // Line mode leaves the three labels alone (no line is drawn: both ends are point 1).
    L.ui.mode = MeasuringMode::Line;
    L.st.points.lineStart = 1;
    L.st.points.lineEnd = 1;
    L.ui.xCoordinatesLabel.caption = "kept";
    pass(L, screen, 7, 9);
    EXPECT_EQ(L.ui.xCoordinatesLabel.caption, "kept");
}

TEST(PatchSelection, PlotCursorInColourStripOverridesReadout) {
    Loupe L;
    setUpWindows(L);
    L.plot.cursors.secondCursorPlaced = true;
    L.st.sample.cursorRed = 1;
    L.st.sample.cursorGreen = 2;
    L.st.sample.cursorBlue = 3;
    pass(L, SyntheticScreen(16, 16, 100, 100, 100), 8, 8);
    EXPECT_EQ(L.ui.rgbReadoutLabel.caption, "R 1\nG 2\nB 3");
    L.plot.cursors.secondCursorPlaced = false;
    pass(L, SyntheticScreen(16, 16, 100, 100, 100), 8, 8);
    EXPECT_EQ(L.ui.rgbReadoutLabel.caption, "R 100\nG 100\nB 100");
}

// selected past count: no measured patch is selected (no readout), but the selected patch's
// samples are read at the stale stored position of that index, without statistics.
TEST(PatchSelection, SelectionPastNumPointsSamplesStalePosition) {
    Loupe L;
    setUpWindows(L);
    SyntheticScreen screen(32, 32, 10, 10, 10);
    screen.set(20, 20, 250, 0, 0);
    L.st.points.x[3] = 20;
    L.st.points.y[3] = 20;
    L.st.points.count = 1;
    L.st.points.x[1] = 5;
    L.st.points.y[1] = 5;
    L.st.points.selected = 3;
    L.st.measurement.patches[3].mean.red = 7;
    pass(L, screen, 8, 8);
    EXPECT_EQ(L.ui.rgbReadoutLabel.caption, "");
    const auto samples = L.st.measurement.selectedSamples();
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples[0].red, 10);  // (19, 19)
    EXPECT_EQ(samples[3].red, 250);
    EXPECT_EQ(samples[3].green, 0);
    EXPECT_DOUBLE_EQ(L.st.measurement.patches[3].mean.red, 7.0);
}

TEST(PatchSelection, IndexesBeyondTheArraysAreIgnored) {
    Loupe L;
    setUpWindows(L);
    SyntheticScreen screen(32, 32, 10, 20, 30);
    L.st.points.count = 150;
    L.st.points.selected = 150;
    pass(L, screen, 8, 8);
    // Every index the arrays hold was measured (all placed at the origin, stored zero).
    EXPECT_DOUBLE_EQ(L.st.measurement.patches[100].mean.blue, 30.0 / 4);
    EXPECT_EQ(L.st.measurement.lastPatch, 100);
    EXPECT_TRUE(L.st.measurement.selectedSamples().empty());
    L.st.points.count = 3;
    L.st.points.selected = -1;
    pass(L, screen, 8, 8);
    EXPECT_TRUE(L.st.measurement.selectedSamples().empty());
    EXPECT_EQ(L.st.measurement.lastPatch, 3);
    EXPECT_DOUBLE_EQ(L.st.measurement.patches[3].mean.blue, 30.0 / 4);
}

// ---------------------------------------------------------------------------------------------
// Samples sent to the vectorscope

struct ScopeCase {
    const char* what;
    bool lineMode;
    int zoom;
    int pointX;  // point 1, at row 30 of a 64 x 64 grey screen
    int select;
    bool plotted;
};

void PrintTo(const ScopeCase& c, std::ostream* os) {
    *os << c.what;
}

// The real measuring step and the patches' traces on a fresh copy of the graticule, without
// the rest of the pass (whose selected patch and highlighted points also mark the centre).
void measureAndTrace(Loupe& L, const SyntheticScreen& screen) {
    measure({.screen = screen.image(),
             .points = L.st.points,
             .geometry = patchGeometry(L.magnifier.zoom()),
             .colourModel = L.st.views.colourModel,
             .display = L.display},
            L.st.colours, L.st.measurement);
    L.scope.picture.Assign(L.scope.graticulePicture);
    drawPatchTraces(L.scope, scopeAxes(L.st.views.colourModel, L.ui), L.st.measurement, L.averaging,
                    lineMode(L.ui));
}

class PatchScopeTest : public ::testing::TestWithParam<ScopeCase> {};

// The measured patches' traces alone on a grey screen: every plotted sample lands on the scope
// centre. Index 0 sits well inside, so it shows only when selected.
TEST_P(PatchScopeTest, QualifyingSamplesReachTheScope) {
    const ScopeCase c = GetParam();
    Loupe L;
    setUpWindows(L);
    L.ui.mode = c.lineMode ? MeasuringMode::Line : MeasuringMode::MultiPatch;
    L.magnifier.setZoom(c.zoom);
    L.scope.centreRow = 50;
    L.scope.scale = 0.25;
    SyntheticScreen screen(64, 64, 128, 128, 128);
    L.st.points.x[0] = 30;
    L.st.points.y[0] = 30;
    placePoint(L, 1, c.pointX, 30);
    L.st.points.selected = c.select;
    measureAndTrace(L, screen);
    const BgraPixel centre = L.scope.picture.getPixel(76, 50);
    EXPECT_EQ(centre != BGRA(0, 0, 0), c.plotted) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, PatchScopeTest,
    ::testing::Values(ScopeCase{"point inside, zoom 10", false, 10, 30, 5, true},
                      ScopeCase{"px = 10 / Z at zoom 10", false, 10, 1, 5, false},
                      ScopeCase{"px = 10 / Z + 1 at zoom 10", false, 10, 2, 5, true},
                      ScopeCase{"px = 10 / Z at zoom 2", false, 2, 5, 5, false},
                      ScopeCase{"px = 10 / Z + 1 at zoom 2", false, 2, 6, 5, true},
                      ScopeCase{"px = 2 at zoom 4", false, 4, 2, 5, false},
                      ScopeCase{"px = 3 at zoom 4", false, 4, 3, 5, true},
                      ScopeCase{"px = W - 10 / Z at zoom 1", false, 1, 54, 5, false},
                      ScopeCase{"px = W - 10 / Z - 1 at zoom 1", false, 1, 53, 5, true},
                      ScopeCase{"px = 0 with one pixel", false, kOnePixelZoom, 0, 5, false},
                      ScopeCase{"px = 1 with one pixel", false, kOnePixelZoom, 1, 5, true},
                      ScopeCase{"px = W - 1 with one pixel", false, kOnePixelZoom, 63, 5, true},
                      ScopeCase{"edge point but selected", false, 10, 1, 1, true},
                      ScopeCase{"line mode, not selected", true, 10, 30, 5, false},
                      ScopeCase{"line mode, selected", true, 10, 30, 1, true},
                      ScopeCase{"pointer selected", false, 10, 1, 0, true}));

// While the averaging set is not empty each patch plots its averaging-set mean; entry 0 of
// the sums is zero, so the pointer patch marks the origin with a green 8 x 8 outline.
TEST(PatchScope, AveragingMeansArePlottedWhileTheSetIsNotEmpty) {
    for (const int count : {0, 1}) {
        Loupe L;
        setUpWindows(L);
        L.scope.centreRow = 50;
        L.scope.scale = 0.25;
        L.averaging.additions = count;
        L.st.points.x[0] = -100;
        L.st.points.y[0] = -100;
        L.st.points.selected = 5;
        SyntheticScreen screen(16, 16);
        measureAndTrace(L, screen);
        const BgraPixel corner = L.scope.picture.getPixel(76 - 4, 50 - 4);
        EXPECT_EQ(corner == BGRA(0, 255, 0), count > 0) << count;
    }
}

}  // namespace
}  // namespace hueloupe
