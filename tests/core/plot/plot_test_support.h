// Shared set-up of the line-plot tests: a Loupe laid out like the main window in line mode, the
// shared synthetic screen, and small oracles for levels and blended colours.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/colour/colour_helpers.h"
#include "core/plot/line_plot.h"
#include "core/plot/plot_geometry.h"
#include "core/sampling/loupe.h"
#include "core/sampling/sampling_pass.h"
#include "support/synthetic_screen.h"

namespace hueloupe::plot_test {

using test::SyntheticScreen;

// A Loupe in line mode, as the window lays it out: the plot 280 pixels tall (scale 1) and
// `plotWidth` wide, the noise image 400 x 69, saturationStripView 16 wide and hidden, a small
// vectorscope. The pointer is off the picture so no swatch is drawn unless a test places it.
inline std::unique_ptr<Loupe> makePlotLoupe(int plotWidth = 1920) {
    auto L = std::make_unique<Loupe>();
    auto& ui = L->ui;
    ui.mainWindow.width = plotWidth;
    ui.plotView.width = plotWidth;
    ui.plotView.height = 280;
    ui.mode = MeasuringMode::Line;
    ui.noiseView.width = 400;
    ui.noiseView.height = 69;
    ui.hueStripView.visible = false;
    ui.saturationStripView.width = 16;
    ui.saturationStripView.visible = false;
    ui.rgbBox.checked = true;
    auto& s = L->st;
    L->scope.width = 300;
    L->scope.height = 300;
    L->scope.scale = 1.0;
    L->scope.graticulePicture.recreate(300, 300, BGRA(0, 0, 0, 255));
    ui.overlayWindow.visible = true;  // the scope window open, so frames draw the scope
    ui.scopeView.visible = true;
    s.colours.sampleRecord.reset();
    s.points.count = 2;
    s.points.lineStart = 1;
    s.points.lineEnd = 2;
    s.sample.pointerX = -100;
    s.sample.pointerY = -100;
    s.points.x[0] = -100;
    s.points.y[0] = -100;
    return L;
}

// Puts the picture in place as the sampling pass does for the length of a pass.
inline void attach(Loupe& L, const SyntheticScreen& screen) {
    L.st.capture.screenPicture = screen.image();
}

inline void setSegment(Loupe& L, int x1, int y1, int x2, int y2) {
    auto& p = L.st.points;
    p.x[1] = x1;
    p.y[1] = y1;
    p.x[2] = x2;
    p.y[2] = y2;
}

inline void setPointer(Loupe& L, int x, int y) {
    L.st.sample.pointerX = x;
    L.st.sample.pointerY = y;
    L.st.points.x[0] = x;
    L.st.points.y[0] = y;
}

// The luminance level of a colour as the line samples store it (model 0).
inline int lumLevel(int r, int g, int b) {
    ColourReading cs;
    cs.reset();
    cs.red = r;
    cs.green = g;
    cs.blue = b;
    convertRgb(cs, ColourModel::Ych);
    return static_cast<int>(255.0 * cs.channelLightness / 100.0);
}

// The grey value whose luminance level is `level`, or -1 when no grey has it.
inline int greyForLevel(int level) {
    for (int v = 0; v <= 255; ++v) {
        if (lumLevel(v, v, v) == level) {
            return v;
        }
    }
    return -1;
}

// Colour c blended once onto opaque black, as the drawing surface documents it.
inline BgraPixel overBlack(BgraPixel c) {
    auto mix = [&](int v) { return static_cast<std::uint8_t>((v * c.alpha + 127) / 255); };
    return BgraPixel{mix(c.blue), mix(c.green), mix(c.red), 255};
}

inline bool isBlack(BgraPixel p) {
    return p.red == 0 && p.green == 0 && p.blue == 0;
}

// Row of level v in a plot of scale 1.
inline int row(double v) {
    return levelRow(v, 1.0);
}

}  // namespace hueloupe::plot_test
