// The patch loop: every measuring point (index 0 is the pointer) is sampled as a small square
// of screen pixels, each pixel converted in the shared colour record and accumulated into the
// patch means, the deviations against the previous pass's means and the neighbour distance.
// The views of each patch are drawn from here at their fixed places in the loop.
#include "core/sampling/patch_sampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/colour/colour_helpers.h"
#include "core/model/colour_difference.h"
#include "core/model/loupe.h"
#include "core/sampling/magnifier.h"
#include "core/sampling/readouts.h"
#include "core/sampling/sample_bars.h"
#include "core/scope/traces.h"

namespace hueloupe {

namespace {

constexpr int kQuantities = 9;

// The nine sampled quantities of one pixel, in the order of the statistics arrays.
using Quantities = std::array<double, kQuantities>;

std::array<PatchArray*, kQuantities> meanArrays(PatchStatistics& st) {
    return {&st.meanRed, &st.meanGreen,  &st.meanBlue,       &st.meanLuma, &st.meanCb,
            &st.meanCr,  &st.meanChroma, &st.meanSaturation, &st.meanHue};
}

std::array<PatchArray*, kQuantities> deviationArrays(PatchStatistics& st) {
    return {&st.stdDevRed, &st.stdDevGreen,  &st.stdDevBlue,       &st.stdDevLuma, &st.stdDevCb,
            &st.stdDevCr,  &st.stdDevChroma, &st.stdDevSaturation, &st.stdDevHue};
}

std::array<PatchArray*, kQuantities> referenceArrays(PatchStatistics& st) {
    return {&st.prevMeanRed,    &st.prevMeanGreen,      &st.prevMeanBlue,
            &st.prevMeanLuma,   &st.prevMeanCb,         &st.prevMeanCr,
            &st.prevMeanChroma, &st.prevMeanSaturation, &st.prevMeanHue};
}

bool insideCapture(const CaptureState& c, int x, int y) {
    return x >= 0 && x < c.screenPicture.width && y >= 0 && y < c.screenPicture.height &&
           c.screenPicture.contains(x, y);
}

// Reads screen pixel (x, y) into a colour record, or resets the record to black outside the
// capture (such a sample is still counted). Returns whether a pixel was read.
bool readPixel(const CaptureState& c, int x, int y, ColourReading& cs, std::uint32_t& colour) {
    if (!insideCapture(c, x, y)) {
        cs.reset();
        return false;
    }
    colour = c.screenPicture.colorAt(x, y);
    cs.red = colorRed(colour);
    cs.green = colorGreen(colour);
    cs.blue = colorBlue(colour);
    return true;
}

// One sample: read, copy the components, convert, and leave the values of the sample where the
// views drawn per sample read them.
void takeSample(Loupe& L, int x, int y) {
    auto& s = L.st;
    ColourReading& cs = s.colours.sampleRecord;
    readPixel(s.capture, x, y, cs, s.sample.pixelColour);
    s.sample.red = cs.red;
    s.sample.green = cs.green;
    s.sample.blue = cs.blue;
    convertPixel(cs, s.views.colourModel, L.display.profileAt(x, y));
    s.sample.luma = static_cast<int>(255 * cs.channelLightness / 100);
    s.sample.chromaCb = cs.channelChromaX;
    s.sample.chromaCr = cs.channelChromaY;
    s.sample.saturation = cs.channelChromaRelative;
    s.sample.hue = cs.channelHue;
}

// Samples of this patch go to the vectorscope: placed points well inside the capture in
// multi-patch mode, and always the selected patch. Compared in floating point.
bool plotsOnScope(const Loupe& L, int i, const PatchGeometry& g) {
    const auto& s = L.st;
    if (i == s.points.selected) {
        return true;
    }
    const double px = s.points.x[i];
    const double py = s.points.y[i];
    const double w = s.capture.screenPicture.width;
    const double h = s.capture.screenPicture.height;
    return !lineMode(L.ui) && g.half < px && px < w - g.half && g.half < py && py < h - g.half &&
           i > 0;
}

// One screen pixel of a patch as the sums need it: its colour and its converted channels.
struct PixelValues {
    std::uint32_t colour;  // the pixel read, 0x00BBGGRR (valid when inside)
    bool inside;
    int r, g, b;
    int lumy;
    double ch1, ch2, ch3, ch4, ch4rel, ch5;
};

// Written in place: the cells are filled some 20,000 times a pass.
void storeValues(PixelValues& v, const ColourReading& cs, std::uint32_t colour, bool inside) {
    v.colour = colour;
    v.inside = inside;
    v.r = cs.red;
    v.g = cs.green;
    v.b = cs.blue;
    v.lumy = static_cast<int>(255 * cs.channelLightness / 100);
    v.ch1 = cs.channelLightness;
    v.ch2 = cs.channelChromaX;
    v.ch3 = cs.channelChromaY;
    v.ch4 = cs.channelChroma;
    v.ch4rel = cs.channelChromaRelative;
    v.ch5 = cs.channelHue;
}

constexpr int kMaxSide = 21;  // 20 samples per side at zoom 1, plus the neighbours' edge

// The pixels of one patch and of its neighbours' edge, converted once each. The diagonal
// neighbour of sample (J, K) is the pixel of sample (J + 1, K + 1), so a patch of S x S samples
// needs (S + 1)^2 conversions instead of 2 S^2. The samples are converted in the shared record
// in the loop's order and the edge pixels in the neighbour record, the last neighbour last, so
// both records end as a pixel-by-pixel loop leaves them (the conversions are pure functions of
// R, G, B and the model).
class PatchPixels {
public:
    PatchPixels(Loupe& L, int px, int py, const PatchGeometry& g) : side_(g.last + 2) {
        auto& s = L.st;
        const ColourModel model = s.views.colourModel;
        // What each record last converted here: a pixel of the same colour as the record's
        // previous one (flat areas, interface colours) takes the record's values as they are.
        Converted lastSample;
        Converted lastEdge;
        for (int j = 0; j < side_; ++j) {
            for (int k = 0; k < side_; ++k) {
                const bool sample = j < side_ - 1 && k < side_ - 1;
                ColourReading& cs = sample ? s.colours.sampleRecord : s.colours.neighbourRecord;
                Converted& last = sample ? lastSample : lastEdge;
                // The edge column and row are the neighbours' J + 1 and K + 1.
                const int x = g.at(px, j);
                const int y = g.at(py, k);
                std::uint32_t colour = 0;
                const bool inside = readPixel(s.capture, x, y, cs, colour);
                // A patch across two monitors reads each half through its own profile.
                const DisplayProfile* profile = L.display.profileAt(x, y);
                if (inside) {
                    // Each colour converted once, also across passes.
                    last = {colour, profile,
                            !s.colours.patchColours.convert(cs, colour, model, profile,
                                                            L.display.revision)};
                } else {
                    convertPixel(cs, model, profile);
                    last = {colour, profile, false};
                }
                storeValues(cells_[cell(j, k)], cs, colour, inside);
            }
        }
        // A record that took its last colour's channels only is converted whole, so both end
        // as a pixel-by-pixel loop leaves them (every conversion writes the same values).
        if (lastSample.recordBehind) {
            convertPixel(s.colours.sampleRecord, model, lastSample.profile);
        }
        if (lastEdge.recordBehind) {
            convertPixel(s.colours.neighbourRecord, model, lastEdge.profile);
        }
    }

