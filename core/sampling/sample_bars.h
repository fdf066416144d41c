// The sample bar view: one 24-pixel column of level bars per patch in the sample view (its
// picture), and the level strip of the selected patch at the left edge of the vectorscope
// picture.
//
// A level v is drawn on levelRow(v, levelScale) of the picture and levelRow(v,
// stripPixelsPerLevel) of the level strip. Patch I owns columns I * 24 to I * 24 + 24; its bars
// span I * 24 + 3 to + 23 and sample column J of the patch occupies zoom pixels from I * 24 + 3 +
// J * zoom.
#pragma once

namespace hueloupe {

// Width of a patch's column in the sample bar view.
inline constexpr int kPatchColumnWidth = 24;

class BgraBitmap;
struct AveragingSet;
struct Measurement;
struct PatchSample;
struct PatchStats;
struct SampleBarView;

// The quantities the bars show, as the check boxes set them.
struct SampleBarChecks {
    bool y = false;           // luminance
    bool rgb = false;         // red, green, blue
    bool hue = false;         // hue and saturation
    bool deviations = false;  // the deviation bars (the fit-curve box)
};

// What the bars of a pass draw from besides their own state and the measurement; the pass
// builds it.
struct SampleBarInputs {
    const AveragingSet& averaging;
    SampleBarChecks shown;
    int zoom = 1;      // the magnifier's zoom: pixels per sample column (below 1 is read as 1)
    int selected = 0;  // the selected point
};

// The frame of the sample bar view (scale lines, grid, bracket of column 0), drawn first in
// every pass, for pointCount placed points.
void drawSampleBarFrame(SampleBarView& bars, int pointCount, int selected);

// Every patch's column of the measurement after the frame, patch by patch in the pieces below:
// its samples, mean bars, the selected patch's level lines, deviations and swatch, and the
// selected patch's bracket.
void drawSampleBars(SampleBarView& bars, const SampleBarInputs& in, const Measurement& m);

// Per patch, after its samples: mean bars (modes 2 and 3) and averaging-set markers.
void drawPatchMeanBars(SampleBarView& bars, const SampleBarInputs& in, int patchIndex,
                       const PatchStats& patch);
// For the selected patch: the full-width level lines across the view.
void drawSelectedLevelLines(SampleBarView& bars, const SampleBarInputs& in, int patchIndex,
                            const PatchStats& patch);
// Per patch: deviation bars, the column separator and the averaging-set swatch.
void drawPatchDeviationsAndSwatch(SampleBarView& bars, const SampleBarInputs& in, int patchIndex,
                                  const PatchStats& patch);
// For the selected patch: the orange bracket around its column.
void drawSelectionBracket(SampleBarView& bars, int patchIndex);

// Level strip on the scope picture `strip`: the background and averaging-set markers of patch I,
// drawn once before the selected patch's samples.
void drawLevelStripBackground(BgraBitmap& strip, const SampleBarView& bars,
                              const SampleBarInputs& in, int patchIndex);
// Level strip: one sample (in sample column J) of the selected patch I, in full: orange bars,
// the patch's mean bars, the sample's marks, grid.
void drawLevelStripSample(BgraBitmap& strip, const SampleBarView& bars, const SampleBarInputs& in,
                          const PatchStats& patch, const PatchSample& sample, int patchIndex,
                          int sampleColumn);
// The same sample's marks alone. The opaque parts are identical for every sample and cover the
// marks of earlier samples wherever they overlap, so drawing the marks of every sample and the
// full sequence for the last one gives the very picture of the full sequence for each.
void drawLevelStripMarks(BgraBitmap& strip, const SampleBarView& bars, const SampleBarInputs& in,
                         const PatchStats& patch, const PatchSample& sample, int patchIndex,
                         int sampleColumn);

}  // namespace hueloupe
