// The sample bar view: one 24-pixel column of level bars per patch in the sample view. It owns
// its picture, which bars it shows (a right click steps through them) and the scale it draws
// with; each pass draws the measurement into it (core/sampling/sample_bars.cpp).
//
// A level v is drawn on levelRow(v, levelScale) of the picture. Patch I owns columns I * 24 to
// I * 24 + 24; its bars span I * 24 + 3 to + 23 and sample column J of the patch occupies zoom
// pixels from I * 24 + 3 + J * zoom.
#pragma once

#include <vector>

#include "core/model/sample_bar_checks.h"
#include "core/model/window_model.h"
#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

struct AveragingSet;
struct Measurement;
struct PatchStats;

// What the sample view draws for each patch, in the order a right click steps through them.
enum class SampleBarStyle {
    Samples,           // every sample's marks
    Means,             // the patch means as bars; averaging markers on the selected patch
    MeansEveryMarker,  // the patch means as bars; averaging markers on every placed patch
};

// What the bars of a pass draw from besides their own state and the measurement; the pass
// builds it.
struct SampleBarInputs {
    const AveragingSet& averaging;
    SampleBarChecks shown;
    int zoom = 1;        // the magnifier's zoom: pixels per sample column (below 1 is read as 1)
    int selected = 0;    // the selected point
    int pointCount = 0;  // the placed points
    // The sample view's picture size.
    int width = 0;
    int height = 0;
};

class SampleBarView {
public:
    // The whole picture of a pass: started afresh at the view's size, the frame, then every
    // patch's column of the measurement.
    void draw(const Measurement& m, const SampleBarInputs& in);
    // Puts the picture on the sample view's image: while the image holds what the last show
    // left, only the columns and full-width lines drawn or cleared since are compared and put.
    void show(ImageControl& image);

    // The pieces of draw, in their order. The picture keeps its memory from pass to pass, but it
    // is black at width x height after this, so nothing of the last pass carries over (only what
    // the last pass drew is refilled); the scale becomes (height - 25) / 258 picture rows per
    // level.
    void startPicture(int width, int height);
    // The frame (scale lines, grid, bracket of column 0) for pointCount placed points.
    void drawFrame(int pointCount, int selected);
    // Every patch's column of the measurement, patch by patch in the pieces below: its samples,
    // mean bars, the selected patch's level lines, deviations and swatch, and the selected
    // patch's bracket.
    void drawPatches(const Measurement& m, const SampleBarInputs& in);
    // Per patch, after its samples: mean bars (the means styles) and averaging-set markers.
    void drawPatchMeanBars(const SampleBarInputs& in, int patchIndex, const PatchStats& patch);
    // For the selected patch: the full-width level lines across the view.
    void drawSelectedLevelLines(const SampleBarInputs& in, int patchIndex, const PatchStats& patch);
    // Per patch: deviation bars, the column separator and the averaging-set swatch.
    void drawPatchDeviationsAndSwatch(const SampleBarInputs& in, int patchIndex,
                                      const PatchStats& patch);
    // For the selected patch: the orange bracket around its column.
    void drawSelectionBracket(int patchIndex);

    // A right click: the next style, in the order of SampleBarStyle, after the last the first.
    void stepStyle();
    SampleBarStyle style() const { return style_; }
    void setStyle(SampleBarStyle style) { style_ = style; }
    const BgraBitmap& picture() const { return picture_; }

private:
    // Columns 0 to `right` may hold what this picture drew.
    void drewUpTo(int right);

    BgraBitmap picture_;
    SampleBarStyle style_ = SampleBarStyle::Samples;
    double levelScale_ = 0;  // picture rows per level: (sample view height - 25) / 258
    // Outside columns 0 to drawnRight_ and the full-width lines' rows the picture is black, so
    // the next start refills only those.
    int drawnRight_ = 0;
    std::vector<int> fullWidthRows_;
    // Since the last show: the columns and rows the starts cleared (the picture differs from
    // what that show put only there and where this pass drew), or the picture made anew.
    int clearedRight_ = 0;
    std::vector<int> clearedRows_;
    bool madeAnew_ = true;
    CanvasMark shown_;
    std::vector<PixelRect> changedArea_;
};

}  // namespace hueloupe