    const PixelValues& operator()(int j, int k) const { return cells_[cell(j, k)]; }

private:
    std::size_t cell(int j, int k) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(side_) +
               static_cast<std::size_t>(k);
    }

    struct Converted {
        std::uint32_t colour = 0;
        const DisplayProfile* profile = nullptr;
        // The record holds only the channels of its last colour (from patchColours).
        bool recordBehind = false;
    };

    int side_;
    // Only the first side_ * side_ cells are used; each is written before it is read.
    std::array<PixelValues, static_cast<std::size_t>(kMaxSide) * kMaxSide> cells_;
};

// Every sample of patch i, its sums and its per-sample drawing.
void samplePatch(Loupe& L, const SampleBarInputs& bars, int i, const PatchGeometry& g) {
    auto& s = L.st;
    auto& st = s.stats;
    auto& v = s.sample;
    // Nothing to trace onto while the scope is not shown (its picture is empty then).
    const bool toScope = plotsOnScope(L, i, g) && !L.scope.picture.empty();
    const auto means = meanArrays(st);
    const auto deviations = deviationArrays(st);
    const auto references = referenceArrays(st);
    const PatchPixels pixels(L, s.points.x[i], s.points.y[i], g);

    // The sums run in the loop's order, so they are the very sums of a pixel-by-pixel loop.
    Quantities sum{};
    Quantities squares{};
    Quantities reference{};
    for (int n = 0; n < kQuantities; ++n) {
        sum[n] = (*means[n])[i];
        squares[n] = (*deviations[n])[i];
        reference[n] = (*references[n])[i];
    }
    double distance = st.neighbourDistance[i];

    for (int j = 0; j <= g.last; ++j) {
        for (int k = 0; k <= g.last; ++k) {
            const PixelValues& p = pixels(j, k);
            const PixelValues& nb = pixels(j + 1, k + 1);
            if (p.inside) {
                v.pixelColour = p.colour;
            }
            v.red = p.r;
            v.green = p.g;
            v.blue = p.b;
            v.luma = p.lumy;
            v.chromaCb = p.ch2;
            v.chromaCr = p.ch3;
            v.saturation = p.ch4rel;
            v.hue = p.ch5;

            const Quantities q = {static_cast<double>(p.r),
                                  static_cast<double>(p.g),
                                  static_cast<double>(p.b),
                                  static_cast<double>(p.lumy),
                                  p.ch2,
                                  p.ch3,
                                  p.ch4,
                                  p.ch4rel,
                                  p.ch5};
            for (int n = 0; n < kQuantities; ++n) {
                sum[n] += q[n];
                const double d = reference[n] - q[n];
                squares[n] += d * d;
            }
            // The first channel in levels, not truncated here.
            const double d1 = 255 * nb.ch1 / 100 - 255 * p.ch1 / 100;
            const double d2 = nb.ch2 - p.ch2;
            const double d3 = nb.ch3 - p.ch3;
            distance = distance + d1 * d1 + d2 * d2 + d3 * d3;

            if (toScope) {
                drawTracePoint(L.scope, scopeAxes(L), v.chromaCb, v.chromaCr, 0,
                               {v.red, v.green, v.blue});
            }
            drawSampleBarSample(L.sampleBars, bars, v, i, j, k);
        }
    }
    for (int n = 0; n < kQuantities; ++n) {
        (*means[n])[i] = sum[n];
        (*deviations[n])[i] = squares[n];
    }
    st.neighbourDistance[i] = distance;
}

// Means, deviations and the references of the next pass.
void finishPatchStatistics(PatchStatistics& st, int i, double n) {
    const auto means = meanArrays(st);
    const auto deviations = deviationArrays(st);
    const auto references = referenceArrays(st);
    for (int q = 0; q < kQuantities; ++q) {
        (*means[q])[i] /= n;
        (*deviations[q])[i] = std::sqrt((*deviations[q])[i] / n);
    }
    st.neighbourDistance[i] = std::sqrt(st.neighbourDistance[i] / n);
    for (int q = 0; q < kQuantities; ++q) {
        (*references[q])[i] = (*means[q])[i];
    }
}

// The readouts, bracket and the position labels of the selected patch.
void showSelectedPatch(Loupe& L, int i) {
    auto& s = L.st;
    const Readouts readouts{L.ui.rgbReadoutLabel, L.ui.colourReadoutLabel};
    const ColourModel model = s.views.colourModel;
    if (L.plot.cursors.firstCursorPlaced || L.plot.cursors.secondCursorPlaced) {
        // A plot cursor stands in the colour strip of the line plot: show its colour.
        // The cursor stands on the line, which starts at point 1.
        showReadouts(readouts, model, L.display.profileAt(s.points.x[1], s.points.y[1]),
                     s.sample.cursorRed, s.sample.cursorGreen, s.sample.cursorBlue);
        L.readout.colour = Rgb8{s.sample.cursorRed, s.sample.cursorGreen, s.sample.cursorBlue};
        L.readout.showsSelectedPatch = false;
    } else {
        const Rgb8 c = patchColour(s.stats, i);
        showReadouts(readouts, model, L.display.profileAt(s.points.x[i], s.points.y[i]), c.r, c.g,
                     c.b);
        L.readout.colour = c;
        L.readout.showsSelectedPatch = true;
    }
    drawSelectionBracket(L.sampleBars, i);
    if (!lineMode(L.ui)) {
        const std::string sel = std::to_string(s.points.selected);
        L.ui.xCoordinatesLabel.caption = "x" + sel + ":" + std::to_string(s.points.x[i]) +
                                         " x:" + std::to_string(s.sample.pointerX);
        L.ui.yCoordinatesLabel.caption = "y" + sel + ":" + std::to_string(s.points.y[i]) +
                                         " y:" + std::to_string(s.sample.pointerY);
        L.ui.segmentLabel.caption.clear();
    }
}

// What the sample bars of this pass draw from, with the patch geometry's zoom.
SampleBarInputs sampleBarInputs(const Loupe& L, const PatchGeometry& g) {
    const auto& ui = L.ui;
    return {.stats = L.st.stats,
            .averaging = L.averaging,
            .shown = {.y = ui.luminanceBox.checked,
                      .rgb = ui.rgbBox.checked,
                      .hue = ui.hueBox.checked,
                      .deviations = ui.fitCurveBox.checked},
            .zoom = g.zoom,
            .selected = L.st.points.selected};
}

}  // namespace

