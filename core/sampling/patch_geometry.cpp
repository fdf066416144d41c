/*
 * Derives a patch's sample offset, last sample index and mean divisor from the zoom: 4 gives 2.5,
 * 4 and 25.
 */
#include "core/sampling/patch_geometry.h"

#include <algorithm>

#include "core/sampling/magnifier_view.h"

namespace hueloupe {

PatchGeometry patchGeometry(int zoomSetting) {
    PatchGeometry g;
    g.zoom = std::max(zoomSetting, 1);
    const double z = g.zoom;
    g.half = g.zoom == kOnePixelZoom ? 0.0 : 10.0 / z;
    g.last = static_cast<int>(20.0 / z - 1.0);
    g.count = (400.0 / z) / z;
    return g;
}

}  // namespace hueloupe
