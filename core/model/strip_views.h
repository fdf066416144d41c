// The pictures of the hue strips and of the zone strip, rebuilt on layout or model changes.
#pragma once

#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

struct StripViews {
    BgraBitmap hueStripPicture;      // the hue strip, at the size of hueStripView
    BgraBitmap sideHueStripPicture;  // the same scale stretched to the plot's level scale
    BgraBitmap zoneStripPicture;     // the luminance zones, at the size of zoneStripView
};

}  // namespace hueloupe
