// The vectorscope view: its geometry, its trace zoom and background, the overlay's resting
// opacity its gestures set, the graticule picture and the per-pass scope picture. Each pass draws
// the measurement into it (core/scope/scope_view.cpp): the traces, the skin-tone lines, the
// selected patch's samples with its level strip (core/scope/level_strip.h) and the highlighted
// points.
//
// The rotation is not kept here: the rotation control holds it (the ui shows and steps that
// control), and drawing reads it through ScopeAxes.
#pragma once

#include "core/colour/colour_model.h"
#include "core/model/sample_bar_checks.h"
#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

struct AveragingSet;
struct ImageControl;
struct Measurement;
struct ScopeInputs;

struct ScopeView {
    // The pass's picture: started from the graticule (empty while the scope is not shown), the
    // traces of the measured patches, the skin-tone lines, the selected patch's samples once
    // more with its level strip, the highlighted points; shown on the scope image unless line
    // mode's plot shows it.
    void draw(const Measurement& m, const ScopeInputs& in);
    // Double click: the trace zoom steps 1 -> 2 -> 3 -> 4 -> 1.
    void onDoubleClick();

    // Geometry, set by the overlay's layout: the picture's size, the centre row and the scale
    // (overlay height / 300).
    int centreRow = 150;
    int width = 1200;
    int height = 1200;
    double scale = 4.0;
    int zoom = 1;  // trace zoom 1..4
    int backgroundGrey = 0;
    // Opacity the overlay returns to after a fade gesture.
    int overlayOpacity = 180;
    // The colour-bar targets and I/Q axes are drawn into the graticule (core/scope/
    // scope_targets.h); a middle click on the scope or --scope-targets switches them.
    bool targetsShown = false;
    BgraBitmap graticulePicture;  // background, rebuilt on model, rotation or layout changes
    BgraBitmap picture;           // the graticule plus this pass's traces
};

// How chroma maps onto the scope: the colour model and the rotation in degrees.
struct ScopeAxes {
    ColourModel model = ColourModel::Ych;
    double rotation = 0;
};

// What the scope of a pass draws from besides the measurement, and the image it is shown on.
struct ScopeInputs {
    ScopeAxes axes;
    const AveragingSet& averaging;
    ImageControl& image;  // scopeView: sized to the picture every pass
    bool shown = false;   // the scope window is open and not folded away
    bool lineMode = false;
    int selected = 0;                       // the selected point
    BgraPixel labelColour = BGRA(0, 0, 0);  // the zoom label's: the luma trace's colour
    // The level strip: the quantities the check boxes show, the magnifier's zoom and the strip's
    // rows per level (scope window height / 258).
    SampleBarChecks levels;
    int zoom = 1;
    double stripRowsPerLevel = 0;
};

}  // namespace hueloupe
