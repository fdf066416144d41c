// The monitors of the desktop as the window system reports them, in virtual-desktop
// coordinates (the same coordinates as the windows' positions), and the monitor a window is on.
// The windows snap to, open on and are kept on the monitor they are on; the capture is not
// concerned (it always covers the whole desktop).
#pragma once

#include <vector>

namespace hueloupe {

struct TopLevelWindow;

struct DesktopRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const DesktopRect&) const = default;
};

struct Monitor {
    DesktopRect geometry;
    // The part left to windows by panels and docks (the geometry when there are none).
    DesktopRect workArea;
    bool operator==(const Monitor&) const = default;
};

struct Desktop {
    std::vector<Monitor> monitors;
};

// A desktop of one monitor at the origin whose work area ends at row workAreaBottom.
Desktop singleMonitor(int width, int height, int workAreaBottom);

// The monitor a window is on: the one holding the window's centre; else the one it overlaps
// most; else the nearest one. Null only when the desktop has no monitors.
const Monitor* monitorOf(const Desktop& desktop, const TopLevelWindow& window);

}  // namespace hueloupe
