// The measuring step on its own, on small synthetic frames: the statistics of a patch against
// values worked out by hand, the previous means carried from one measurement to the next, samples
// outside the capture counted as black, and the samples the views draw, in the loop's order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"
#include "core/colour/display_profile.h"
#include "core/model/display_values.h"
#include "core/model/measuring_state.h"
#include "core/sampling/magnifier_view.h"
#include "core/sampling/measure.h"
#include "support/colord_profile.h"
#include "support/synthetic_screen.h"

namespace hueloupe {
namespace {

using test::colordProfile;
using test::SyntheticScreen;

// A frame, the points on it and what measuring them needs, as one pass holds them.
struct Frame {
    SyntheticScreen screen;
    Points points;
    ColourRecords records;
    DisplayValues display;
    Measurement m;
    int zoom = 10;
    ColourModel model = ColourModel::Ych;

    Frame(int w, int h) : screen(w, h) {
        records.sampleRecord.reset();
        records.neighbourRecord.reset();
    }
    void measureIt() {
        measure({.screen = screen.image(),
                 .points = points,
                 .geometry = patchGeometry(zoom),
                 .colourModel = model,
                 .display = display},
                records, m);
    }
};

ColourReading converted(int r, int g, int b, ColourModel model) {
    ColourReading cs;
    cs.reset();
    cs.red = r;
    cs.green = g;
    cs.blue = b;
    convertRgb(cs, model);
    return cs;
}

// Zoom 10, pointer at (5, 5): the 2 x 2 patch reads columns and rows 4 and 5. Each quantity's
// mean and root mean square deviation (against zero on the first measurement, against that
// mean on the second) match the values worked out from the four pixels.
TEST(Measure, MeansAndDeviationsOfAPatchAreThoseOfItsFourPixels) {
    for (const ColourModel model : {ColourModel::Ych, ColourModel::Lch, ColourModel::Lsh}) {
        SCOPED_TRACE(static_cast<int>(model));
        Frame f(12, 12);
        f.model = model;
        const int colours[4][3] = {{200, 40, 10}, {10, 200, 40}, {40, 10, 200}, {90, 90, 90}};
        // Sample (J, K) reads pixel (4 + J, 4 + K).
        f.screen.set(4, 4, colours[0][0], colours[0][1], colours[0][2]);
        f.screen.set(4, 5, colours[1][0], colours[1][1], colours[1][2]);
        f.screen.set(5, 4, colours[2][0], colours[2][1], colours[2][2]);
        f.screen.set(5, 5, colours[3][0], colours[3][1], colours[3][2]);
        f.points.x[0] = 5;
        f.points.y[0] = 5;

        double sum[3] = {};
        double squares[3] = {};
        double hue = 0;
        for (const auto& c : colours) {
            const ColourReading cs = converted(c[0], c[1], c[2], model);
            const double q[3] = {
                static_cast<double>(static_cast<int>(255 * cs.channelLightness / 100)),
                cs.channelChromaX, cs.channelChromaY};
            for (int n = 0; n < 3; ++n) {
                sum[n] += q[n];
                squares[n] += q[n] * q[n];
            }
            hue += cs.channelHue;
        }
        f.measureIt();
        const PatchStats& p = f.m.patches[0];
        EXPECT_DOUBLE_EQ(p.mean.red, (200 + 10 + 40 + 90) / 4.0);
        EXPECT_DOUBLE_EQ(p.mean.green, (40 + 200 + 10 + 90) / 4.0);
        EXPECT_DOUBLE_EQ(p.mean.blue, (10 + 40 + 200 + 90) / 4.0);
        EXPECT_NEAR(p.mean.luma, sum[0] / 4, 1e-12);
        EXPECT_NEAR(p.mean.chromaCb, sum[1] / 4, 1e-9);
        EXPECT_NEAR(p.mean.chromaCr, sum[2] / 4, 1e-9);
        EXPECT_NEAR(p.mean.hue, hue / 4, 1e-9);
        EXPECT_NEAR(p.deviation.red, std::sqrt((200.0 * 200 + 100 + 1600 + 8100) / 4), 1e-12);
        EXPECT_NEAR(p.deviation.chromaCb, std::sqrt(squares[1] / 4), 1e-9);
        EXPECT_EQ(p.previousMean.red, 0.0);

        // The same frame again: the deviations are the spread around the first means.
        f.measureIt();
        EXPECT_DOUBLE_EQ(p.previousMean.red, 85.0);
        EXPECT_NEAR(p.deviation.red, std::sqrt((115.0 * 115 + 75 * 75 + 45 * 45 + 5 * 5) / 4),
                    1e-12);
        const double cbMean = sum[1] / 4;
        EXPECT_NEAR(p.deviation.chromaCb, std::sqrt(std::abs(squares[1] / 4 - cbMean * cbMean)),
                    1e-9);
    }
}

// The previous means are the patch's own: a patch that moves onto another colour deviates by
// the step once, and the next measurement of the still patch by nothing.
TEST(Measure, PreviousMeansCarryToTheNextMeasurement) {
    Frame f(32, 32);
    f.screen.fillRect(0, 0, 16, 32, 100, 100, 100);
    f.screen.fillRect(16, 0, 32, 32, 130, 100, 60);
    f.points.count = 1;
    f.points.x = {};
    f.points.x[0] = 8;
    f.points.y[0] = 8;
    f.points.x[1] = 24;
    f.points.y[1] = 24;
    f.measureIt();
    f.points.x[0] = 24;  // the pointer moves onto the other colour
    f.measureIt();
    const auto& st = f.m.patches;
    EXPECT_DOUBLE_EQ(st[0].previousMean.red, 100.0);
    EXPECT_DOUBLE_EQ(st[0].deviation.red, 30.0);
    EXPECT_DOUBLE_EQ(st[0].deviation.green, 0.0);
    EXPECT_DOUBLE_EQ(st[0].deviation.blue, 40.0);
    EXPECT_DOUBLE_EQ(st[1].deviation.red, 0.0);
    f.measureIt();
    EXPECT_DOUBLE_EQ(st[0].previousMean.red, 130.0);
    EXPECT_DOUBLE_EQ(st[0].deviation.red, 0.0);
    EXPECT_DOUBLE_EQ(st[0].deviation.blue, 0.0);
}

// A patch over the left edge (zoom 4 at x = 1: columns -1, 0, 0, 1, 2) and one over the bottom
// edge: the samples outside are black with the undefined hue, and they still count in N = 25.
TEST(Measure, SamplesOutsideTheCaptureCountAsBlack) {
    Frame f(16, 16);
    f.zoom = 4;
    f.screen.fillRect(0, 0, 16, 16, 250, 250, 250);
    f.points.count = 1;
    f.points.x[0] = 1;
    f.points.y[0] = 8;
    f.points.x[1] = 8;
    f.points.y[1] = 15;  // rows 12..16: one row of five outside
    f.measureIt();
    const auto left = f.m.patchSamples(0);
    ASSERT_EQ(left.size(), 25u);
    for (int k = 0; k < 5; ++k) {
        const PatchSample& outside = left[static_cast<std::size_t>(k)];  // column -1
        EXPECT_EQ(outside.red, 0);
        EXPECT_EQ(outside.luma, 0);
        EXPECT_EQ(outside.hue, -1.0);
        EXPECT_EQ(left[static_cast<std::size_t>(5 + k)].red, 250);
    }
    EXPECT_DOUBLE_EQ(f.m.patches[0].mean.red, 250.0 * 20 / 25);
    EXPECT_DOUBLE_EQ(f.m.patches[1].mean.red, 250.0 * 20 / 25);
    EXPECT_DOUBLE_EQ(f.m.patches[1].mean.hue,
                     (-1.0 * 5 + converted(250, 250, 250, f.model).channelHue * 20) / 25);
    EXPECT_FALSE(f.m.patches[0].wellInside);
    EXPECT_FALSE(f.m.patches[1].wellInside);
}

// The samples are kept patch by patch, column J major, and the selected patch's are its own
// block, or one after the measured patches when the selection lies past them; measuring again
// reuses the buffer.
TEST(Measure, SamplesArePatchByPatchInTheLoopsOrder) {
    Frame f(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            f.screen.set(x, y, x, y, 0);
        }
    }
    f.points.count = 1;
    f.points.x[0] = 5;
    f.points.y[0] = 9;
    f.points.x[1] = 12;
    f.points.y[1] = 3;
    f.points.x[4] = 8;
    f.points.y[4] = 8;
    f.points.selected = 1;
    f.measureIt();
    EXPECT_EQ(f.m.lastPatch, 1);
    EXPECT_EQ(f.m.side, 2);
    ASSERT_EQ(f.m.samples.size(), 8u);
    const auto pointer = f.m.patchSamples(0);
    const int expected[4][2] = {{4, 8}, {4, 9}, {5, 8}, {5, 9}};
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(pointer[n].red, expected[n][0]) << n;
        EXPECT_EQ(pointer[n].green, expected[n][1]) << n;
    }
    EXPECT_EQ(f.m.selectedSamples().data(), f.m.patchSamples(1).data());
    EXPECT_EQ(f.m.patchSamples(1)[3].red, 12);
    EXPECT_EQ(f.m.patchSamples(1)[3].green, 3);
    EXPECT_TRUE(f.m.patches[1].wellInside);

