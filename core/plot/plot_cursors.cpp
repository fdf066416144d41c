// The three cursors of the line plot: the column cursors with their level readouts, the
// pointer swatch and readout (PLOTCURSOR), the cursor markers on the line map and the
// coordinate texts.
#include "core/plot/plot_cursors.h"

#include <cmath>
#include <string>

#include "core/colour/colour_helpers.h"
#include "core/loupe.h"
#include "core/plot/plot_frame.h"
#include "core/plot/plot_geometry.h"

namespace hueloupe {

namespace {

constexpr int kReadoutFontHeight = 12;
constexpr TBGRAPixel kWhite = BGRA(255, 255, 255, 255);
constexpr TBGRAPixel kOrangeOpaque = BGRA(255, 128, 0, 255);
constexpr TBGRAPixel kYellow = BGRA(255, 255, 0, 255);
constexpr TBGRAPixel kSkinBand = BGRA(255, 128, 0, 64);

// Draws level lines across the whole plot image with their labels 12 rows above them.
class LevelReadout {
public:
    explicit LevelReadout(Loupe& L)
        : bmp_(L.st.bmp.BMP3), ihf_(L.PLOTLINE.IHF), width_(L.ui.Image3.width) {
        bmp_.setFontName("Arial");
        bmp_.SetFontFullHeight(kReadoutFontHeight);
    }
    // The row of level v.
    int row(double level) const { return plot::levelRow(level, ihf_); }
    void line(double level, TBGRAPixel c) { bmp_.DrawHorizLine(0, row(level), width_, c); }
    void text(int x, double level, const std::string& t, TBGRAPixel c) {
        bmp_.TextOut(x, row(level) - kReadoutFontHeight, t, c);
    }

private:
    BGRABitmap& bmp_;
    double ihf_;
    int width_;
};

// Level readout of the current column sample at column n.
void columnReadout(Loupe& L, int n) {
    auto& s = L.st;
    SampleValues& v = s.sample;
    const TraceColours& tc = s.trace;
    const TColorSpace& cs = s.colours.COLORSPACE;
    LevelReadout r(L);
    // 1.
    v.MOUSERED4 = v.MOUSERED;
    v.MOUSEGREEN4 = v.MOUSEGREEN;
    v.MOUSEBLUE4 = v.MOUSEBLUE;
    // 2.
    if (L.ui.cbRGB.checked) {
        if (plot::nearGrey(v.MOUSERED, v.MOUSEGREEN, v.MOUSEBLUE)) {
            r.line(v.MOUSERED, kWhite);
            r.text(n + 2, v.MOUSERED, cs.NAME_LUMINANCE + "RGB", kWhite);
        } else {
            r.line(v.MOUSERED, tc.COLORR);
            r.line(v.MOUSEGREEN, tc.COLORG);
            r.line(v.MOUSEBLUE, tc.COLORB);
            r.text(n + 2, v.MOUSERED, "R", tc.COLORR);
            r.text(n + 10, v.MOUSEGREEN, "G", tc.COLORG);
            r.text(n + 18, v.MOUSEBLUE, "B", tc.COLORB);
        }
    }
    // 3.
    if (L.ui.cbY.checked) {
        r.line(v.LUMY, tc.COLORLUM);
        r.text(n + 2, v.LUMY, cs.NAME_LUMINANCE, tc.COLORLUM);
    }
    // 4.
    if (L.ui.cbHUE.checked) {
        const double sat = plot::satLevel(v.SAT_709);
        r.line(sat, tc.COLORSAT);
        r.text(L.st.line.IW - 37, sat, cs.NAME_SATURATION, tc.COLORSAT);
        if (static_cast<int>(sat) > 0) {
            const double hue = plot::hueLevel(v.HUE_709);
            if (cs.HSKIN_MIN <= v.HUE_709 && v.HUE_709 <= cs.HSKIN_MAX) {
                r.line(plot::hueLevel(cs.HSKIN_MIN), kSkinBand);
                r.line(plot::hueLevel(cs.HSKIN_MAX), kSkinBand);
                r.line(hue, tc.COLORSKIN);
            } else {
                r.line(hue, tc.COLORHUE);
            }
            r.text(12, hue, cs.NAME_HUE, tc.COLORHUE);
        }
    }
}

// One column cursor at column n: two vertical lines, the stored sample and, when the cursor
// was set by the button used last, its level readout.
void columnCursor(Loupe& L, int n, TBGRAPixel colour, double& cb, double& cr, double& sat,
                  bool readout) {
    auto& s = L.st;
    const int bottom = plot::truncPixel(258.0 * L.PLOTLINE.IHF);
    s.bmp.BMP3.DrawVertLine(n, 1, bottom, colour);
    s.bmp.BMP3.DrawVertLine(n + 1, 1, bottom, colour);
    cb = s.sample.CB_709;
    cr = s.sample.CR_709;
    sat = s.colours.COLORSPACE.CH4;  // the absolute chroma, not CH4REL
    if (readout) {
        columnReadout(L, n);
    }
}

// A marker square of the line map: a dark 6 x 6 frame around a bright 4 x 4 centre.
void marker(BGRABitmap& bmp, plot::PlotPoint p, TBGRAPixel outer, TBGRAPixel inner) {
    bmp.FillRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3, outer, dmLinearBlend);
    bmp.FillRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, inner, dmLinearBlend);
}

}  // namespace

