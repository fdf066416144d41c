// The noise panel: the noise figures of the line from the pixel pass's sums, the eight noise
// labels, and the noise image in one of its two views (bars with the peak rates, or the
// deviation histogram).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/plot/line_plot.h"
#include "core/plot/noise_channels.h"
#include "core/plot/plot_geometry.h"
#include "core/text/number_text.h"

namespace hueloupe {

namespace {

constexpr BgraPixel kScale = BGRA(128, 128, 128, 255);

// A figure in fixed-point notation with one decimal, "." whatever the desktop's locale.
std::string oneDecimal(double v) {
    return fixedText(v, 1);
}

// Deviation histogram: per magnitude k a thin bar for each channel with a histogram (luminance,
// red, green, blue) rising from the bottom edge by 100 pixels per unit of (bin / C).
void drawHistogram(PlotView& plot, const PlotInputs& in, int bins) {
    const PlotFrame& P = plot.frame;
    BgraBitmap& bmp = plot.noisePicture;
    const int h = in.ui.noiseView.height;
    for (int k = 1; k <= bins; ++k) {
        for (const plot::NoiseChannel& ch : plot::kNoiseChannels) {
            if (ch.histogram == nullptr) {
                continue;
            }
            const double r = (P.*ch.histogram)[static_cast<std::size_t>(k)] / P.segmentLength;
            bmp.FillRect(15 * k + ch.histogramFrom, 129, 15 * k + ch.histogramTo,
                         h - truncPixel(100.0 * r), in.trace.*ch.colour, dmLinearBlend);
        }
    }
}

// The peak rates: luminance peaks / saturation events per 100 samples, "none" for no event.
std::string peakRateText(double lum, double sat) {
    return (lum > 0 ? oneDecimal(lum) : std::string("none")) + "/" +
           (sat > 0 ? oneDecimal(sat) : std::string("none"));
}

// Noise bars: 20 pixels per level of standard deviation, five rows each.
void drawBars(PlotView& plot, const TraceColours& trace) {
    for (const plot::NoiseChannel& ch : plot::kNoiseChannels) {
        plot.noisePicture.FillRect(0, ch.barTop, truncPixel(plot.noise.*ch.figure / 5.0 * 100.0),
                                   ch.barTop + 5, trace.*ch.colour, dmLinearBlend);
    }
}

// The scale: a mark at every whole level, at the top and at the bottom edge, over the bars.
void drawScale(BgraBitmap& bmp, int h) {
    for (int i = 0; i <= 20; ++i) {
        const int x = truncPixel(i / 5.0 * 100.0);
        bmp.DrawVertLine(x, 0, 23, kScale);
        bmp.DrawVertLine(x, h, h - 23, kScale);
    }
}

}  // namespace

void drawNoisePanel(PlotView& plot, const PlotInputs& in, std::int32_t n) {
    NoiseStats& ns = plot.noise;
    const double segmentLength = plot.frame.segmentLength;
    // Only with a full window, a line and the noise panel shown.
    if (!(n - ns.noiseWindow > 0 && segmentLength > 0 && in.noisePanel)) {
        return;
    }
    if (ns.showHistogram) {
        drawHistogram(
            plot, in,
            std::min(ns.noiseLimit, static_cast<int>(plot.frame.lumaNoiseHistogram.size()) - 1));
    }
    // The divisor is the line length, not the number of samples counted.
    for (const plot::NoiseChannel& ch : plot::kNoiseChannels) {
        if (ch.sumOfSquares != nullptr) {
            ns.*ch.figure = std::sqrt(ns.*ch.sumOfSquares / segmentLength);
        }
    }
    ns.noiseColourDistance =
        100.0 * std::sqrt(ns.sumSqCb + ns.sumSqLuma + ns.sumSqCr) / (3.0 * segmentLength);
    if (ns.lumaPeakCount > 0) {
        ns.lumaPeakRate = 100.0 * ns.lumaPeakCount / (segmentLength - ns.noiseWindow);
    }
    if (ns.saturationPeakCount > 0) {
        ns.saturationPeakRate = 100.0 * ns.saturationPeakCount / (segmentLength - ns.noiseWindow);
    }
    const ModelNames& names = modelNames(in.colourModel);
    for (const plot::NoiseChannel& ch : plot::kNoiseChannels) {
        const std::string name(ch.modelName != nullptr ? names.*ch.modelName
                                                       : std::string_view(ch.captionPrefix));
        (in.ui.*ch.label).caption = name + oneDecimal(ns.*ch.figure);
    }
    BgraBitmap& bmp = plot.noisePicture;
    bmp.setFontName("Arial");
    bmp.SetFontFullHeight(15);
    // The histogram takes the place of the peak rates and the bars.
    if (ns.showHistogram) {
        return;
    }
    bmp.TextOut(0, 28, peakRateText(ns.lumaPeakRate, ns.saturationPeakRate), in.trace.lumaTrace);
    drawBars(plot, in.trace);
    drawScale(bmp, in.ui.noiseView.height);
}

}  // namespace hueloupe
