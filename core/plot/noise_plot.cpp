// The noise panel: the noise figures of the line from the pixel pass's sums, the eight noise
// labels, and the noise image in one of its two views (bars with the peak rates, or the
// deviation histogram).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/loupe.h"
#include "core/plot/plot_geometry.h"
#include "core/plot/plot_line.h"
#include "core/text/number_text.h"

namespace hueloupe {

namespace {

constexpr TBGRAPixel kScale = BGRA(128, 128, 128, 255);

// A figure in fixed-point notation with one decimal, "." whatever the desktop's locale.
std::string oneDecimal(double v) {
    return fixedText(v, 1);
}

// Deviation histogram: per magnitude k four thin bars (luminance, red, green, blue) rising
// from the bottom edge by 100 pixels per unit of (bin / C).
void drawHistogram(Loupe& L, const TPlotLine& P, int bins) {
    struct Bar {
        const std::array<double, 101> TPlotLine::*bin;
        int a;
        int b;
        TBGRAPixel TraceColours::*colour;
    };
    static constexpr std::array<Bar, 4> kBars{{
        {&TPlotLine::SUMLUM, 0, 3, &TraceColours::COLORLUM},
        {&TPlotLine::SUMRED, 4, 7, &TraceColours::COLORR},
        {&TPlotLine::SUMGREEN, 8, 11, &TraceColours::COLORG},
        {&TPlotLine::SUMBLUE, 12, 14, &TraceColours::COLORB},
    }};
    BGRABitmap& bmp = L.st.bmp.BMP4;
    const int h = L.ui.Image4.height;
    for (int k = 1; k <= bins; ++k) {
        for (const Bar& bar : kBars) {
            const double r = (P.*bar.bin)[static_cast<std::size_t>(k)] / P.C;
            bmp.FillRect(15 * k + bar.a, 129, 15 * k + bar.b, h - plot::truncPixel(100.0 * r),
                         L.st.trace.*bar.colour, dmLinearBlend);
        }
    }
}

// The peak rates: luminance peaks / saturation events per 100 samples, "none" for no event.
std::string peakRateText(double lum, double sat) {
    return (lum > 0 ? oneDecimal(lum) : std::string("none")) + "/" +
           (sat > 0 ? oneDecimal(sat) : std::string("none"));
}

// Noise bars: 20 pixels per level of standard deviation, five rows each.
void drawBars(Loupe& L) {
    const NoiseStats& n = L.st.noise;
    const TraceColours& tc = L.st.trace;
    const struct {
        int top;
        double sigma;
        TBGRAPixel colour;
    } bars[] = {
        {3, n.STDVNOISELUM, tc.COLORLUM},  {8, n.STDVNOISER, tc.COLORR},
        {13, n.STDVNOISEG, tc.COLORG},     {18, n.STDVNOISEB, tc.COLORB},
        {48, n.STDVNOISECB, tc.COLORCB},   {53, n.STDVNOISECR, tc.COLORCR},
        {58, n.STDVNOISESAT, tc.COLORSAT}, {63, n.NOISECOLORDIST, tc.COLORHUE},
    };
    for (const auto& bar : bars) {
        L.st.bmp.BMP4.FillRect(0, bar.top, plot::truncPixel(bar.sigma / 5.0 * 100.0), bar.top + 5,
                               bar.colour, dmLinearBlend);
    }
}

// The scale: a mark at every whole level, at the top and at the bottom edge, over the bars.
void drawScale(Loupe& L) {
    BGRABitmap& bmp = L.st.bmp.BMP4;
    const int h = L.ui.Image4.height;
    for (int i = 0; i <= 20; ++i) {
        const int x = plot::truncPixel(i / 5.0 * 100.0);
        bmp.DrawVertLine(x, 0, 23, kScale);
        bmp.DrawVertLine(x, h, h - 23, kScale);
    }
}

}  // namespace

void TPlotLine::PLOTNOISE(Loupe& L, std::int32_t n) {
    auto& s = L.st;
    NoiseStats& ns = s.noise;
    // 1. Only with a full window, a line and the noise panel shown.
    if (!(n - ns.AVNUM > 0 && C > 0 && s.views.INDVIS1 == 1)) {
        return;
    }
    // 2.
    if (ns.BOOLIMAGE4HIST) {
        drawHistogram(L, *this, std::min(ns.MAXNOISE, static_cast<int>(SUMLUM.size()) - 1));
    }
    // 3. The divisor is the line length, not the number of samples counted.
    ns.STDVNOISELUM = std::sqrt(ns.SUMSQR_Y / C);
    ns.STDVNOISER = std::sqrt(ns.SUMSQR_R / C);
    ns.STDVNOISEG = std::sqrt(ns.SUMSQR_G / C);
    ns.STDVNOISEB = std::sqrt(ns.SUMSQR_B / C);
    ns.STDVNOISECR = std::sqrt(ns.SUMSQR_CR / C);
    ns.STDVNOISECB = std::sqrt(ns.SUMSQR_CB / C);
    ns.STDVNOISESAT = std::sqrt(ns.SUMSQR_SAT / C);
    ns.NOISECOLORDIST = 100.0 * std::sqrt(ns.SUMSQR_CB + ns.SUMSQR_Y + ns.SUMSQR_CR) / (3.0 * C);
    if (ns.NXLUM > 0) {
        ns.DNLUMSUM = 100.0 * ns.NXLUM / (C - ns.AVNUM);
    }
    if (ns.NXSAT > 0) {
        ns.DNSATSUM = 100.0 * ns.NXSAT / (C - ns.AVNUM);
    }
    // 4.
    const TColorSpace& cs = s.colours.COLORSPACE;
    L.ui.lbNoiseY.caption = cs.NAME_LUMINANCE + oneDecimal(ns.STDVNOISELUM);
    L.ui.lbNoiseR.caption = "R:" + oneDecimal(ns.STDVNOISER);
    L.ui.lbNoiseG.caption = "G:" + oneDecimal(ns.STDVNOISEG);
    L.ui.lbNoiseB.caption = "B:" + oneDecimal(ns.STDVNOISEB);
    L.ui.lbNoiseCb.caption = cs.NAME_CH2 + oneDecimal(ns.STDVNOISECB);
    L.ui.lbNoiseCr.caption = cs.NAME_CH3 + oneDecimal(ns.STDVNOISECR);
    L.ui.lbNoiseSat.caption = cs.NAME_SATURATION + oneDecimal(ns.STDVNOISESAT);
    L.ui.lbNoiseHUE.caption = "D:" + oneDecimal(ns.NOISECOLORDIST);
    // 5.
    s.bmp.BMP4.setFontName("Arial");
    s.bmp.BMP4.SetFontFullHeight(15);
    // 6, 7.
    if (ns.BOOLIMAGE4HIST) {
        return;
    }
    s.bmp.BMP4.TextOut(0, 28, peakRateText(ns.DNLUMSUM, ns.DNSATSUM), s.trace.COLORLUM);
    drawBars(L);
    // 8.
    drawScale(L);
}

}  // namespace hueloupe