namespace plot {

void columnCursorStep(Loupe& L, int n) {
    LineSamples& line = L.st.line;
    if (n == line.CURX && line.BOOLCOLAREA) {
        columnCursor(L, n, kOrangeOpaque, line.CB_CURX, line.CR_CURX, line.SAT_CURX,
                     line.BOOLIMAGE3LEFTDOWN);
    }
    if (n == line.CURX2 && line.BOOLCOLAREA2) {
        columnCursor(L, n, kYellow, line.CB_CURX2, line.CR_CURX2, line.SAT_CURX2,
                     !line.BOOLIMAGE3LEFTDOWN);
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

void TPlotLine::PLOTCURSOR(Loupe& L) {
    auto& s = L.st;
    SampleValues& v = s.sample;
    TColorSpace& cs3 = s.colours.COLORSPACE3;
    const CaptureState& cap = s.capture;
    // 1. The pointer's pixel, or black off the picture.
    if (v.MOUSEPOSX >= 0 && v.MOUSEPOSX < cap.SCREENBITMAPWIDTH && v.MOUSEPOSY >= 0 &&
        v.MOUSEPOSY < cap.SCREENBITMAPHEIGHT && cap.SCREENIMAGE.valid() &&
        cap.SCREENIMAGE.contains(v.MOUSEPOSX, v.MOUSEPOSY)) {
        const std::uint32_t colour = cap.SCREENIMAGE.colorAt(v.MOUSEPOSX, v.MOUSEPOSY);
        cs3.R = colorRed(colour);
        cs3.G = colorGreen(colour);
        cs3.B = colorBlue(colour);
    } else {
        cs3.INIT();
    }
    // 2.
    v.MOUSERED3 = cs3.R;
    v.MOUSEGREEN3 = cs3.G;
    v.MOUSEBLUE3 = cs3.B;
    convertRgb(cs3, s.views.INDCOLORSPACE);
    // 3. The pointer's hue is not forced to 0 at low saturation.
    LUMY_3 = static_cast<int>(255.0 * cs3.CH1 / 100.0);
    HUE_709_3 = cs3.CH5;
    SAT_709_3 = std::trunc(cs3.CH4REL);
    // 4.
    const plot::PlotPoint p =
        plot::mapToPlot(X0, Y0, s.line.IW, IH, cap.SCREENIMAGE.width, cap.SCREENIMAGE.height);
    v.XCUR3 = p.x;
    v.YCUR3 = p.y;
    // 5.
    if (v.MOUSEPOSX <= 0 || v.MOUSEPOSY <= 0) {
        return;
    }
    BGRABitmap& bmp = s.bmp.BMP3;
    // 6. The swatch: left out of window snapshots.
    if (v.XCUR3 > 9 && v.YCUR3 > 3 && !s.log.BOOLNEWIMAGECOPY) {
        bmp.FillRect(v.XCUR3 - 9, v.YCUR3 - 9, v.XCUR3 + 9, v.YCUR3 + 9,
                     s.line.BOOLCUR ? kWhite : kOrangeOpaque, dmLinearBlend);
        bmp.FillRect(v.XCUR3 - 8, v.YCUR3 - 8, v.XCUR3 + 8, v.YCUR3 + 8,
                     BGRA(v.MOUSERED3, v.MOUSEGREEN3, v.MOUSEBLUE3, 255), dmLinearBlend);
    }
    // 7. The pointer readout.
    if (!s.line.BOOLCUR) {
        return;
    }
    const TraceColours& tc = s.trace;
    const TColorSpace& cs = s.colours.COLORSPACE;
    LevelReadout r(L);
    if (L.ui.cbY.checked) {
        r.line(LUMY_3, tc.COLORLUM);
        r.text(2, LUMY_3, cs.NAME_LUMINANCE, tc.COLORLUM);
    }
    if (L.ui.cbRGB.checked) {
        if (plot::nearGrey(v.MOUSERED3, v.MOUSEGREEN3, v.MOUSEBLUE3)) {
            r.line(v.MOUSERED3, tc.COLORLUM);
        } else {
            r.line(v.MOUSERED3, tc.COLORR);
            r.line(v.MOUSEGREEN3, tc.COLORG);
            r.line(v.MOUSEBLUE3, tc.COLORB);
        }
    }
    if (L.ui.cbHUE.checked) {
        const double sat = plot::satLevel(SAT_709_3);
        r.line(sat, tc.COLORSAT);
        r.text(s.line.IW - 37, sat, cs.NAME_SATURATION, tc.COLORSAT);
        if (static_cast<int>(sat) > 0) {
            const double hue = plot::hueLevel(HUE_709_3);
            r.line(hue, tc.COLORHUE);
            r.text(12, hue, cs.NAME_HUE, tc.COLORHUE);
        }
    }
}

void DisplaSmallCursorLine(Loupe& L, int X1, int X2, int Y1, int Y2, int IW, int IH, double CURX1,
                           double CURX2) {
    if (IW <= 0) {
        return;
    }
    auto& s = L.st;
    const int sw = s.capture.SCREENIMAGE.width;
    const int sh = s.capture.SCREENIMAGE.height;
    // The screen point at the fraction cursor / IW of the segment, on the line map.
    auto mapped = [&](double cursor) {
        const double x = X1 + (X2 - X1) * cursor / IW;
        const double y = Y1 + (Y2 - Y1) * cursor / IW;
        return plot::mapToPlot(x, y, IW, IH, sw, sh);
    };
    // 2, 3. Drawn whether or not the cursors are set.
    marker(s.bmp.BMP3, mapped(CURX1), BGRA(127, 64, 0, 255), kOrangeOpaque);
    marker(s.bmp.BMP3, mapped(CURX2), BGRA(127, 127, 0, 255), kYellow);
    // 4.
    const Points& pts = s.points;
    L.ui.Label4.caption = "x" + std::to_string(pts.NUMSELECT1) + ":" + std::to_string(X1) + " x" +
                          std::to_string(pts.NUMSELECT2) + ":" + std::to_string(X2) +
                          " x:" + std::to_string(s.sample.MOUSEPOSX);
    L.ui.Label5.caption = "y" + std::to_string(pts.NUMSELECT1) + ":" + std::to_string(Y1) + " y" +
                          std::to_string(pts.NUMSELECT2) + ":" + std::to_string(Y2) +
                          " y:" + std::to_string(s.sample.MOUSEPOSY);
}

}  // namespace hueloupe
