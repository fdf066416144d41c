// The hue strips and the zone strip that stand beside the plots as level scales.
#pragma once

#include "core/colour/colour_model.h"

namespace hueloupe {

struct ImageControl;
struct StripViews;
struct WindowModel;

// Rebuilds both hue strips in colour model `model` and shows them: hueStripPicture at the size
// of hueStripView (hue h on row Trunc(255 - 255 * h / 360)), sideHueStripPicture hueStripView-wide
// and tallStripHeight tall (the same scale stretched to tallStripHeight rows). Each bitmap goes
// onto its image at (0, 0): when tallStripHeight differs from scaledHueStripView's height, the
// bitmap keeps its tallStripHeight rows, the rows beyond the image are cut off and the image rows
// beyond tallStripHeight keep their previous picture.
void drawHueStrips(StripViews& strips, WindowModel& ui, ColourModel model, int tallStripHeight);
// Rebuilds the zone strip (zoneStripPicture, the size of zoneStripView) for a level scale H
// pixels tall: eleven grey bands with a black row between neighbours and five white separators in
// the lower half. Shows it on zoneStripView.
void drawZoneStrip(StripViews& strips, ImageControl& zoneStripView, int zoneScaleHeight);

}  // namespace hueloupe