    // Point 4 selected while one point is placed: its stored position, no statistics.
    f.points.selected = 4;
    f.measureIt();
    ASSERT_EQ(f.m.samples.size(), 12u);
    const auto stale = f.m.selectedSamples();
    ASSERT_EQ(stale.size(), 4u);
    EXPECT_EQ(stale.data(), f.m.samples.data() + 8);
    EXPECT_EQ(stale[0].red, 7);
    EXPECT_EQ(stale[3].green, 8);
    EXPECT_EQ(f.m.patches[4].mean.red, 0.0);

    const PatchSample* buffer = f.m.samples.data();
    f.points.selected = -1;
    f.measureIt();
    EXPECT_TRUE(f.m.selectedSamples().empty());
    f.points.selected = 4;
    f.measureIt();
    EXPECT_EQ(f.m.samples.data(), buffer) << "the buffer is reused";
}

// Zoom 10: sample (J, K)'s neighbour is the pixel at (J + 1, K + 1), so the pixel at
// (px + 1, py + 1) is the neighbour of the last sample only; the first channel enters in levels
// without truncation, the chroma pair as it is.
TEST(Measure, NeighbourDistanceOfTheLastSample) {
    Frame f(16, 16);
    f.model = ColourModel::Lch;
    f.screen.set(6, 6, 200, 100, 50);
    f.points.x[0] = 5;
    f.points.y[0] = 5;
    f.measureIt();
    const ColourReading c = converted(200, 100, 50, ColourModel::Lch);
    const double d1 = 255 * c.channelLightness / 100;
    const double d2 = c.channelChromaX;
    const double d3 = c.channelChromaY;
    EXPECT_NEAR(f.m.patches[0].neighbourDistance, std::sqrt((d1 * d1 + d2 * d2 + d3 * d3) / 4),
                1e-9);
    EXPECT_EQ(f.m.patches[0].mean.red, 0.0) << "the neighbour is no sample";
}

