// Chooses the screen source: a still image when one is given, otherwise the X11 display or,
// in a Wayland session, the ScreenCast portal. HUELOUPE_SCREEN_SOURCE=image|x11|portal forces
// the choice (tests, headless runs).
#include <cstdlib>

#include "platform/colord_profiles.h"
#include "platform/image_screen_source.h"
#include "platform/portal_screen_source.h"
#include "platform/screen_source.h"
#include "platform/x11_screen_source.h"

namespace hueloupe {
namespace {

// Decides which screen source the program runs on and builds it. The environment variable is
// looked at first, then an image path in the options, then the requested kind, with the session
// type settling Auto. The X11 and portal choices pass through withColordProfiles, while an image
// is returned as loaded. Failures come back as a null pointer with the reason in error.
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

std::unique_ptr<ScreenSource> openPortal(const ScreenSourceOptions& options, std::string& error) {
    // The X11 source is opened first because the portal source wraps it and takes ownership;
    // without an X display the portal is not tried at all.
    auto x11 = openX11ScreenSource(options, error);
    if (!x11) {
        return nullptr;
    }
    return openPortalScreenSource(std::move(x11), options.tokenDirectory);
}

// A variable that is set but empty counts as unset.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

}  // namespace

bool waylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (type != nullptr && std::string(type) == "wayland") || envSet("WAYLAND_DISPLAY");
}

std::unique_ptr<ScreenSource> createScreenSource(const ScreenSourceOptions& options,
                                                 std::string& error) {
    // Forced values beat the options: with "x11" set, even a given imagePath is ignored.
    const char* forcedValue = std::getenv("HUELOUPE_SCREEN_SOURCE");
    const std::string forced = forcedValue != nullptr ? forcedValue : "";
    if (forced == "image") {
        return openImage(options, error);
    }
    // The screen's sources also read colord's profiles; a still image has only its own.
    if (forced == "x11") {
        return withColordProfiles(openX11ScreenSource(options, error));
    }
    if (forced == "portal") {
        return withColordProfiles(openPortal(options, error));
    }
    // An unknown value is an error rather than a silent fallback, so a typo is noticed. An empty
    // value counts as not forced and goes on to the options.
    if (!forced.empty()) {
        error = "HUELOUPE_SCREEN_SOURCE must be 'image', 'x11' or 'portal', not '" + forced + "'";
        return nullptr;
    }
    if (!options.imagePath.empty()) {
        return openImage(options, error);
    }
    // With kind Auto, a Wayland session takes the portal and others take X11; an explicit X11
    // stays on X11 even under Wayland.
    const bool portal = options.kind == ScreenSourceKind::Portal ||
                        (options.kind == ScreenSourceKind::Auto && waylandSession());
    return withColordProfiles(portal ? openPortal(options, error)
                                     : openX11ScreenSource(options, error));
}

}  // namespace hueloupe
