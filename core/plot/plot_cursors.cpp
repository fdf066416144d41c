// The three cursors of the line plot: the column cursors with their level readouts, the
// pointer swatch and readout (drawPointerReadout), the cursor markers on the line map and the
// coordinate texts.
#include "core/plot/plot_cursors.h"

#include <cmath>
#include <string>

#include "core/colour/colour_helpers.h"
#include "core/model/loupe.h"
#include "core/plot/plot_frame.h"
#include "core/plot/plot_geometry.h"

namespace hueloupe {

namespace {

constexpr int kReadoutFontHeight = 12;
constexpr BgraPixel kWhite = BGRA(255, 255, 255, 255);
constexpr BgraPixel kOrangeOpaque = BGRA(255, 128, 0, 255);
constexpr BgraPixel kYellow = BGRA(255, 255, 0, 255);
constexpr BgraPixel kSkinBand = BGRA(255, 128, 0, 64);

// Draws level lines across the whole plot image with their labels 12 rows above them.
class LevelReadout {
public:
    explicit LevelReadout(Loupe& L)
        : bmp_(L.st.bmp.plotPicture),
          rowsPerLevel_(L.linePlot.levelScale),
          width_(L.ui.plotView.width) {
        bmp_.setFontName("Arial");
        bmp_.SetFontFullHeight(kReadoutFontHeight);
    }
    // The row of level v.
    int row(double level) const { return levelRow(level, rowsPerLevel_); }
    void line(double level, BgraPixel c) { bmp_.DrawHorizLine(0, row(level), width_, c); }
    void text(int x, double level, const std::string& t, BgraPixel c) {
        bmp_.TextOut(x, row(level) - kReadoutFontHeight, t, c);
    }

private:
    BgraBitmap& bmp_;
    double rowsPerLevel_;
    int width_;
};

// Level readout of the current column sample at column n.
void columnReadout(Loupe& L, int n) {
    auto& s = L.st;
    SampleValues& v = s.sample;
    const TraceColours& tc = s.trace;
    const ColourReading& cs = s.colours.sampleRecord;
    LevelReadout r(L);
    // The readout panel shows the colour under the cursor while a cursor is placed.
    v.cursorRed = v.red;
    v.cursorGreen = v.green;
    v.cursorBlue = v.blue;
    // A near-grey sample has one level for all three channels: one white line says so.
    if (L.ui.rgbBox.checked) {
        if (plot::nearGrey(v.red, v.green, v.blue)) {
            r.line(v.red, kWhite);
            r.text(n + 2, v.red, cs.luminanceName + "RGB", kWhite);
        } else {
            r.line(v.red, tc.redTrace);
            r.line(v.green, tc.greenTrace);
            r.line(v.blue, tc.blueTrace);
            r.text(n + 2, v.red, "R", tc.redTrace);
            r.text(n + 10, v.green, "G", tc.greenTrace);
            r.text(n + 18, v.blue, "B", tc.blueTrace);
        }
    }
    if (L.ui.luminanceBox.checked) {
        r.line(v.luma, tc.lumaTrace);
        r.text(n + 2, v.luma, cs.luminanceName, tc.lumaTrace);
    }
    // Without saturation the hue is meaningless, so it is drawn only above level 0.
    if (L.ui.hueBox.checked) {
        const double sat = saturationLevel(v.saturation);
        r.line(sat, tc.saturationTrace);
        r.text(L.st.line.plotPixelWidth - 37, sat, cs.saturationName, tc.saturationTrace);
        if (static_cast<int>(sat) > 0) {
            const double hue = hueLevel(v.hue);
            if (cs.skinHueMin <= v.hue && v.hue <= cs.skinHueMax) {
                r.line(hueLevel(cs.skinHueMin), kSkinBand);
                r.line(hueLevel(cs.skinHueMax), kSkinBand);
                r.line(hue, tc.skinTrace);
            } else {
                r.line(hue, tc.hueTrace);
            }
            r.text(12, hue, cs.hueName, tc.hueTrace);
        }
    }
}

// One column cursor at column n: two vertical lines, the stored sample and, when the cursor
// was set by the button used last, its level readout.
void columnCursor(Loupe& L, int n, BgraPixel colour, double& cb, double& cr, double& sat,
                  bool readout) {
    auto& s = L.st;
    const int bottom = levelRow(0, L.linePlot.levelScale);
    s.bmp.plotPicture.DrawVertLine(n, 1, bottom, colour);
    s.bmp.plotPicture.DrawVertLine(n + 1, 1, bottom, colour);
    cb = s.sample.chromaCb;
    cr = s.sample.chromaCr;
    sat = s.colours.sampleRecord.channelChroma;  // the absolute chroma, not channelChromaRelative
    if (readout) {
        columnReadout(L, n);
    }
}

// A marker square of the line map: a dark 6 x 6 frame around a bright 4 x 4 centre.
void marker(BgraBitmap& bmp, plot::PlotPoint p, BgraPixel outer, BgraPixel inner) {
    bmp.FillRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3, outer, dmLinearBlend);
    bmp.FillRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, inner, dmLinearBlend);
}

}  // namespace

