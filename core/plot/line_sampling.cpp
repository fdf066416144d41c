// The sampling walk and the sample step of the line plot.
#include "core/plot/line_sampling.h"

#include <cmath>
#include <numbers>

#include "core/colour/colour_helpers.h"
#include "core/loupe.h"

namespace hueloupe::plot {

namespace {

// The pixel under the rounded walk position, when it lies on the picture.
bool readPixel(const CaptureState& cap, double xn, double yn, std::uint32_t& colour) {
    const double px = std::nearbyint(xn);
    const double py = std::nearbyint(yn);
    if (!(px >= 0 && py >= 0 && px < cap.SCREENBITMAPWIDTH && py < cap.SCREENBITMAPHEIGHT)) {
        return false;
    }
    const int x = static_cast<int>(px);
    const int y = static_cast<int>(py);
    if (!cap.SCREENIMAGE.valid() || !cap.SCREENIMAGE.contains(x, y)) {
        return false;
    }
    colour = cap.SCREENIMAGE.colorAt(x, y);
    return true;
}

}  // namespace

WalkDirection walkDirection(const TPlotLine& P) {
    return {std::sin(P.ALPHA), std::cos(P.ALPHA)};
}

bool walkTo(TPlotLine& P, double cn, WalkDirection d) {
    P.XN = P.X1 + cn * d.dx;
    P.YN = P.Y1 + cn * d.dy;
    return !(P.XN < 1 || P.YN < 1);
}

bool walkTo(TPlotLine& P, double cn) {
    return walkTo(P, cn, walkDirection(P));
}

void sampleStep(Loupe& L, int n, ConversionMemo& memo) {
    if (n < 1 || n > kMaxLineIndex) {
        return;  // the passes stop at the bound; never write past the arrays
    }
    auto& s = L.st;
    auto& sample = s.sample;
    auto& line = s.line;
    TColorSpace& cs = s.colours.COLORSPACE;

    // 1. The pixel, or black beyond the right or bottom edge.
    std::uint32_t colour = 0;
    const bool inside = readPixel(s.capture, L.PLOTLINE.XN, L.PLOTLINE.YN, colour);
    if (inside) {
        sample.TGCOLOR = colour;
        cs.R = colorRed(colour);
        cs.G = colorGreen(colour);
        cs.B = colorBlue(colour);
    } else {
        cs.INIT();
    }
    // 2.
    sample.MOUSERED = cs.R;
    sample.MOUSEGREEN = cs.G;
    sample.MOUSEBLUE = cs.B;
    // 3.
    if (!(inside && memo.valid && memo.colour == colour)) {
        convertRgb(cs, s.views.INDCOLORSPACE);
        memo = {inside, colour};
    }
    // 4.
    sample.LUMY = static_cast<int>(255.0 * cs.CH1 / 100.0);
    sample.CB_709 = cs.CH2;
    sample.CR_709 = cs.CH3;
    sample.SAT_709 = cs.CH4REL;
    sample.HUE_709 = cs.CH5;
    if (sample.SAT_709 < 4) {
        sample.HUE_709 = 0;
    }
    // 5. Entry n of the line arrays. The hue entry is the chroma angle while the sample is
    //    saturated enough and CR is positive; otherwise it repeats the previous entry.
    const auto i = static_cast<std::size_t>(n);
    line.ARRRED[i] = sample.MOUSERED;
    line.ARRGREEN[i] = sample.MOUSEGREEN;
    line.ARRBLUE[i] = sample.MOUSEBLUE;
    line.ARRLUM[i] = sample.LUMY;
    line.ARRCB[i] = static_cast<int>(std::fabs(sample.CB_709));
    line.ARRCR[i] = static_cast<int>(std::fabs(sample.CR_709));
    line.ARRSAT[i] = static_cast<int>(sample.SAT_709 * 255.0 / 100.0);
    if (sample.CR_709 > 0 && sample.SAT_709 > 2) {
        line.ARRHUE[i] =
            static_cast<int>(std::atan(sample.CB_709 / sample.CR_709) * 180.0 / std::numbers::pi);
    } else {
        line.ARRHUE[i] = line.ARRHUE[i - 1];
    }
}

}  // namespace hueloupe::plot
