// The pixel pass: one sample per screen pixel of the segment. Each sample goes onto the
// vectorscope and into the luminance sum; the deviations from the moving means feed the sums
// of squares, the deviation histograms and the two noise-peak detectors.
#include "core/plot/line_statistics.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/plot/line_sampling.h"
#include "core/plot/moving_sums.h"
#include "core/plot/noise_channels.h"
#include "core/raster/pixel_rounding.h"
#include "core/scope/traces.h"

namespace hueloupe::plot {

namespace {

// The channels whose deviations the pixel pass sums: every channel but hue, which the pixel
// pass makes no use of.
constexpr std::size_t kDeviationChannelCount = [] {
    std::size_t count = 0;
    for (const NoiseChannel& ch : kNoiseChannels) {
        count += ch.sumOfSquares != nullptr ? 1 : 0;
    }
    return count;
}();

constexpr std::array<SumChannel, kDeviationChannelCount> kPixelChannels = [] {
    std::array<SumChannel, kDeviationChannelCount> channels{};
    std::size_t i = 0;
    for (const NoiseChannel& ch : kNoiseChannels) {
        if (ch.sumOfSquares != nullptr) {
            channels[i++] = ch.samples;
        }
    }
    return channels;
}();

// Round(value - sum / avnum), halves to even.
int deviation(std::int32_t value, std::int32_t sum, int avnum) {
    return roundPixel(value - sum / static_cast<double>(avnum));
}

// The deviations of the window centre n - avnum / 2 from the mean of the window ending at n
// that both the noise sums and the peak counts use: luminance and saturation.
struct CentreDeviations {
    int luma = 0;
    int saturation = 0;
};

CentreDeviations centreDeviations(const PlotView& plot, int n, int avnum) {
    const auto c = static_cast<std::size_t>(n - avnum / 2);
    return {deviation(plot.line.lumaSamples[c], plot.frame.movingSumLuma, avnum),
            deviation(plot.line.saturationSamples[c], plot.frame.movingSumSat, avnum)};
}

// The deviation of the window centre n - avnum / 2 from the mean of the window ending
// at n. Deviations beyond maxNoise are edges rather than noise and are left out.
void addDeviations(PlotView& plot, int n, int avnum, int maxNoise, CentreDeviations centre) {
    PlotFrame& P = plot.frame;
    const LineSamples& line = plot.line;
    NoiseStats& noise = plot.noise;
    const auto c = static_cast<std::size_t>(n - avnum / 2);
    const int bins = std::min(maxNoise, static_cast<int>(P.lumaNoiseHistogram.size()) - 1);
    for (const NoiseChannel& ch : kNoiseChannels) {
        if (ch.sumOfSquares == nullptr) {
            continue;
        }
        const LineArray LineSamples::*values = ch.samples.values;
        const int d = values == &LineSamples::lumaSamples ? centre.luma
                      : values == &LineSamples::saturationSamples
                          ? centre.saturation
                          : deviation((line.*values)[c], P.*ch.samples.sum, avnum);
        const int magnitude = std::abs(d);
        if (magnitude > maxNoise) {
            continue;
        }
        noise.*ch.sumOfSquares += static_cast<double>(d) * d;
        if (ch.histogram != nullptr && magnitude >= 1 && magnitude <= bins) {
            (P.*ch.histogram)[static_cast<std::size_t>(magnitude)] += magnitude;
        }
    }
}

// The deviations of the three newest window centres m - 2, m - 1, m, each from the mean of
// the window that was current when it was the centre. newestSum, middleSum and oldestSum hold
// those window sums and are shifted to take the current sum.
struct PeakWindow {
    int newest = 0;  // centre m
    int middle = 0;  // centre m - 1
    int oldest = 0;  // centre m - 2
};

// One channel's window through the pass: the two older centres' deviations are the ones the
// steps before measured (the same samples and sums), so each step measures only its newest.
struct PeakChannel {
    const LineArray& values;
    std::int32_t& newestSum;
    std::int32_t& middleSum;
    std::int32_t& oldestSum;
    PeakWindow window;
    bool measured = false;  // a step before measured the window

