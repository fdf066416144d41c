// What a long run of random use checks: the invariants of the state after every tick and those
// of the views after every pass. Each check returns the text of the first condition that does
// not hold, empty when all hold, so a failure names the condition and the run can report the
// tick and the actions that led there.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "core/loupe.h"

namespace hueloupe::soak {

// The height of the panels below the sample view.
inline constexpr int kPanelHeight = 84;

// What a pass was given: the picture's size and the pointer.
struct PassInput {
    int screenWidth = 0;
    int screenHeight = 0;
    int pointerX = 0;
    int pointerY = 0;
};

inline bool finiteIn(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

inline bool sameSize(const BGRABitmap& b, const Control& c) {
    return b.width() == c.width && b.height() == c.height;
}

#define SOAK_REQUIRE(condition) \
    do {                        \
        if (!(condition)) {     \
            return #condition;  \
        }                       \
    } while (false)

// Every placed point is where a pass saw the pointer: strictly inside a screen no larger than
// the largest one used, or the off-screen mark (-100, -100).
inline std::string brokenPoints(const Loupe& L, int largestWidth, int largestHeight) {
    const auto& p = L.st.points;
    SOAK_REQUIRE(p.NUMPOINTS >= 0 && p.NUMPOINTS <= kMaxPoints);
    SOAK_REQUIRE(p.NUMSELECT >= 0 && p.NUMSELECT <= p.NUMPOINTS);
    SOAK_REQUIRE(!lineMode(L.ui) || p.NUMPOINTS <= 2);
    SOAK_REQUIRE(p.NUMSELECT1 == 1 && (p.NUMSELECT2 == 0 || p.NUMSELECT2 == 2));
    for (int i = 1; i <= p.NUMPOINTS; ++i) {
        const bool offMark = p.ARRPX[i] == -100 && p.ARRPY[i] == -100;
        const bool onScreen = p.ARRPX[i] > 0 && p.ARRPX[i] < largestWidth && p.ARRPY[i] > 0 &&
                              p.ARRPY[i] < largestHeight;
        SOAK_REQUIRE(offMark || onScreen);
    }
    return {};
}

inline std::string brokenViewModes(const Loupe& L) {
    const auto& s = L.st;
    const auto& ui = L.ui;
    const auto& v = s.views;
    SOAK_REQUIRE(v.ZOOM12 == 1 || v.ZOOM12 == 2 || v.ZOOM12 == 4 || v.ZOOM12 == 10);
    SOAK_REQUIRE(!lineMode(ui) || v.ZOOM12 == 10);
    SOAK_REQUIRE(v.IMG2VIEW >= 1 && v.IMG2VIEW <= 3);
    SOAK_REQUIRE(v.IMG12VIEW == 1 || v.IMG12VIEW == 2);
    SOAK_REQUIRE(v.INDCOLORSPACE >= 0 && v.INDCOLORSPACE <= 2);
    SOAK_REQUIRE(v.INDVIS1 == 0 || (v.INDVIS1 == 1 && lineMode(ui)));
    SOAK_REQUIRE(ui.Panel1.visible == (v.INDVIS1 == 0) && ui.Panel3.visible == (v.INDVIS1 == 1));
    SOAK_REQUIRE(v.RESIZEF >= 1 && v.RESIZEF <= 4);
    SOAK_REQUIRE(s.noise.AVNUM == 10 * ui.TrackBar1.position && s.noise.AVNUM >= 10 &&
                 s.noise.AVNUM <= 100);
    SOAK_REQUIRE(s.noise.MAXNOISE == 2 * ui.TrackBar2.position && s.noise.MAXNOISE >= 2 &&
                 s.noise.MAXNOISE <= 50);
    SOAK_REQUIRE(v.FORM1ALPHABLENDVALUE == 0 ||
                 (v.FORM1ALPHABLENDVALUE > 50 && v.FORM1ALPHABLENDVALUE <= 255));
    SOAK_REQUIRE(ui.form1.alphaBlendValue > 50 && ui.form1.alphaBlendValue <= 255);
    SOAK_REQUIRE(v.FORM3ALPHABLENDVALUE > 50 && v.FORM3ALPHABLENDVALUE <= 255);
    SOAK_REQUIRE(ui.form3.alphaBlendValue >= 0 && ui.form3.alphaBlendValue <= 255);
    SOAK_REQUIRE(v.BACKCOLORVSCOPE >= 0 && v.BACKCOLORVSCOPE <= 255);
    SOAK_REQUIRE(s.avg.NUMAVERAGE >= 0);
    return {};
}

// The layout follows the main window's size; the scope's background follows the scope's size.
inline std::string brokenLayout(const Loupe& L) {
    const auto& s = L.st;
    const auto& ui = L.ui;
    const auto& f = ui.form1;
    SOAK_REQUIRE(f.width >= f.minWidth && f.width <= f.maxWidth && f.height >= 0);
    SOAK_REQUIRE(ui.Panel1.top == f.height - kPanelHeight &&
                 ui.Panel2.top == f.height - kPanelHeight &&
                 ui.Panel3.top == f.height - kPanelHeight);
    SOAK_REQUIRE(ui.Image2.height == std::max(0, f.height - kPanelHeight) &&
                 ui.Image3.height == ui.Image2.height);
    SOAK_REQUIRE(sameSize(ui.Image2.canvas, ui.Image2) && sameSize(ui.Image3.canvas, ui.Image3));
    SOAK_REQUIRE(ui.Image5a.height >= 0 && ui.Image6.height >= 0 && ui.Image7.height >= 0);
    SOAK_REQUIRE(s.bmp.BMP9.width() == s.form.IMAGE8W && s.bmp.BMP9.height() == s.form.IMAGE8H);
    if (ui.scopeInOverlay) {
        SOAK_REQUIRE(s.form.IMAGE8H == ui.form3.height && s.form.IMAGE8W == ui.form3.height + 26 &&
                     s.form.VSCOPEMIDPOS == ui.form3.height / 2);
    }
    return {};
}

// The state between ticks.
inline std::string brokenState(const Loupe& L, int largestWidth, int largestHeight) {
    for (const std::string& broken :
         {brokenPoints(L, largestWidth, largestHeight), brokenViewModes(L), brokenLayout(L)}) {
        if (!broken.empty()) {
            return broken;
        }
    }
    // The log keeps nothing back while its directory is writable.
    SOAK_REQUIRE(L.log.pendingBytes() == 0 && L.log.lastError().empty());
    return {};
}

// The line plot of a pass that drew one.
inline std::string brokenPlot(const Loupe& L) {
    const auto& s = L.st;
    const auto& ui = L.ui;
    const auto& P = L.PLOTLINE;
    const auto& line = s.line;
    SOAK_REQUIRE(s.bmp.BMP3.width() == ui.form1.width && s.bmp.BMP3.height() == ui.Image3.height);
    SOAK_REQUIRE(sameSize(ui.Image3.canvas, ui.Image3));
    SOAK_REQUIRE(sameSize(s.bmp.BMP4, ui.Image4) && sameSize(ui.Image4.canvas, ui.Image4));
    if (scopeShown(ui)) {
        SOAK_REQUIRE(sameSize(ui.Image8.canvas, ui.Image8));
    }
    SOAK_REQUIRE(line.IW == ui.form1.width - (ui.Image6.visible ? ui.Image6.width : 0));
    // The segment runs between the two end points the frame took.
    const double dx = static_cast<double>(P.X2) - P.X1;
    const double dy = static_cast<double>(P.Y2) - P.Y1;
    SOAK_REQUIRE(std::isfinite(P.C) && std::fabs(P.C - std::hypot(dx, dy)) < 1e-6);
    for (std::size_t i = 0; i < line.ARRRED.size(); ++i) {
        SOAK_REQUIRE(line.ARRRED[i] >= 0 && line.ARRRED[i] <= 255 && line.ARRGREEN[i] >= 0 &&
                     line.ARRGREEN[i] <= 255 && line.ARRBLUE[i] >= 0 && line.ARRBLUE[i] <= 255);
    }
    const auto& n = s.noise;
    SOAK_REQUIRE(std::isfinite(n.STDVNOISER) && std::isfinite(n.STDVNOISEG) &&
                 std::isfinite(n.STDVNOISEB) && std::isfinite(n.STDVNOISELUM) &&
                 std::isfinite(n.STDVNOISESAT) && std::isfinite(n.STDVNOISECB) &&
                 std::isfinite(n.STDVNOISECR) && std::isfinite(n.NOISECOLORDIST));
    return {};
}

inline bool drewPlot(const Loupe& L) {
    const auto& p = L.st.points;
    return lineMode(L.ui) && p.NUMPOINTS > 0 && p.NUMSELECT1 != p.NUMSELECT2;
}

// The views right after a pass over a valid picture.
inline std::string brokenAfterPass(const Loupe& L, const PassInput& in) {
    const auto& s = L.st;
    const auto& ui = L.ui;
    const auto& p = s.points;
    // The pointer counts only strictly inside the picture (row and column 0 are outside).
    const bool inside = in.pointerX > 0 && in.pointerX < in.screenWidth && in.pointerY > 0 &&
                        in.pointerY < in.screenHeight;
    SOAK_REQUIRE(p.ARRPX[0] == (inside ? in.pointerX : -100));
    SOAK_REQUIRE(p.ARRPY[0] == (inside ? in.pointerY : -100));
    SOAK_REQUIRE(s.capture.SCREENBITMAPWIDTH == in.screenWidth &&
                 s.capture.SCREENBITMAPHEIGHT == in.screenHeight);
    SOAK_REQUIRE(!s.capture.SCREENIMAGE.valid());  // released with the pass
    SOAK_REQUIRE(sameSize(s.bmp.BMP2, ui.Image2) && sameSize(ui.Image2.canvas, ui.Image2));
    if (scopeShown(ui)) {
        SOAK_REQUIRE(s.bmp.BMP8.width() == s.form.IMAGE8W && s.bmp.BMP8.height() == s.form.IMAGE8H);
    } else {
        SOAK_REQUIRE(s.bmp.BMP8.empty());
    }
    SOAK_REQUIRE(ui.Image8.width == s.form.IMAGE8W && ui.Image8.height == s.form.IMAGE8H);
    if (!lineMode(ui) && scopeShown(ui)) {
        SOAK_REQUIRE(sameSize(ui.Image8.canvas, ui.Image8));
    }
    if (s.views.IMG12VIEW == 1) {
        SOAK_REQUIRE(sameSize(s.bmp.BMP12, ui.Image12) && sameSize(ui.Image12.canvas, ui.Image12));
    }
    // One-shot requests are served by the pass.
    SOAK_REQUIRE(!s.log.BOOLSAVE);
    SOAK_REQUIRE(!s.avg.BOOLAVERAGEADD);
    const auto& st = s.stats;
    for (int i = 0; i <= p.NUMPOINTS; ++i) {
        SOAK_REQUIRE(finiteIn(st.ARRRAV[i], 0, 255) && finiteIn(st.ARRGAV[i], 0, 255) &&
                     finiteIn(st.ARRBAV[i], 0, 255));
        SOAK_REQUIRE(finiteIn(st.ARRRSTDV[i], 0, 256) && finiteIn(st.ARRGSTDV[i], 0, 256) &&
                     finiteIn(st.ARRBSTDV[i], 0, 256));
        SOAK_REQUIRE(std::isfinite(st.ARRCH1AV[i]) && std::isfinite(st.ARRCH2AV[i]) &&
                     std::isfinite(st.ARRCH3AV[i]) && std::isfinite(st.ARRCH4AV[i]) &&
                     std::isfinite(st.ARRCH5AV[i]));
    }
    return drewPlot(L) ? brokenPlot(L) : std::string();
}

#undef SOAK_REQUIRE

}  // namespace hueloupe::soak
