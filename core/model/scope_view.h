// The vectorscope view: its geometry, its trace zoom and background, the overlay's resting
// opacity its gestures set, the graticule picture and the per-pass scope picture.
//
// The rotation is not kept here: the rotation control holds it (the ui shows and steps that
// control), and drawing reads it through ScopeAxes.
#pragma once

#include "core/colour/colour_model.h"
#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

struct ScopeView {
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

}  // namespace hueloupe