namespace plot {

void columnCursorStep(Loupe& L, int n) {
    LineSamples& line = L.st.line;
    if (n == line.firstCursorColumn && line.firstCursorPlaced) {
        columnCursor(L, n, kOrangeOpaque, line.firstCursorCb, line.firstCursorCr,
                     line.firstCursorSaturation, line.plotLeftPressed);
    }
    if (n == line.secondCursorColumn && line.secondCursorPlaced) {
        columnCursor(L, n, kYellow, line.secondCursorCb, line.secondCursorCr,
                     line.secondCursorSaturation, !line.plotLeftPressed);
    }
}

std::string cursorDistanceText(double c, double cursor1, double cursor2) {
    return "za:" + std::to_string(truncPixel(c * cursor1)) +
           " zb:" + std::to_string(truncPixel(c * cursor2)) +
           " diff:" + std::to_string(truncPixel((cursor2 - cursor1) * c));
}

std::string segmentSizeText(std::int32_t a, std::int32_t b, double c) {
    return "dx:" + std::to_string(std::abs(static_cast<long long>(a))) +
           " dy:" + std::to_string(std::abs(static_cast<long long>(b))) +
           " dz:" + std::to_string(std::abs(roundPixel(c)));
}

}  // namespace plot

void LinePlot::drawPointerReadout(Loupe& L) {
    auto& s = L.st;
    SampleValues& v = s.sample;
    ColourReading& pointerRecord = s.colours.cursorRecord;
    const CaptureState& cap = s.capture;
    // The pointer's pixel, or black off the picture.
    if (v.pointerX >= 0 && v.pointerX < cap.screenPicture.width && v.pointerY >= 0 &&
        v.pointerY < cap.screenPicture.height && cap.screenPicture.valid() &&
        cap.screenPicture.contains(v.pointerX, v.pointerY)) {
        const std::uint32_t colour = cap.screenPicture.colorAt(v.pointerX, v.pointerY);
        pointerRecord.red = colorRed(colour);
        pointerRecord.green = colorGreen(colour);
        pointerRecord.blue = colorBlue(colour);
    } else {
        pointerRecord.reset();
    }
    v.pointerRed = pointerRecord.red;
    v.pointerGreen = pointerRecord.green;
    v.pointerBlue = pointerRecord.blue;
    convertRgb(pointerRecord, s.views.colourModel);
    // Unlike the line samples, the pointer's hue is not forced to 0 at low saturation.
    pointerLuma = static_cast<int>(255.0 * pointerRecord.channelLightness / 100.0);
    pointerHue = pointerRecord.channelHue;
    pointerSaturation = std::trunc(pointerRecord.channelChromaRelative);
    // Where the pointer lies on the line map.
    const plot::PlotPoint p =
        plot::mapToPlot(pointerScreenX, pointerScreenY, s.line.plotPixelWidth, imageHeight,
                        cap.screenPicture.width, cap.screenPicture.height);
    v.pointerPlotX = p.x;
    v.pointerPlotY = p.y;
    // Off the picture there is nothing to mark.
    if (v.pointerX <= 0 || v.pointerY <= 0) {
        return;
    }
    BgraBitmap& bmp = s.bmp.plotPicture;
    // The swatch of the pointer's colour, left out of window snapshots.
    if (v.pointerPlotX > 9 && v.pointerPlotY > 3 && !L.averaging.takingSnapshot) {
        bmp.FillRect(v.pointerPlotX - 9, v.pointerPlotY - 9, v.pointerPlotX + 9, v.pointerPlotY + 9,
                     s.line.followPointer ? kWhite : kOrangeOpaque, dmLinearBlend);
        bmp.FillRect(v.pointerPlotX - 8, v.pointerPlotY - 8, v.pointerPlotX + 8, v.pointerPlotY + 8,
                     BGRA(v.pointerRed, v.pointerGreen, v.pointerBlue, 255), dmLinearBlend);
    }
    // The pointer readout, only while the plot follows the pointer.
    if (!s.line.followPointer) {
        return;
    }
    const TraceColours& tc = s.trace;
    const ColourReading& cs = s.colours.sampleRecord;
    LevelReadout r(L);
    if (L.ui.luminanceBox.checked) {
        r.line(pointerLuma, tc.lumaTrace);
        r.text(2, pointerLuma, cs.luminanceName, tc.lumaTrace);
    }
    if (L.ui.rgbBox.checked) {
        if (plot::nearGrey(v.pointerRed, v.pointerGreen, v.pointerBlue)) {
            r.line(v.pointerRed, tc.lumaTrace);
        } else {
            r.line(v.pointerRed, tc.redTrace);
            r.line(v.pointerGreen, tc.greenTrace);
            r.line(v.pointerBlue, tc.blueTrace);
        }
    }
    if (L.ui.hueBox.checked) {
        const double sat = saturationLevel(pointerSaturation);
        r.line(sat, tc.saturationTrace);
        r.text(s.line.plotPixelWidth - 37, sat, cs.saturationName, tc.saturationTrace);
        if (static_cast<int>(sat) > 0) {
            const double hue = hueLevel(pointerHue);
            r.line(hue, tc.hueTrace);
            r.text(12, hue, cs.hueName, tc.hueTrace);
        }
    }
}

