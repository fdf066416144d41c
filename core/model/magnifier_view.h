// The magnifier view: its picture, the zoom that also sets the patch size of every measuring
// point, and which of its two pictures it shows.
#pragma once

#include <optional>

#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

// The zoom of the one-pixel patch: one sample per side (20 / 20), the pixel at the point itself.
inline constexpr int kOnePixelZoom = 20;

// What the magnifier shows of the selected point; a double click switches.
enum class MagnifierShows {
    Pixels,    // the pixels around it
    Swatches,  // its mean colour against its averaging set's
};

struct MagnifierView {
    BgraBitmap picture;
    // Magnifier pixels per screen pixel along a patch: 1, 2, 4, 10 or kOnePixelZoom. A patch has
    // 20 / zoom samples per side.
    int zoom = 10;
    MagnifierShows shows = MagnifierShows::Pixels;
    // A zoom asked for at start (--patch-size), taken when the splash ends and multi-patch mode
    // begins; nothing leaves the zoom as the start-up set it.
    std::optional<int> zoomAfterSplash;
};

}  // namespace hueloupe
