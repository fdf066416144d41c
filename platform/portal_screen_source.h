// The screen source of a Wayland session: every monitor through the ScreenCast portal and
// PipeWire, the pointer from the streams' cursor metadata, the pick keys from the X11 source
// of the tool's own XWayland windows. Declared apart so no caller sees D-Bus or PipeWire.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/screen_source.h"

namespace hueloupe {

// Wraps the X11 source (keys, and capture when no portal answers). tokenDirectory is where
// the permission's restore token is kept (empty: the default state folder). After
// answerTimeout without an answer from the portal the status says where the dialog may be.
std::unique_ptr<ScreenSource> openPortalScreenSource(
    std::unique_ptr<ScreenSource> x11, const std::string& tokenDirectory,
    std::chrono::milliseconds answerTimeout = std::chrono::milliseconds(60000));

// Said when the picture comes from X11 in a Wayland session.
inline constexpr const char* kXWaylandOnlyNotice =
    "Wayland session: running through XWayland; only X11 windows can be measured";

}  // namespace hueloupe
