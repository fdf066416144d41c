// The sample bar view: one 24-pixel column of level bars per patch in sampleView
// (sampleViewPicture), and the level strip of the selected patch at the left edge of the
// vectorscope bitmap (scopePicture).
//
// A level v is drawn on levelRow(v, levelScale) of sampleViewPicture and levelRow(v,
// stripPixelsPerLevel) of the level strip. Patch I owns columns I * 24 to I * 24 + 24; its bars
// span I * 24 + 3 to + 23 and sample column J of the patch occupies magnifierZoom pixels from I *
// 24 + 3 + J * magnifierZoom.
#pragma once

namespace hueloupe {

// Width of a patch's column in the sample bar view.
inline constexpr int kPatchColumnWidth = 24;

struct Loupe;

// The frame of the sample bar view (scale lines, grid, bracket of column 0), drawn first in
// every pass.
void drawSampleBarFrame(Loupe& L);

// Per sample (J, K) of patch I, from the sample values red..hue: the sample marks
// (sampleViewMode 1 only) and the thumbnail pixel (always).
void drawSampleBarSample(Loupe& L, int patchIndex, int sampleColumn, int sampleRow);

// Per patch, after its statistics: mean bars (sampleViewMode 2 and 3) and averaging-set markers.
void drawPatchMeanBars(Loupe& L, int patchIndex);
// For the selected patch: the full-width level lines across the view.
void drawSelectedLevelLines(Loupe& L, int patchIndex);
// Per patch: deviation bars (fitCurveBox), the column separator and the averaging-set swatch.
void drawPatchDeviationsAndSwatch(Loupe& L, int patchIndex);
// For the selected patch: the orange bracket around its column.
void drawSelectionBracket(Loupe& L, int patchIndex);

// Level strip on scopePicture: the background and averaging-set markers of patch I, drawn once
// before the second sampling of the selected patch.
void drawLevelStripBackground(Loupe& L, int patchIndex);
// Level strip on scopePicture: one sample (in sample column J) of the second sampling of patch I,
// in full: orange bars, mean bars, the sample's marks, grid.
void drawLevelStripSample(Loupe& L, int patchIndex, int sampleColumn);
// The same sample's marks alone. The opaque parts are identical for every sample and cover the
// marks of earlier samples wherever they overlap, so drawing the marks of every sample and the
// full sequence for the last one gives the very picture of the full sequence for each.
void drawLevelStripMarks(Loupe& L, int patchIndex, int sampleColumn);

}  // namespace hueloupe