// What the pass asks the capture for is the geometry's read rectangle: a patch on a white frame
// black exactly there reads black samples and black neighbours only, at every zoom; one pixel
// more of its rectangle white shows in the patch.
TEST(Measure, ReadsThePixelsOfThePatchReadRectangle) {
    for (const int zoom : {1, 2, 4, 10, kOnePixelZoom}) {
        const PatchGeometry g = patchGeometry(zoom);
        const ScreenRect r = g.readRect(20, 17);
        for (const bool cornerWhite : {false, true}) {
            Frame f(48, 48);
            f.zoom = zoom;
            f.screen.fillRect(0, 0, 48, 48, 255, 255, 255);
            f.screen.fillRect(r.x, r.y, r.right(), r.bottom(), 0, 0, 0);
            if (cornerWhite) {
                // The neighbours' edge corner: the last sample's diagonal neighbour.
                f.screen.set(r.right() - 1, r.bottom() - 1, 255, 255, 255);
            }
            f.points.x[0] = 20;
            f.points.y[0] = 17;
            f.measureIt();
            const PatchStats& p = f.m.patches[0];
            EXPECT_EQ(p.mean.red, 0.0) << zoom;
            EXPECT_EQ(p.neighbourDistance > 0, cornerWhite) << zoom;
        }
    }
}

