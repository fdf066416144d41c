// Chooses the screen source: a still image when one is given, otherwise the X11 display.
// HUELOUPE_SCREEN_SOURCE=image|x11 forces the choice (tests, headless runs).
#include <cstdlib>

#include "platform/image_screen_source.h"
#include "platform/screen_source.h"
#include "platform/x11_screen_source.h"

namespace hueloupe {
namespace {

std::unique_ptr<ScreenSource> openImage(const ScreenSourceOptions& options, std::string& error) {
    if (options.imagePath.empty()) {
        error = "HUELOUPE_SCREEN_SOURCE=image needs an image file";
        return nullptr;
    }
    auto source = ImageScreenSource::load(options.imagePath, error);
    if (source && options.fixedPointer) {
        source->setPointer(options.pointerX, options.pointerY);
    }
    return source;
}

}  // namespace

std::unique_ptr<ScreenSource> createScreenSource(const ScreenSourceOptions& options,
                                                 std::string& error) {
    const char* forcedValue = std::getenv("HUELOUPE_SCREEN_SOURCE");
    const std::string forced = forcedValue != nullptr ? forcedValue : "";
    if (forced == "image") {
        return openImage(options, error);
    }
    if (forced == "x11") {
        return openX11ScreenSource(options, error);
    }
    if (!forced.empty()) {
        error = "HUELOUPE_SCREEN_SOURCE must be 'image' or 'x11', not '" + forced + "'";
        return nullptr;
    }
    if (!options.imagePath.empty()) {
        return openImage(options, error);
    }
    return openX11ScreenSource(options, error);
}

}  // namespace hueloupe
