// The level strip on the vectorscope picture. The order of the calls is the drawing order, and
// it matters where translucent marks overlap.
#include "core/scope/level_strip.h"

#include <algorithm>

#include "core/model/averaging_set.h"
#include "core/model/measurement.h"
#include "core/scope/level_marks.h"

namespace hueloupe {

namespace {

using level_marks::kBlue;
using level_marks::kBracket;
using level_marks::kGreen;
using level_marks::kMagenta;
using level_marks::kRed;
using level_marks::kWhite;
using level_marks::kYellow;
using level_marks::wholeHueLevel;
using level_marks::wholeSaturationLevel;
using level_marks::withAlpha;

constexpr BgraPixel kStripGrid = BGRA(90, 90, 90);

bool validIndex(int i) {
    return i >= 0 && i <= kMaxPointIndex;
}

// One sample of the level strip. The opaque parts (orange bars, mean bars, grid) are the same
// for every sample and cover whatever translucent marks earlier samples left on them, so the
// picture only depends on the marks of all samples plus the full sequence of the last one:
// withOpaque is false for the samples before the last.
void levelStripSample(BgraBitmap& bmp, const LevelStripInputs& in, const PatchStats& patch,
                      const PatchSample& v, int sampleColumn, bool withOpaque) {
    const PatchQuantities& mean = patch.mean;
    const double rowsPerLevel = in.rowsPerLevel;
    const int z = std::max(in.zoom, 1);
    const int x1 = sampleColumn * z + 3;
    const int x2 = x1 + z;
    const SampleBarChecks c = in.shown;

    if (withOpaque) {
        const int bottom = truncPixel(rowsPerLevel * 255) + 6;
        bmp.FillRect(0, 0, 1, bottom, kBracket);
        bmp.FillRect(kPatchColumnWidth, 0, kPatchColumnWidth + 1, bottom, kBracket);
    }
    // Drawn again for every sample, the opaque mean bars stay on top of the translucent marks
    // of the samples before.
    auto meanBar = [&](int level, BgraPixel colour) {
        if (withOpaque) {
            const int y = levelRow(level, rowsPerLevel);
            bmp.FillRect(0, y - 2, 30, y + 2, colour);
        }
    };
    auto mark = [&](int level, BgraPixel colour, DrawMode mode) {
        const int y = levelRow(level, rowsPerLevel);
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
            bmp.DrawHorizLine(0, truncPixel(rowsPerLevel * level) + 3, kPatchColumnWidth,
                              kStripGrid);
        }
    }
}

}  // namespace

void drawLevelStripBackground(BgraBitmap& strip, const LevelStripInputs& in, int patchIndex) {
    if (!validIndex(patchIndex)) {
        return;
    }
    strip.FillRect(0, 0, 28, truncPixel(in.rowsPerLevel * 255) + 6, BGRA(0, 0, 0));
    if (in.averaging.additions > 0 && patchIndex > 0) {
        level_marks::drawAveragingMarkers(strip, in.averaging, in.shown, patchIndex, 0, 30,
                                          in.rowsPerLevel, 6);
    }
}

void drawLevelStripSample(BgraBitmap& strip, const LevelStripInputs& in, const PatchStats& patch,
                          const PatchSample& sample, int patchIndex, int sampleColumn) {
    if (validIndex(patchIndex)) {
        levelStripSample(strip, in, patch, sample, sampleColumn, true);
    }
}

void drawLevelStripMarks(BgraBitmap& strip, const LevelStripInputs& in, const PatchStats& patch,
                         const PatchSample& sample, int patchIndex, int sampleColumn) {
    if (validIndex(patchIndex)) {
        levelStripSample(strip, in, patch, sample, sampleColumn, false);
    }
}

}  // namespace hueloupe