PatchGeometry patchGeometry(int zoomSetting) {
    PatchGeometry g;
    g.zoom = std::max(zoomSetting, 1);
    const double z = g.zoom;
    g.half = g.zoom == kOnePixelZoom ? 0.0 : 10.0 / z;
    g.last = static_cast<int>(20.0 / z - 1.0);
    g.count = (400.0 / z) / z;
    return g;
}

void clearPatchStatistics(PatchStatistics& st, int pointCount) {
    const int last = std::min(pointCount, kMaxPointIndex);
    const auto means = meanArrays(st);
    const auto deviations = deviationArrays(st);
    for (int i = 0; i <= last; ++i) {
        for (int q = 0; q < kQuantities; ++q) {
            (*means[q])[i] = 0;
            (*deviations[q])[i] = 0;
        }
        st.neighbourDistance[i] = 0;
    }
}

void runPatchLoop(Loupe& L) {
    auto& s = L.st;
    const PatchGeometry g = patchGeometry(L.magnifier.zoom);
    const SampleBarInputs bars = sampleBarInputs(L, g);
    const int last = std::min(s.points.count, kMaxPointIndex);
    for (int i = 0; i <= last; ++i) {
        const bool selected = i == s.points.selected;
        samplePatch(L, bars, i, g);
        finishPatchStatistics(s.stats, i, g.count);
        drawPatchMeanBars(L.sampleBars, bars, i);
        if (selected) {
            if (L.magnifier.shows == MagnifierShows::Swatches && i > 0) {
                drawMagnifierSwatch(L.magnifier, L.ui.magnifierView, s.stats, L.averaging, i);
            }
            drawSelectedLevelLines(L.sampleBars, bars, i);
        }
        drawPatchDeviationsAndSwatch(L.sampleBars, bars, i);
        if (selected) {
            showSelectedPatch(L, i);
        }
        if (L.averaging.additions > 0) {
            // Entry 0 is always zero, so the pointer patch plots the origin.
            const double n = L.averaging.additions;
            drawTraceAverage(L.scope, scopeAxes(L), L.averaging.sumCb[i] / n,
                             L.averaging.sumCr[i] / n);
        }
    }
}

void sampleSelectedPatchAgain(Loupe& L) {
    auto& s = L.st;
    // Also past count: the stale stored position is sampled then.
    const int i = s.points.selected;
    if (i < 0 || i > kMaxPointIndex) {
        return;
    }
    const PatchGeometry g = patchGeometry(L.magnifier.zoom);
    const SampleBarInputs bars = sampleBarInputs(L, g);
    const int px = s.points.x[i];
    const int py = s.points.y[i];
    drawLevelStripBackground(L.scope.picture, L.sampleBars, bars, i);
    for (int j = 0; j <= g.last; ++j) {
        for (int k = 0; k <= g.last; ++k) {
            takeSample(L, g.at(px, j), g.at(py, k));
            drawTracePoint(L.scope, scopeAxes(L), s.sample.chromaCb, s.sample.chromaCr, 1,
                           {s.sample.red, s.sample.green, s.sample.blue});
            if (j == g.last && k == g.last) {
                drawLevelStripSample(L.scope.picture, L.sampleBars, bars, s.sample, i, j);
            } else {
                drawLevelStripMarks(L.scope.picture, L.sampleBars, bars, s.sample, i, j);
            }
        }
    }
}

}  // namespace hueloupe
