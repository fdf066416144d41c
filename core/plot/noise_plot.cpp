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

constexpr BgraPixel kScale = BGRA(128, 128, 128, 255);

// A figure in fixed-point notation with one decimal, "." whatever the desktop's locale.
std::string oneDecimal(double v) {
    return fixedText(v, 1);
}

// Deviation histogram: per magnitude k four thin bars (luminance, red, green, blue) rising
// from the bottom edge by 100 pixels per unit of (bin / C).
void drawHistogram(Loupe& L, const LinePlot& P, int bins) {
    struct Bar {
        const std::array<double, 101> LinePlot::*bin;
        int a;
        int b;
        BgraPixel TraceColours::*colour;
    };
    static constexpr std::array<Bar, 4> kBars{{
        {&LinePlot::lumaNoiseHistogram, 0, 3, &TraceColours::lumaTrace},
        {&LinePlot::redNoiseHistogram, 4, 7, &TraceColours::redTrace},
        {&LinePlot::greenNoiseHistogram, 8, 11, &TraceColours::greenTrace},
        {&LinePlot::blueNoiseHistogram, 12, 14, &TraceColours::blueTrace},
    }};
    BgraBitmap& bmp = L.st.bmp.noisePicture;
    const int h = L.ui.noiseView.height;
    for (int k = 1; k <= bins; ++k) {
        for (const Bar& bar : kBars) {
            const double r = (P.*bar.bin)[static_cast<std::size_t>(k)] / P.segmentLength;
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
        BgraPixel colour;
    } bars[] = {
        {3, n.noiseLuma, tc.lumaTrace},
        {8, n.noiseRed, tc.redTrace},
        {13, n.noiseGreen, tc.greenTrace},
        {18, n.noiseBlue, tc.blueTrace},
        {48, n.noiseCb, tc.cbTrace},
        {53, n.noiseCr, tc.crTrace},
        {58, n.noiseSaturation, tc.saturationTrace},
        {63, n.noiseColourDistance, tc.hueTrace},
    };
    for (const auto& bar : bars) {
        L.st.bmp.noisePicture.FillRect(0, bar.top, plot::truncPixel(bar.sigma / 5.0 * 100.0),
                                       bar.top + 5, bar.colour, dmLinearBlend);
    }
}

// The scale: a mark at every whole level, at the top and at the bottom edge, over the bars.
void drawScale(Loupe& L) {
    BgraBitmap& bmp = L.st.bmp.noisePicture;
    const int h = L.ui.noiseView.height;
    for (int i = 0; i <= 20; ++i) {
        const int x = plot::truncPixel(i / 5.0 * 100.0);
        bmp.DrawVertLine(x, 0, 23, kScale);
        bmp.DrawVertLine(x, h, h - 23, kScale);
    }
}

}  // namespace

void LinePlot::drawNoisePanel(Loupe& L, std::int32_t n) {
    auto& s = L.st;
    NoiseStats& ns = s.noise;
    // Only with a full window, a line and the noise panel shown.
    if (!(n - ns.noiseWindow > 0 && segmentLength > 0 && s.views.lowerPanel == 1)) {
        return;
    }
    if (ns.showHistogram) {
        drawHistogram(L, *this,
                      std::min(ns.noiseLimit, static_cast<int>(lumaNoiseHistogram.size()) - 1));
    }
    // The divisor is the line length, not the number of samples counted.
    ns.noiseLuma = std::sqrt(ns.sumSqLuma / segmentLength);
    ns.noiseRed = std::sqrt(ns.sumSqRed / segmentLength);
    ns.noiseGreen = std::sqrt(ns.sumSqGreen / segmentLength);
    ns.noiseBlue = std::sqrt(ns.sumSqBlue / segmentLength);
    ns.noiseCr = std::sqrt(ns.sumSqCr / segmentLength);
    ns.noiseCb = std::sqrt(ns.sumSqCb / segmentLength);
    ns.noiseSaturation = std::sqrt(ns.sumSqSaturation / segmentLength);
    ns.noiseColourDistance =
        100.0 * std::sqrt(ns.sumSqCb + ns.sumSqLuma + ns.sumSqCr) / (3.0 * segmentLength);
    if (ns.lumaPeakCount > 0) {
        ns.lumaPeakRate = 100.0 * ns.lumaPeakCount / (segmentLength - ns.noiseWindow);
    }
    if (ns.saturationPeakCount > 0) {
        ns.saturationPeakRate = 100.0 * ns.saturationPeakCount / (segmentLength - ns.noiseWindow);
    }
    const ColourReading& cs = s.colours.sampleRecord;
    L.ui.noiseLuminanceLabel.caption = cs.luminanceName + oneDecimal(ns.noiseLuma);
    L.ui.noiseRedLabel.caption = "R:" + oneDecimal(ns.noiseRed);
    L.ui.noiseGreenLabel.caption = "G:" + oneDecimal(ns.noiseGreen);
    L.ui.noiseBlueLabel.caption = "B:" + oneDecimal(ns.noiseBlue);
    L.ui.noiseCbLabel.caption = cs.channelChromaXName + oneDecimal(ns.noiseCb);
    L.ui.noiseCrLabel.caption = cs.channelChromaYName + oneDecimal(ns.noiseCr);
    L.ui.noiseSaturationLabel.caption = cs.saturationName + oneDecimal(ns.noiseSaturation);
    L.ui.noiseHueLabel.caption = "D:" + oneDecimal(ns.noiseColourDistance);
    s.bmp.noisePicture.setFontName("Arial");
    s.bmp.noisePicture.SetFontFullHeight(15);
    // The histogram takes the place of the peak rates and the bars.
    if (ns.showHistogram) {
        return;
    }
    s.bmp.noisePicture.TextOut(0, 28, peakRateText(ns.lumaPeakRate, ns.saturationPeakRate),
                               s.trace.lumaTrace);
    drawBars(L);
    drawScale(L);
}

}  // namespace hueloupe
