// The sample bar view and the level strip. Every call here is a fixed piece of the picture:
// the order of the calls is the drawing order, and it matters where translucent marks overlap.
#include "core/sampling/sample_bars.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/model/averaging_set.h"
#include "core/model/measurement.h"
#include "core/model/measuring_state.h"
#include "core/model/sample_bar_view.h"
#include "core/raster/level_scale.h"

namespace hueloupe {

namespace {

// Quantity colours of this view (the line plot uses the trace colours instead, where hue and
// saturation swap magenta and yellow).
constexpr BgraPixel kWhite = BGRA(255, 255, 255);
constexpr BgraPixel kRed = BGRA(255, 32, 32);
constexpr BgraPixel kGreen = BGRA(0, 255, 0);
constexpr BgraPixel kBlue = BGRA(64, 150, 255);
constexpr BgraPixel kYellow = BGRA(255, 255, 0);
constexpr BgraPixel kMagenta = BGRA(255, 0, 255);

constexpr BgraPixel kScaleLine = BGRA(128, 64, 0);
constexpr BgraPixel kGrid = BGRA(64, 64, 64);
constexpr BgraPixel kStripGrid = BGRA(90, 90, 90);
constexpr BgraPixel kBracket = BGRA(255, 128, 0);

// A patch's bars leave kBarInset pixels free on the left of its column and one on the right.
constexpr int kBarInset = 3;

constexpr BgraPixel withAlpha(BgraPixel c, int alpha) {
    return BGRA(c.red, c.green, c.blue, alpha);
}

// The bars stand on whole levels: hue and saturation levels are truncated first.
int wholeHueLevel(double degrees) {
    return truncPixel(hueLevel(degrees));
}
int wholeSaturationLevel(double percent) {
    return truncPixel(saturationLevel(percent));
}

// The mean colour of the averaging set of patch I; additions > 0 is tested by the callers.
BgraPixel averageColour(const AveragingSet& a, int i) {
    const double n = a.additions;
    return BGRA(truncPixel(a.sumRed[i] / n), truncPixel(a.sumGreen[i] / n),
                truncPixel(a.sumBlue[i] / n));
}

// The averaging-set markers of patch I: bars 2 * halfHeight rows high around each level,
// alpha 128, from column x to x2. Shared by the bar view and the level strip.
void drawAveragingMarkers(BgraBitmap& bmp, const SampleBarInputs& in, int i, int x, int x2,
                          double scale, int halfHeight) {
    const auto& a = in.averaging;
    const double n = a.additions;
    const SampleBarChecks c = in.shown;
    auto mark = [&](double v, BgraPixel colour) {
        const int y = levelRow(v, scale);
        bmp.FillRect(x, y - halfHeight, x2, y + halfHeight, withAlpha(colour, 128));
    };
    if (c.y) {
        mark(truncPixel(a.sumLuma[i] / n), kWhite);
    }
    if (c.rgb) {
        mark(truncPixel(a.sumRed[i] / n), kRed);
        mark(truncPixel(a.sumGreen[i] / n), kGreen);
        mark(truncPixel(a.sumBlue[i] / n), kBlue);
    }
    if (c.hue) {
        mark(wholeHueLevel(a.averageHue[i]), kYellow);
        // The saturation is truncated before scaling and the level is not truncated again.
        mark(255.0 * truncPixel(a.averageSaturation[i]) / 100.0, kMagenta);
    }
}

bool validIndex(int i) {
    return i >= 0 && i <= kMaxPointIndex;
}

// FillRect(x, y, x2, y2) of an opaque colour for left <= x < right already inside the picture,
// y < y2. An opaque fill stores the colour exactly, so the per-sample marks and thumbnail pixels
// (a few pixels each, some 20,000 times a pass with 51 patches) are stored one by one, skipping
// the general fill's set-up.
inline void fillOpaqueRows(BgraBitmap& bmp, int left, int right, int y, int y2, BgraPixel c) {
    const int top = std::max(y, 0);
    const int bottom = std::min(y2, bmp.height());
    for (int row = top; row < bottom; ++row) {
        BgraPixel* line = bmp.scanline(row);
        for (int col = left; col < right; ++col) {
            line[col] = c;
        }
    }
}

// The rows of the sample marks for the whole levels 0..255 at the view's scale, worked out once
// for all samples (a level outside them is worked out as it comes).
class MarkRows {
public:
    explicit MarkRows(double rowsPerLevel) : rowsPerLevel_(rowsPerLevel) {
        for (int level = 0; level < kLevels; ++level) {
            rows_[static_cast<std::size_t>(level)] = levelRow(level, rowsPerLevel);
        }
    }
    int operator()(int level) const {
        return level >= 0 && level < kLevels ? rows_[static_cast<std::size_t>(level)]
                                             : levelRow(level, rowsPerLevel_);
    }

private:
    static constexpr int kLevels = 256;
    double rowsPerLevel_;
    std::array<int, kLevels> rows_{};
};

// The zoom as the patch geometry reads it (a value below 1 is read as 1).
int zoomOf(const SampleBarInputs& in) {
    return std::max(in.zoom, 1);
}

}  // namespace

void drawSampleBarFrame(SampleBarView& bars, int pointCount, int selected) {
    BgraBitmap& bmp = bars.picture;
    const double rowsPerLevel = bars.levelScale;
    const int scaleBottom = truncPixel(rowsPerLevel * 255) + 6;
    bmp.DrawVertLine(0, 0, scaleBottom, kScaleLine);
    bmp.DrawVertLine(kPatchColumnWidth, 0, scaleBottom, kScaleLine);
    const int gridEnd = (pointCount + 1) * kPatchColumnWidth;
    for (const int level : {64, 128, 192}) {
        bmp.DrawHorizLine(0, truncPixel(rowsPerLevel * level) + 3, gridEnd, kGrid);
    }
    // No patch in range is selected: column 0 carries the bracket.
    if (selected == 0 || selected > pointCount) {
        const int bottom = truncPixel(rowsPerLevel * 255) + 28;
        bmp.FillRect(0, 0, 1, bottom, kBracket);
        bmp.FillRect(kPatchColumnWidth, 0, kPatchColumnWidth + 1, bottom, kBracket);
    }
}

namespace {

// The samples of patch I, sample (J, K) after (J, K - 1): the sample marks (samples style only)
// and the thumbnail pixel (always). Every sample of a column J draws into the same x range: the
// column shows the spread.
void drawPatchSamples(SampleBarView& bars, const SampleBarInputs& in, const MarkRows& rows,
                      const PatchSample* sample, int side, int patchIndex) {
    BgraBitmap& bmp = bars.picture;
    const int z = zoomOf(in);
    const bool marks = bars.style == SampleBarStyle::Samples;
    const SampleBarChecks c = in.shown;
    // The thumbnail: 20 x 20 pixels from row height - 19 down (its last row falls outside).
    const int thumbnailTop = bmp.height() - 19;
    for (int j = 0; j < side; ++j, sample += side) {
        const int x1 = patchIndex * kPatchColumnWidth + kBarInset + j * z;
        const int left = std::max(x1, 0);
        const int right = std::min(x1 + z, bmp.width());
        if (left >= right) {
            continue;  // the column lies outside the picture: nothing of it is drawn
        }
        for (int k = 0; k < side; ++k) {
            const PatchSample& v = sample[k];
            if (marks) {
                auto mark = [&](int level, BgraPixel colour) {
                    const int y = rows(level);
                    fillOpaqueRows(bmp, left, right, y - 1, y + 1, colour);
                };
                if (c.y) {
                    mark(v.luma, kWhite);
                }
                if (c.rgb) {
                    mark(v.red, kRed);
                    mark(v.green, kGreen);
                    mark(v.blue, kBlue);
                }
                if (c.hue) {
                    mark(wholeHueLevel(v.hue), kYellow);
                    mark(wholeSaturationLevel(v.saturation), kMagenta);
                }
            }
            const int top = k * z + thumbnailTop;
            fillOpaqueRows(bmp, left, right, top, top + z, BGRA(v.red, v.green, v.blue));
        }
    }
}

}  // namespace

void drawSampleBars(SampleBarView& bars, const SampleBarInputs& in, const Measurement& m) {
    const MarkRows rows(bars.levelScale);
    for (int i = 0; i <= m.lastPatch; ++i) {
        const PatchStats& patch = m.patches[i];
        drawPatchSamples(bars, in, rows, m.patchSamples(i).data(), m.side, i);
        drawPatchMeanBars(bars, in, i, patch);
        if (i == in.selected) {
            drawSelectedLevelLines(bars, in, i, patch);
        }
        drawPatchDeviationsAndSwatch(bars, in, i, patch);
        if (i == in.selected) {
            drawSelectionBracket(bars, i);
        }
    }
}

void drawPatchMeanBars(SampleBarView& bars, const SampleBarInputs& in, int patchIndex,
                       const PatchStats& patch) {
    if (!validIndex(patchIndex)) {
        return;
    }
    BgraBitmap& bmp = bars.picture;
    const PatchQuantities& mean = patch.mean;
    const int x = patchIndex * kPatchColumnWidth + kBarInset;
    const int x2 = (patchIndex + 1) * kPatchColumnWidth - 1;
    if (bars.style != SampleBarStyle::Samples) {
        const double rowsPerLevel = bars.levelScale;
        const SampleBarChecks c = in.shown;
        auto bar = [&](int level, BgraPixel colour) {
            const int y = levelRow(level, rowsPerLevel);
            bmp.FillRect(x, y - 1, x2, y + 1, colour);
        };
        if (c.y) {
            bar(truncPixel(mean.luma), kWhite);
        }
        if (c.rgb) {
            bar(truncPixel(mean.red), kRed);
            bar(truncPixel(mean.green), kGreen);
            bar(truncPixel(mean.blue), kBlue);
        }
        if (c.hue) {
            bar(wholeHueLevel(mean.hue), kYellow);
            bar(wholeSaturationLevel(mean.saturation), kMagenta);
        }
    }
    const bool markersHere = (bars.style == SampleBarStyle::Means && patchIndex == in.selected) ||
                             bars.style == SampleBarStyle::MeansEveryMarker;
    if (markersHere && in.averaging.additions > 0 && patchIndex > 0) {
        drawAveragingMarkers(bmp, in, patchIndex, x, x2, bars.levelScale, 4);
    }
}

void drawSelectedLevelLines(SampleBarView& bars, const SampleBarInputs& in, int patchIndex,
                            const PatchStats& patch) {
    if (!validIndex(patchIndex)) {
        return;
    }
    BgraBitmap& bmp = bars.picture;
    const PatchQuantities& mean = patch.mean;
    const double rowsPerLevel = bars.levelScale;
    const int width = bmp.width();
    const SampleBarChecks c = in.shown;
    auto line = [&](int level, BgraPixel colour) {
        bmp.DrawHorizLine(0, levelRow(level, rowsPerLevel), width, withAlpha(colour, 128));
    };
    if (c.rgb) {
        line(truncPixel(mean.red), kRed);
        line(truncPixel(mean.green), kGreen);
        line(truncPixel(mean.blue), kBlue);
    }
    if (c.y) {
        line(truncPixel(mean.luma), kWhite);
    }
    if (c.hue) {
        line(wholeSaturationLevel(mean.saturation), kMagenta);
        line(wholeHueLevel(mean.hue), kYellow);
    }
}

void drawPatchDeviationsAndSwatch(SampleBarView& bars, const SampleBarInputs& in, int patchIndex,
                                  const PatchStats& patch) {
    if (!validIndex(patchIndex)) {
        return;
    }
    BgraBitmap& bmp = bars.picture;
    const double rowsPerLevel = bars.levelScale;
    const int x = patchIndex * kPatchColumnWidth;
    if (in.shown.deviations) {
        // Ten levels per unit of deviation, up from the zero-level row.
        const int zeroRow = levelRow(0, rowsPerLevel);
        auto bar = [&](int from, double deviation, BgraPixel colour) {
            const int top = levelRow(10.0 * deviation, rowsPerLevel) + 2;
            bmp.FillRect(x + from, zeroRow, x + from + 5, top, colour);
        };
        bar(2, patch.deviation.luma, kWhite);
        bar(7, patch.deviation.chromaCb, BGRA(200, 70, 0));
        bar(12, patch.deviation.chromaCr, BGRA(200, 200, 0));
        bar(17, patch.neighbourDistance, BGRA(159, 159, 159));
    }
    bmp.DrawVertLine(x + kPatchColumnWidth, 0, truncPixel(rowsPerLevel * 255) + 6, kScaleLine);
    if (in.averaging.additions > 0 && patchIndex > 0) {
        const int ih = bmp.height();
        bmp.FillRect(x + 3, ih, x + 23, ih - 9, averageColour(in.averaging, patchIndex));
    }
}

void drawSelectionBracket(SampleBarView& bars, int patchIndex) {
    BgraBitmap& bmp = bars.picture;
    const int bottom = truncPixel(bars.levelScale * 255) + 28;
    const int x = patchIndex * kPatchColumnWidth;
    bmp.FillRect(x, 0, x + 1, bottom, kBracket);
    bmp.FillRect(x + kPatchColumnWidth, 0, x + kPatchColumnWidth + 1, bottom, kBracket);
}

void drawLevelStripBackground(BgraBitmap& strip, const SampleBarView& bars,
                              const SampleBarInputs& in, int patchIndex) {
    if (!validIndex(patchIndex)) {
        return;
    }
    const double overlayRowsPerLevel = bars.stripPixelsPerLevel;
    strip.FillRect(0, 0, 28, truncPixel(overlayRowsPerLevel * 255) + 6, BGRA(0, 0, 0));
    if (in.averaging.additions > 0 && patchIndex > 0) {
        drawAveragingMarkers(strip, in, patchIndex, 0, 30, overlayRowsPerLevel, 6);
    }
}

namespace {

// One sample of the level strip. The opaque parts (orange bars, mean bars, grid) are the same
// for every sample and cover whatever translucent marks earlier samples left on them, so the
// picture only depends on the marks of all samples plus the full sequence of the last one:
// withOpaque is false for the samples before the last.
void levelStripSample(BgraBitmap& bmp, const SampleBarView& bars, const SampleBarInputs& in,
                      const PatchStats& patch, const PatchSample& v, int sampleColumn,
                      bool withOpaque) {
    const PatchQuantities& mean = patch.mean;
    const double overlayRowsPerLevel = bars.stripPixelsPerLevel;
    const int z = zoomOf(in);
    const int x1 = sampleColumn * z + 3;
    const int x2 = x1 + z;
    const SampleBarChecks c = in.shown;

    if (withOpaque) {
        const int bottom = truncPixel(overlayRowsPerLevel * 255) + 6;
        bmp.FillRect(0, 0, 1, bottom, kBracket);
        bmp.FillRect(kPatchColumnWidth, 0, kPatchColumnWidth + 1, bottom, kBracket);
    }
    // Drawn again for every sample, the opaque mean bars stay on top of the translucent marks
    // of the samples before.
    auto meanBar = [&](int level, BgraPixel colour) {
        if (withOpaque) {
            const int y = levelRow(level, overlayRowsPerLevel);
            bmp.FillRect(0, y - 2, 30, y + 2, colour);
        }
    };
    auto mark = [&](int level, BgraPixel colour, DrawMode mode) {
        const int y = levelRow(level, overlayRowsPerLevel);
        bmp.FillRect(x1, y - 1, x2, y + 1, colour, mode);
    };
    if (c.y) {
        meanBar(truncPixel(mean.luma), kWhite);
        mark(v.luma, withAlpha(kWhite, 127), dmLinearBlend);
    }
    if (c.rgb) {
        meanBar(truncPixel(mean.red), kRed);
        meanBar(truncPixel(mean.green), kGreen);
        meanBar(truncPixel(mean.blue), kBlue);
        mark(v.red, withAlpha(kRed, 96), dmDrawWithTransparency);
        mark(v.green, withAlpha(kGreen, 96), dmDrawWithTransparency);
        mark(v.blue, withAlpha(kBlue, 96), dmDrawWithTransparency);
    }
    if (c.hue) {
        meanBar(wholeSaturationLevel(mean.saturation), kMagenta);
        meanBar(wholeHueLevel(mean.hue), kYellow);
        mark(wholeHueLevel(v.hue), withAlpha(kYellow, 127), dmLinearBlend);
        mark(wholeSaturationLevel(v.saturation), withAlpha(kMagenta, 127), dmLinearBlend);
    }
    if (withOpaque) {
        for (const int level : {64, 128, 192, 256}) {
            bmp.DrawHorizLine(0, truncPixel(overlayRowsPerLevel * level) + 3, kPatchColumnWidth,
                              kStripGrid);
        }
    }
}

}  // namespace

void drawLevelStripSample(BgraBitmap& strip, const SampleBarView& bars, const SampleBarInputs& in,
                          const PatchStats& patch, const PatchSample& sample, int patchIndex,
                          int sampleColumn) {
    if (validIndex(patchIndex)) {
        levelStripSample(strip, bars, in, patch, sample, sampleColumn, true);
    }
}

void drawLevelStripMarks(BgraBitmap& strip, const SampleBarView& bars, const SampleBarInputs& in,
                         const PatchStats& patch, const PatchSample& sample, int patchIndex,
                         int sampleColumn) {
    if (validIndex(patchIndex)) {
        levelStripSample(strip, bars, in, patch, sample, sampleColumn, false);
    }
}

}  // namespace hueloupe
