// What the command line asks a run to start with besides the defaults: the patch size of
// multi-patch mode, the colour model, the log's format, the vectorscope's targets and the line
// plot's level scale. A run without these options starts exactly as the defaults set it.
#pragma once

#include <optional>
#include <string>

#include "core/colour/colour_model.h"
#include "core/model/measurement_log.h"

namespace hueloupe {

struct StartOptions {
    // The magnifier zoom multi-patch mode starts with when the splash ends (line mode keeps 10).
    std::optional<int> patchZoom;
    std::optional<ColourModel> colourModel;
    LogFormat logFormat = LogFormat::Plain;
    // The vectorscope's targets on or off (off when not given).
    std::optional<bool> scopeTargets;
    // The line plot's level scale on or off (off when not given).
    std::optional<bool> levelScale;
};

// The zoom of a patch with this many pixels per side: 20, 10, 5, 2 and 1 give 1, 2, 4, 10 and
// kOnePixelZoom; any other side gives nothing.
std::optional<int> zoomForPatchSide(int side);
// "ych", "lch" or "lsh".
std::optional<ColourModel> colourModelNamed(const std::string& name);
// "default" or "extended".
std::optional<LogFormat> logFormatNamed(const std::string& name);

}  // namespace hueloupe
