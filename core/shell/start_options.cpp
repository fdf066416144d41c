// The start options of a run: each one given is set through the path the user's own gesture
// takes, so the tool is in the state that gesture would leave.
#include "core/shell/start_options.h"

#include "core/sampling/loupe.h"
#include "core/scope/graticule.h"
#include "core/shell/modes.h"
#include "core/shell/shell.h"

namespace hueloupe {

std::optional<int> zoomForPatchSide(int side) {
    switch (side) {
        case 20:
            return 1;
        case 10:
            return 2;
        case 5:
            return 4;
        case 2:
            return 10;
        case 1:
            return kOnePixelZoom;
        default:
            return std::nullopt;
    }
}

std::optional<ColourModel> colourModelNamed(const std::string& name) {
    if (name == "ych") {
        return ColourModel::Ych;
    }
    if (name == "lch") {
        return ColourModel::Lch;
    }
    if (name == "lsh") {
        return ColourModel::Lsh;
    }
    return std::nullopt;
}

std::optional<LogFormat> logFormatNamed(const std::string& name) {
    if (name == "default") {
        return LogFormat::Plain;
    }
    if (name == "extended") {
        return LogFormat::Extended;
    }
    return std::nullopt;
}

void Shell::applyStartOptions(const StartOptions& options) {
    L_.log.setFormat(options.logFormat);
    if (options.colourModel) {
        setColourModel(*options.colourModel);
    }
    if (options.scopeTargets) {
        L_.scope.targetsShown = *options.scopeTargets;
        drawGraticule(L_.scope, scopeAxes(L_.st.views.colourModel, L_.ui));
    }
    if (options.levelScale) {
        L_.plot.levelScaleShown = *options.levelScale;
    }
    L_.magnifier.setZoomAfterSplash(options.patchZoom);
}

}  // namespace hueloupe
