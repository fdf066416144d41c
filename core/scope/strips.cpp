// The hue strips (Image5, Image5a): at each height the cube-edge colours whose hue falls there,
// later edge colours overwriting earlier ones on a shared row. The zone strip (Image7): eleven
// grey zones of the luminance axis. Both are static, rebuilt only on layout or model changes.
#include "core/scope/strips.h"

#include <array>

#include "core/colour/colour_helpers.h"
#include "core/loupe.h"
#include "core/sampling/sampling_pass.h"
#include "core/scope/graticule.h"

namespace hueloupe {

namespace {

constexpr TBGRAPixel kBlack = BGRA(0, 0, 0, 255);
constexpr TBGRAPixel kWhite = BGRA(255, 255, 255, 255);

// Row of level n on a 258-level scale H pixels tall.
int zoneRow(int h, int n) {
    return truncSaturated(static_cast<double>(h) * n / 258.0);
}

struct ZoneBand {
    int from;  // level of the near bound
    int to;    // level of the far (exclusive) bound, unless fixedTo
    bool fixedTo;
    int grey;
};

// In drawing order. Band 1 ends at the fixed row 250 and band 11 at the fixed row 0.
constexpr std::array<ZoneBand, 11> kZoneBands = {{
    {258, 250, true, 0},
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

void ShowHUESpec(Loupe& L, int HGT) {
    auto& s = L.st;
    auto& ui = L.ui;
    const int model = s.views.INDCOLORSPACE;
    BGRABitmap& bmp5 = s.bmp.BMP5;
    BGRABitmap& bmp5a = s.bmp.BMP5A;
    bmp5.recreate(ui.Image5.width, ui.Image5.height, kBlack);
    bmp5a.recreate(ui.Image5.width, HGT, kBlack);
    for (int i = 0; i <= 255; ++i) {
        const auto colours = cubeEdgeColours(i);
        std::array<double, 6> scale{};
        for (std::size_t j = 0; j < colours.size(); ++j) {
            const Rgb8 c = colours[j];
            scale[j] = HUE709(model, c.r, c.g, c.b);
            bmp5.DrawHorizLine(0, truncSaturated(scale[j]), ui.Image5.width,
                               BGRA(c.r, c.g, c.b, 255));
        }
        for (std::size_t j = 0; j < colours.size(); ++j) {
            const Rgb8 c = colours[j];
            bmp5a.DrawHorizLine(0, truncSaturated(scale[j] * HGT / 255.0), ui.Image5a.width,
                                BGRA(c.r, c.g, c.b, 255));
        }
    }
    drawOnImage(ui.Image5, bmp5);
    drawOnImage(ui.Image5a, bmp5a);
    ui.Image5a.left = ui.Image7.visible ? 9 : 0;
    ui.Image5a.top = 2;
}

void ShowZoneSpec(Loupe& L, int H) {
    auto& ui = L.ui;
    BGRABitmap& bmp = L.st.bmp.BMP7;
    const int width = ui.Image7.width;
    bmp.recreate(width, ui.Image7.height, kBlack);
    for (const ZoneBand& band : kZoneBands) {
        const int y1 = zoneRow(H, band.from);
        const int y2 = band.fixedTo ? band.to : zoneRow(H, band.to);
        bmp.FillRect(0, y1, width, y2, BGRA(band.grey, band.grey, band.grey, 255), dmLinearBlend);
    }
    for (const int n : kWhiteSeparators) {
        bmp.DrawHorizLine(0, zoneRow(H, n), width, kWhite);
    }
    drawOnImage(ui.Image7, bmp);
    ui.Image7.left = 0;
    ui.Image7.top = 2;
}

}  // namespace hueloupe