void drawLineMapCursors(Loupe& L, int startX, int endX, int startY, int endY, int plotPixelWidth,
                        int imageHeight, double firstCursorColumn, double secondCursorColumn) {
    if (plotPixelWidth <= 0) {
        return;
    }
    auto& s = L.st;
    const int sw = s.capture.screenPicture.width;
    const int sh = s.capture.screenPicture.height;
    // The screen point at the fraction cursor / plotPixelWidth of the segment, on the line map.
    auto mapped = [&](double cursor) {
        const double x = startX + (endX - startX) * cursor / plotPixelWidth;
        const double y = startY + (endY - startY) * cursor / plotPixelWidth;
        return plot::mapToPlot(x, y, plotPixelWidth, imageHeight, sw, sh);
    };
    // Drawn whether or not the cursors are set.
    marker(s.bmp.plotPicture, mapped(firstCursorColumn), BGRA(127, 64, 0, 255), kOrangeOpaque);
    marker(s.bmp.plotPicture, mapped(secondCursorColumn), BGRA(127, 127, 0, 255), kYellow);
    const Points& pts = s.points;
    L.ui.xCoordinatesLabel.caption = "x" + std::to_string(pts.lineStart) + ":" +
                                     std::to_string(startX) + " x" + std::to_string(pts.lineEnd) +
                                     ":" + std::to_string(endX) +
                                     " x:" + std::to_string(s.sample.pointerX);
    L.ui.yCoordinatesLabel.caption = "y" + std::to_string(pts.lineStart) + ":" +
                                     std::to_string(startY) + " y" + std::to_string(pts.lineEnd) +
                                     ":" + std::to_string(endY) +
                                     " y:" + std::to_string(s.sample.pointerY);
}

}  // namespace hueloupe
