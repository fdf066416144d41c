// The three cursors of the line plot: the column cursors with their level readouts, the
// pointer swatch and readout (drawPointerReadout), the cursor markers on the line map and the
// coordinate texts.
#include "core/plot/plot_cursors.h"

#include <cmath>
#include <string>
#include <string_view>

#include "core/colour/colour_helpers.h"
#include "core/colour/model_names.h"
#include "core/colour/skin_tones.h"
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
    LevelReadout(Canvas& canvas, PlotView& plot, const WindowModel& ui)
        : bmp_(canvas), rowsPerLevel_(plot.frame.levelScale), width_(ui.plotView.width) {
        bmp_.setFontName("Arial");
        bmp_.SetFontFullHeight(kReadoutFontHeight);
    }
    // The row of level v.
    int row(double level) const { return levelRow(level, rowsPerLevel_); }
    void line(double level, BgraPixel c) { bmp_.DrawHorizLine(0, row(level), width_, c); }
    void text(int x, double level, std::string_view t, BgraPixel c) {
        bmp_.TextOut(x, row(level) - kReadoutFontHeight, std::string(t), c);
    }

private:
    Canvas& bmp_;
    double rowsPerLevel_;
    int width_;
};

// Level readout of the current column sample at column n.
void columnReadout(PlotView& plot, const PlotInputs& in, int n) {
    SampleValues& v = in.sample;
    const TraceColours& tc = in.trace;
    const ModelNames& names = modelNames(in.colourModel);
    const WindowModel& ui = in.ui;
    LevelReadout r(plotCanvas(plot, in), plot, ui);
    // The readout panel shows the colour under the cursor while a cursor is placed.
    v.cursorRed = v.red;
    v.cursorGreen = v.green;
    v.cursorBlue = v.blue;
    // A near-grey sample has one level for all three channels: one white line says so.
    if (ui.rgbBox.checked) {
        if (plot::nearGrey(v.red, v.green, v.blue)) {
            r.line(v.red, kWhite);
            r.text(n + 2, v.red, std::string(names.lightness) + "RGB", kWhite);
        } else {
            r.line(v.red, tc.redTrace);
            r.line(v.green, tc.greenTrace);
            r.line(v.blue, tc.blueTrace);
            r.text(n + 2, v.red, "R", tc.redTrace);
            r.text(n + 10, v.green, "G", tc.greenTrace);
            r.text(n + 18, v.blue, "B", tc.blueTrace);
        }
    }
    if (ui.luminanceBox.checked) {
        r.line(v.luma, tc.lumaTrace);
        r.text(n + 2, v.luma, names.lightness, tc.lumaTrace);
    }
    // Without saturation the hue is meaningless, so it is drawn only above level 0.
    if (ui.hueBox.checked) {
        const double sat = saturationLevel(v.saturation);
        r.line(sat, tc.saturationTrace);
        r.text(plot.line.plotPixelWidth - 37, sat, names.chroma, tc.saturationTrace);
        if (static_cast<int>(sat) > 0) {
            const double hue = hueLevel(v.hue);
            const HueRange skin = skinHueRange(in.colourModel);
            if (skin.min <= v.hue && v.hue <= skin.max) {
                r.line(hueLevel(skin.min), kSkinBand);
                r.line(hueLevel(skin.max), kSkinBand);
                r.line(hue, tc.skinTrace);
            } else {
                r.line(hue, tc.hueTrace);
            }
            r.text(12, hue, names.hue, tc.hueTrace);
        }
    }
}

// One column cursor at column n: two vertical lines, the stored sample and, when the cursor
// was set by the button used last, its level readout.
void columnCursor(PlotView& plot, const PlotInputs& in, int n, BgraPixel colour, double& cb,
                  double& cr, double& sat, bool readout) {
    const int bottom = levelRow(0, plot.frame.levelScale);
    Canvas& canvas = plotCanvas(plot, in);
    canvas.DrawVertLine(n, 1, bottom, colour);
    canvas.DrawVertLine(n + 1, 1, bottom, colour);
    cb = in.sample.chromaCb;
    cr = in.sample.chromaCr;
    sat = in.sampleRecord.channelChroma;  // the absolute chroma, not channelChromaRelative
    if (readout) {
        columnReadout(plot, in, n);
    }
}

// A marker square of the line map: a dark 6 x 6 frame around a bright 4 x 4 centre.
void marker(Canvas& bmp, plot::PlotPoint p, BgraPixel outer, BgraPixel inner) {
    bmp.FillRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3, outer, dmLinearBlend);
    bmp.FillRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, inner, dmLinearBlend);
}

}  // namespace

