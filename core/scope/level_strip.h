// The level strip: the selected patch's levels at the left edge of the vectorscope picture, drawn
// by the scope's pass (ScopeView::draw) between the trace points of the patch's samples. A level
// v is drawn on levelRow(v, rowsPerLevel) of the strip.
#pragma once

#include "core/model/sample_bar_checks.h"

namespace hueloupe {

class BgraBitmap;
struct AveragingSet;
struct PatchSample;
struct PatchStats;

// What the strip of a pass draws from besides the patch.
struct LevelStripInputs {
    const AveragingSet& averaging;
    SampleBarChecks shown;
    int zoom = 1;             // the magnifier's zoom: pixels per sample column (below 1 is 1)
    double rowsPerLevel = 0;  // scope window height / 258
};

// The background and averaging-set markers of patch I on the scope picture `strip`, drawn once
// before the selected patch's samples.
void drawLevelStripBackground(BgraBitmap& strip, const LevelStripInputs& in, int patchIndex);
// One sample (in sample column J) of the selected patch I, in full: orange bars, the patch's
// mean bars, the sample's marks, grid.
void drawLevelStripSample(BgraBitmap& strip, const LevelStripInputs& in, const PatchStats& patch,
                          const PatchSample& sample, int patchIndex, int sampleColumn);
// The same sample's marks alone. The opaque parts are identical for every sample and cover the
// marks of earlier samples wherever they overlap, so drawing the marks of every sample and the
// full sequence for the last one gives the very picture of the full sequence for each.
void drawLevelStripMarks(BgraBitmap& strip, const LevelStripInputs& in, const PatchStats& patch,
                         const PatchSample& sample, int patchIndex, int sampleColumn);

}  // namespace hueloupe
