// The hue strips (hueStripView, scaledHueStripView): at each height the cube-edge colours whose hue
// falls there, later edge colours overwriting earlier ones on a shared row. The zone strip
// (zoneStripView): eleven grey zones of the luminance axis. Both are static, rebuilt only on layout
// or model changes.
#include "core/scope/strips.h"

#include <array>

#include "core/colour/colour_helpers.h"
#include "core/model/strip_views.h"
#include "core/model/window_model.h"
#include "core/raster/level_scale.h"
#include "core/scope/graticule.h"

namespace hueloupe {

namespace {

constexpr BgraPixel kBlack = BGRA(0, 0, 0, 255);
constexpr BgraPixel kWhite = BGRA(255, 255, 255, 255);

// Row of level n on a level scale H pixels tall, counted from the top.
int zoneRow(int h, int n) {
    return truncPixel(static_cast<double>(h) * n / kLevelSpan);
}

struct ZoneBand {
    int from;  // level of the near bound
    int to;    // level of the far (exclusive) bound, unless fixedTo
    bool fixedTo;
    int grey;
};

// In drawing order. Band 1 ends at the fixed row 250 and band 11 at the fixed row 0.
constexpr std::array<ZoneBand, 11> kZoneBands = {{
    {kLevelSpan, 250, true, 0},
    {249, 226, false, 17},
    {225, 201, false, 49},
    {200, 177, false, 67},
    {176, 147, false, 97},
    {146, 115, false, 127},
    {114, 84, false, 161},
    {83, 56, false, 189},
    {55, 30, false, 217},
    {29, 11, false, 240},
    {10, 0, true, 255},
}};

// Only the five lower separators are white; the upper five stay black gaps.
constexpr std::array<int, 5> kWhiteSeparators = {249, 225, 200, 176, 146};

}  // namespace

void drawHueStrips(StripViews& strips, WindowModel& ui, ColourModel model, int tallStripHeight) {
    BgraBitmap& stripBitmap = strips.hueStripPicture;
    BgraBitmap& tallStripBitmap = strips.sideHueStripPicture;
    stripBitmap.recreate(ui.hueStripView.width, ui.hueStripView.height, kBlack);
    tallStripBitmap.recreate(ui.hueStripView.width, tallStripHeight, kBlack);
    for (int i = 0; i <= 255; ++i) {
        const auto colours = cubeEdgeColours(i);
        std::array<double, 6> scale{};
        for (std::size_t j = 0; j < colours.size(); ++j) {
            const Rgb8 c = colours[j];
            scale[j] = hueStripScale(model, c.r, c.g, c.b);
            stripBitmap.DrawHorizLine(0, truncPixel(scale[j]), ui.hueStripView.width,
                                      BGRA(c.r, c.g, c.b, 255));
        }
        for (std::size_t j = 0; j < colours.size(); ++j) {
            const Rgb8 c = colours[j];
            tallStripBitmap.DrawHorizLine(0, truncPixel(scale[j] * tallStripHeight / 255.0),
                                          ui.scaledHueStripView.width, BGRA(c.r, c.g, c.b, 255));
        }
    }
    drawOnImage(ui.hueStripView, stripBitmap);
    drawOnImage(ui.scaledHueStripView, tallStripBitmap);
}

void drawZoneStrip(StripViews& strips, ImageControl& zoneStripView, int zoneScaleHeight) {
    BgraBitmap& bmp = strips.zoneStripPicture;
    const int width = zoneStripView.width;
    bmp.recreate(width, zoneStripView.height, kBlack);
    for (const ZoneBand& band : kZoneBands) {
        const int y1 = zoneRow(zoneScaleHeight, band.from);
        const int y2 = band.fixedTo ? band.to : zoneRow(zoneScaleHeight, band.to);
        bmp.FillRect(0, y1, width, y2, BGRA(band.grey, band.grey, band.grey, 255), dmLinearBlend);
    }
    for (const int n : kWhiteSeparators) {
        bmp.DrawHorizLine(0, zoneRow(zoneScaleHeight, n), width, kWhite);
    }
    drawOnImage(zoneStripView, bmp);
}

}  // namespace hueloupe