namespace plot {

void columnCursorStep(PlotView& plot, const PlotInputs& in, int n) {
    PlotCursors& c = plot.cursors;
    if (n == c.firstCursorColumn && c.firstCursorPlaced) {
        columnCursor(plot, in, n, kOrangeOpaque, c.firstCursorCb, c.firstCursorCr,
                     c.firstCursorSaturation, c.plotLeftPressed);
    }
    if (n == c.secondCursorColumn && c.secondCursorPlaced) {
        columnCursor(plot, in, n, kYellow, c.secondCursorCb, c.secondCursorCr,
                     c.secondCursorSaturation, !c.plotLeftPressed);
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

void drawPointerReadout(PlotView& plot, const PlotInputs& in) {
    PlotFrame& P = plot.frame;
    const SampleValues& v = in.sample;
    const ScreenImage& pic = in.screen;
    // The pointer's pixel, or black off the picture.
    Rgb8 pointerColour;
    if (v.pointerX >= 0 && v.pointerX < pic.width && v.pointerY >= 0 && v.pointerY < pic.height &&
        pic.valid() && pic.contains(v.pointerX, v.pointerY)) {
        const std::uint32_t colour = pic.colorAt(v.pointerX, v.pointerY);
        pointerColour = {colorRed(colour), colorGreen(colour), colorBlue(colour)};
    }
    P.pointerRed = pointerColour.r;
    P.pointerGreen = pointerColour.g;
    P.pointerBlue = pointerColour.b;
    const ModelChannels pointer =
        channelsOf(pointerColour, in.colourModel, in.display.profileAt(v.pointerX, v.pointerY));
    // Unlike the line samples, the pointer's hue is not forced to 0 at low saturation.
    P.pointerLuma = static_cast<int>(255.0 * pointer.lightness / 100.0);
    P.pointerHue = pointer.hue;
    P.pointerSaturation = std::trunc(pointer.chromaRelative);
    // Where the pointer lies on the line map.
    const plot::PlotPoint p =
        plot::mapToPlot(P.pointerScreenX, P.pointerScreenY, plot.line.plotPixelWidth, P.imageHeight,
                        pic.width, pic.height);
    P.pointerPlotX = p.x;
    P.pointerPlotY = p.y;
    // Off the picture there is nothing to mark.
    if (v.pointerX <= 0 || v.pointerY <= 0) {
        return;
    }
    Canvas& bmp = plotCanvas(plot, in);
    const bool followPointer = plot.cursors.followPointer;
    // The swatch of the pointer's colour, left out of window snapshots.
    if (P.pointerPlotX > 9 && P.pointerPlotY > 3 && !in.takingSnapshot) {
        bmp.FillRect(P.pointerPlotX - 9, P.pointerPlotY - 9, P.pointerPlotX + 9, P.pointerPlotY + 9,
                     followPointer ? kWhite : kOrangeOpaque, dmLinearBlend);
        bmp.FillRect(P.pointerPlotX - 8, P.pointerPlotY - 8, P.pointerPlotX + 8, P.pointerPlotY + 8,
                     BGRA(P.pointerRed, P.pointerGreen, P.pointerBlue, 255), dmLinearBlend);
    }
    // The pointer readout, only while the plot follows the pointer.
    if (!followPointer) {
        return;
    }
    const TraceColours& tc = in.trace;
    const ModelNames& names = modelNames(in.colourModel);
    const WindowModel& ui = in.ui;
    LevelReadout r(plotCanvas(plot, in), plot, ui);
    if (ui.luminanceBox.checked) {
        r.line(P.pointerLuma, tc.lumaTrace);
        r.text(2, P.pointerLuma, names.lightness, tc.lumaTrace);
    }
    if (ui.rgbBox.checked) {
        if (plot::nearGrey(P.pointerRed, P.pointerGreen, P.pointerBlue)) {
            r.line(P.pointerRed, tc.lumaTrace);
        } else {
            r.line(P.pointerRed, tc.redTrace);
            r.line(P.pointerGreen, tc.greenTrace);
            r.line(P.pointerBlue, tc.blueTrace);
        }
    }
    if (ui.hueBox.checked) {
        const double sat = saturationLevel(P.pointerSaturation);
        r.line(sat, tc.saturationTrace);
        r.text(plot.line.plotPixelWidth - 37, sat, names.chroma, tc.saturationTrace);
        if (static_cast<int>(sat) > 0) {
            const double hue = hueLevel(P.pointerHue);
            r.line(hue, tc.hueTrace);
            r.text(12, hue, names.hue, tc.hueTrace);
        }
    }
}

void drawLineMapCursors(PlotView& plot, const PlotInputs& in, int startX, int endX, int startY,
                        int endY, int plotPixelWidth, int imageHeight, double firstCursorColumn,
                        double secondCursorColumn) {
    if (plotPixelWidth <= 0) {
        return;
    }
    const int sw = in.screen.width;
    const int sh = in.screen.height;
    // The screen point at the fraction cursor / plotPixelWidth of the segment, on the line map.
    auto mapped = [&](double cursor) {
        const double x = startX + (endX - startX) * cursor / plotPixelWidth;
        const double y = startY + (endY - startY) * cursor / plotPixelWidth;
        return plot::mapToPlot(x, y, plotPixelWidth, imageHeight, sw, sh);
    };
    // Drawn whether or not the cursors are set.
    Canvas& canvas = plotCanvas(plot, in);
    marker(canvas, mapped(firstCursorColumn), BGRA(127, 64, 0, 255), kOrangeOpaque);
    marker(canvas, mapped(secondCursorColumn), BGRA(127, 127, 0, 255), kYellow);
    const Points& pts = in.points;
    in.ui.xCoordinatesLabel.caption = "x" + std::to_string(pts.lineStart) + ":" +
                                      std::to_string(startX) + " x" + std::to_string(pts.lineEnd) +
                                      ":" + std::to_string(endX) +
                                      " x:" + std::to_string(in.sample.pointerX);
    in.ui.yCoordinatesLabel.caption = "y" + std::to_string(pts.lineStart) + ":" +
                                      std::to_string(startY) + " y" + std::to_string(pts.lineEnd) +
                                      ":" + std::to_string(endY) +
                                      " y:" + std::to_string(in.sample.pointerY);
}

}  // namespace hueloupe