void expectSameMeasurement(const Measurement& a, const Measurement& b) {
    ASSERT_EQ(a.lastPatch, b.lastPatch);
    for (int i = 0; i <= a.lastPatch; ++i) {
        const PatchStats& p = a.patches[i];
        const PatchStats& q = b.patches[i];
        for (const auto& [x, y] :
             {std::pair{p.mean, q.mean}, std::pair{p.deviation, q.deviation}}) {
            EXPECT_EQ(x.red, y.red) << i;
            EXPECT_EQ(x.luma, y.luma) << i;
            EXPECT_EQ(x.chromaCb, y.chromaCb) << i;
            EXPECT_EQ(x.chromaCr, y.chromaCr) << i;
            EXPECT_EQ(x.saturation, y.saturation) << i;
            EXPECT_EQ(x.hue, y.hue) << i;
        }
        EXPECT_EQ(p.neighbourDistance, q.neighbourDistance) << i;
    }
    ASSERT_EQ(a.samples.size(), b.samples.size());
    for (std::size_t n = 0; n < a.samples.size(); ++n) {
        const PatchSample& s = a.samples[n];
        const PatchSample& t = b.samples[n];
        EXPECT_TRUE(s.red == t.red && s.green == t.green && s.blue == t.blue && s.luma == t.luma &&
                    s.chromaCb == t.chromaCb && s.chromaCr == t.chromaCr &&
                    s.saturation == t.saturation && s.hue == t.hue)
            << "sample " << n;
    }
}

// A patch whose pixels are those of its last measurement takes its converted pixels (and, against
// the same previous means, its statistics and samples) as they were; whatever those depend on
// changes the measurement as on fresh records:
// each change, measured on the kept records, gives the statistics, the samples and the working
// records of the same measurement on records that never saw the frame before.
TEST(Measure, KeptPatchPixelsFollowEveryChangeOfWhatTheyDependOn) {
    const auto adobe = colordProfile("AdobeRGB1998.icc");
    const auto wide = colordProfile("WideGamutRGB.icc");
    struct Change {
        const char* what;
        std::function<void(Frame&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](Frame&) {}},
        {"a pixel of a placed patch", [](Frame& f) { f.screen.set(23, 22, 10, 240, 30); }},
        {"the colour model", [](Frame& f) { f.model = ColourModel::Lch; }},
        // The deviations of unchanged pixels are against the previous means.
        {"the previous means", [](Frame& f) { f.m.patches[1].mean.red = 0; }},
        {"the monitor's profile",
         [&](Frame& f) {
             f.display.monitors[0].profile = wide;
             ++f.display.revision;
         }},
        {"signal values", [](Frame& f) { f.display.source = ValueSource::Signal; }},
        // Columns -1 .. 2 at x = 1: the black column 0 becomes a column outside.
        {"a black pixel leaving the capture", [](Frame& f) { f.points.x[0] = 1; }},
        // Off the screen at zoom 10 and zoom 4: every pixel outside either way.
        {"the zoom of a patch off the screen",
         [](Frame& f) {
             f.points.x[2] = -50;
             f.zoom = 4;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Frame f(48, 48);
        f.screen.fillRect(16, 16, 48, 48, 130, 100, 60);
        f.screen.set(30, 30, 200, 20, 90);
        f.display.source = ValueSource::Display;
        f.display.monitors.push_back({0, 0, 48, 48, adobe, "Adobe RGB", {}});
        f.zoom = 4;
        f.points.count = 2;
        f.points.x[0] = 2;  // columns 0 .. 4 of the black left part
        f.points.y[0] = 8;
        f.points.x[1] = 24;
        f.points.y[1] = 24;
        f.points.x[2] = -50;
        f.points.y[2] = 24;
        if (std::string(change.what) == "the zoom of a patch off the screen") {
            f.zoom = 10;
        }
        f.measureIt();
        f.measureIt();
        change.apply(f);
        Frame fresh = f;
        fresh.records = ColourRecords{};
        fresh.records.sampleRecord.reset();
        fresh.records.neighbourRecord.reset();
        f.measureIt();
        fresh.measureIt();
        expectSameMeasurement(f.m, fresh.m);
        for (const auto& [kept, anew] :
             {std::pair{&f.records.sampleRecord, &fresh.records.sampleRecord},
              std::pair{&f.records.neighbourRecord, &fresh.records.neighbourRecord}}) {
            EXPECT_EQ(kept->channelLightness, anew->channelLightness);
            EXPECT_EQ(kept->channelHue, anew->channelHue);
            EXPECT_EQ(kept->red, anew->red);
        }
    }
}

}  // namespace
}  // namespace hueloupe