    PeakWindow shift(std::int32_t sum, int newest, int m, int avnum) {
        oldestSum = middleSum;
        middleSum = newestSum;
        newestSum = sum;
        auto at = [&](int i) { return values[static_cast<std::size_t>(i)]; };
        window = measured ? PeakWindow{newest, window.newest, window.middle}
                          : PeakWindow{newest, deviation(at(m - 1), middleSum, avnum),
                                       deviation(at(m - 2), oldestSum, avnum)};
        measured = true;
        return window;
    }
};

struct PeakChannels {
    PeakChannel luma;
    PeakChannel saturation;
};

// Luminance peaks (maxima only) and saturation events (maxima and minima). The middle
// sample must be at least its newer neighbour and strictly beyond its older one, so a
// flat-topped peak of two equal samples counts once.
void countNoisePeaks(PlotView& plot, PeakChannels& peaks, CentreDeviations centre, int n,
                     int avnum) {
    const PlotFrame& P = plot.frame;
    NoiseStats& ns = plot.noise;
    const int m = n - avnum / 2;

    const PeakWindow lum = peaks.luma.shift(P.movingSumLuma, centre.luma, m, avnum);
    if (lum.middle >= lum.newest && lum.middle > lum.oldest && lum.middle > 3) {
        ++ns.lumaPeakCount;
    }

    const PeakWindow sat = peaks.saturation.shift(P.movingSumSat, centre.saturation, m, avnum);
    const bool peak = sat.middle >= sat.newest && sat.middle > sat.oldest;
    const bool trough = sat.middle <= sat.newest && sat.middle < sat.oldest;
    if ((peak || trough) && (sat.middle > 3 || sat.middle < -3)) {
        ++ns.saturationPeakCount;
    }
}

}  // namespace

int runPixelPass(PlotView& plot, const PlotInputs& in) {
    PlotFrame& P = plot.frame;
    const SampleValues& sample = in.sample;
    // noiseWindow is a multiple of 10 from 10 to 100; below 1 it would divide by zero.
    const int avnum = std::max(plot.noise.noiseWindow, 1);
    const int maxNoise = plot.noise.noiseLimit;
    // One sample per pixel of the segment but its last (length - 1, truncated), stopping at
    // the bound of the line arrays.
    const int last =
        static_cast<int>(std::min(P.segmentLength - 1.0, static_cast<double>(kMaxLineIndex)));

    const WalkDirection direction = walkDirection(P);
    int nLast = 1;
    ConversionMemo memo;
    NoiseStats& ns = plot.noise;
    PeakChannels peaks{
        {plot.line.lumaSamples, ns.lumaMovingSum, ns.lumaMovingSumPrev, ns.lumaMovingSumPrev2},
        {plot.line.saturationSamples, ns.saturationMovingSum, ns.saturationMovingSumPrev,
         ns.saturationMovingSumPrev2}};
    for (int n = 1; n <= last; ++n) {
        nLast = n;
        P.walkDistance = n;
        if (!walkTo(P, P.walkDistance, direction)) {
            break;
        }
        sampleStep(plot, in, n, memo);
        drawTracePoint(in.scope, in.axes, sample.chromaCb, sample.chromaCr, 0,
                       {sample.red, sample.green, sample.blue});
        // The next frame's mid level is the mean of this sum.
        plot.line.lumaSum += sample.luma;
        advanceMovingSums(P, plot.line, kPixelChannels, n, avnum);
        // Deviations need a full window behind the centre; only the noise panel shows them.
        // A peak needs three window centres.
        const bool deviations = n > avnum && in.noisePanel;
        const bool peaksDue = n > avnum / 2 + 2;
        if (deviations || peaksDue) {
            const CentreDeviations centre = centreDeviations(plot, n, avnum);
            if (deviations) {
                addDeviations(plot, n, avnum, maxNoise, centre);
            }
            if (peaksDue) {
                countNoisePeaks(plot, peaks, centre, n, avnum);
            }
        }
    }
    finishSampling(in, memo);
    return nLast;
}

}  // namespace hueloupe::plot
