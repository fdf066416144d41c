// The pictures' sizes for the main window's height, snapping of the two windows to each other and
// to the screen edges, and unfolding of the folded main window.
#include "core/shell/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/layout/main_window_layout.h"
#include "core/scope/strips.h"
#include "core/shell/start_up.h"

namespace hueloupe {

namespace {

// Width of the folded bar after a right click on it.
constexpr int kNarrowFoldedWidth = 100;

// Resizes an image's canvas to its picture's size, keeping what it shows at the top left; new
// area is black.
void fitCanvas(ImageControl& image) {
    BgraBitmap& old = image.canvas;
    if (old.width() == image.width && old.height() == image.height) {
        return;
    }
    BgraBitmap resized(image.width, image.height, BGRA(0, 0, 0));
    const int w = std::min(old.width(), image.width);
    const int h = std::min(old.height(), image.height);
    for (int y = 0; y < h; ++y) {
        std::copy_n(old.scanline(y), w, resized.scanline(y));
    }
    image.canvas = std::move(resized);
    canvasChanged(image);
}

// Rules 1 to 4: dock below, above, right of or left of the other window. Returns whether one
// applied.
bool dockToOther(TopLevelWindow& m, const TopLevelWindow& o) {
    const auto near = [](int a, int b) { return std::abs(a - b) < kSnapCatch; };
    if (near(m.top, o.top + o.height + kSnapGapVertical) && near(m.left, o.left)) {
        m.left = o.left;
        m.top = o.top + o.height + kSnapGapVertical;
        return true;
    }
    if (near(o.top, m.top + m.height + kSnapGapVertical) && near(m.left, o.left)) {
        m.left = o.left;
        m.top = o.top - (m.height + kSnapGapVertical);
        return true;
    }
    if (near(m.left, o.left + o.width + kSnapGapHorizontal) && near(m.top, o.top)) {
        m.top = o.top;
        m.left = o.left + o.width + kSnapGapHorizontal;
        return true;
    }
    if (near(o.left, m.left + m.width + kSnapGapHorizontal) && near(m.top, o.top)) {
        m.top = o.top;
        m.left = o.left - (m.width + kSnapGapHorizontal);
        return true;
    }
    return false;
}

// Rules 5 to 10, each on the position the rules before it left, against the edges of monitor s.
// Near the bottom and the right edge the window stays on the monitor, flush with the edge (it is
// not moved past it).
void snapToScreenEdges(TopLevelWindow& m, const Monitor& s) {
    const auto near = [](int a, int b) { return std::abs(a - b) < kSnapCatch; };
    const DesktopRect& screen = s.geometry;
    const int workAreaBottom = s.workArea.bottom();
    if (m.top - screen.top < kSnapCatch) {
        m.top = screen.top + 1;
    }
    if (near(m.top + m.height + kSnapGapVertical, workAreaBottom)) {
        m.top = workAreaBottom - (m.height + kSnapGapVertical);
    }
    if (near(m.top, screen.bottom())) {
        m.top = screen.bottom() - m.height;
    }
    if (m.left - screen.left < kSnapCatch) {
        m.left = screen.left + 1;
    }
    // The right-edge test measures with the 32-pixel gap but leaves the 16-pixel one.
    if (near(m.left + m.width + kSnapGapVertical, screen.right())) {
        m.left = screen.right() - (m.width + kSnapGapHorizontal);
    }
    if (near(m.left, screen.right())) {
        m.left = screen.right() - m.width;
    }
}

// The bottom limit of a window on monitor s: the work area's bottom edge when known.
int bottomLimit(const Monitor& s) {
    return s.workArea.height > 0 ? s.workArea.bottom() : s.geometry.bottom();
}

// [start, start + size) pulled back inside [first, limit) when it passes limit; never before
// first.
void pullInside(int& start, int size, int first, int limit) {
    if (static_cast<long long>(start) + size > limit) {
        start = std::max(first, limit - size);
    }
}

}  // namespace

void setFormWidth(TopLevelWindow& f, int width) {
    f.width = std::max(f.minWidth, std::min(width, f.maxWidth));
}

void setFormHeight(TopLevelWindow& f, int height) {
    f.height = std::max(f.minHeight, height);
}

void onMainWindowResize(WindowModel& ui, ControlPlacement& placement, StripViews& strips,
                        ColourModel model) {
    const WindowPictureSizes sizes =
        windowPictureSizes(ui.mainWindow.width, ui.mainWindow.height, ui.mode);
    ui.sampleView.width = sizes.sampleWidth;
    ui.sampleView.height = sizes.pictureHeight;
    ui.plotView.height = sizes.pictureHeight;
    ui.scaledHueStripView.height = sizes.sideStripHeight;
    ui.saturationStripView.height = sizes.sideStripHeight;
    ui.zoneStripView.height = sizes.zoneStripHeight;
    for (ImageControl* image : {&ui.sampleView, &ui.plotView, &ui.scaledHueStripView,
                                &ui.saturationStripView, &ui.zoneStripView}) {
        fitCanvas(*image);
    }
    drawZoneStrip(strips, ui.zoneStripView, sizes.zoneScaleHeight);
    redrawHueStrips(strips, ui, placement, model, ui.scaledHueStripView.height);
}

void redrawHueStrips(StripViews& strips, WindowModel& ui, ControlPlacement& placement,
                     ColourModel model, int tallStripHeight) {
    drawHueStrips(strips, ui, model, tallStripHeight);
    placement.scaledHueStripLeft = ui.zoneStripView.visible ? 9 : 0;
}

void snapWindow(TopLevelWindow& m, const TopLevelWindow& o, const Desktop& desktop) {
    if (dockToOther(m, o)) {
        return;
    }
    if (const Monitor* screen = monitorOf(desktop, m)) {
        snapToScreenEdges(m, *screen);
    }
}

void onMainWindowMove(WindowModel& ui) {
    snapWindow(ui.mainWindow, ui.overlayWindow, ui.desktop);
}

void onOverlayMove(WindowModel& ui) {
    // The overlay's placement rule goes back to the default: it stays where it is put.
    ui.overlayPlacedOnOpen = false;
    snapWindow(ui.overlayWindow, ui.mainWindow, ui.desktop);
}

void fitWindowOnScreen(TopLevelWindow& f, const Desktop& desktop) {
    const Monitor* screen = monitorOf(desktop, f);
    if (screen == nullptr || screen->geometry.width <= 0) {
        return;
    }
    pullInside(f.left, f.width, screen->geometry.left, screen->geometry.right());
    pullInside(f.top, f.height, screen->geometry.top, bottomLimit(*screen));
    f.left = std::max(f.left, screen->geometry.left);
    f.top = std::max(f.top, screen->geometry.top);
}

void keepGrownWindowOnScreen(TopLevelWindow& f, int oldWidth, int oldHeight,
                             const Desktop& desktop) {
    TopLevelWindow before = f;
    before.width = oldWidth;
    before.height = oldHeight;
    const Monitor* screen = monitorOf(desktop, before);
    if (screen == nullptr) {
        return;
    }
    // Only a window that grew and lay inside the monitor before.
    const auto fitted = [](int start, int size, int first, int limit) {
        return start >= first && static_cast<long long>(start) + size <= limit;
    };
    const DesktopRect& g = screen->geometry;
    if (f.width > oldWidth && fitted(f.left, oldWidth, g.left, g.right())) {
        pullInside(f.left, f.width, g.left, g.right());
    }
    const int bottom = bottomLimit(*screen);
    if (f.height > oldHeight && fitted(f.top, oldHeight, g.top, bottom)) {
        pullInside(f.top, f.height, g.top, bottom);
    }
}

void unfoldMainWindow(WindowModel& ui) {
    ui.foldedBar.visible = false;
    ui.mainWindow.minWidth = kMainMinWidth;
    setFormHeight(ui.mainWindow, ui.unfoldedHeight);
    setFormWidth(ui.mainWindow, ui.unfoldedWidth);
    if (ui.overlayOpen) {
        ui.overlayWindow.visible = true;
    }
}

// The folded bar may be narrower than the unfolded window's minimum width; unfolding restores
// the minimum.
void narrowFoldedBar(WindowModel& ui) {
    auto& f = ui.mainWindow;
    f.minWidth = std::min(f.minWidth, kNarrowFoldedWidth);
    setFormWidth(f, kNarrowFoldedWidth);
}

}  // namespace hueloupe
