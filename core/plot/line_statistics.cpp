// The pixel pass: one sample per screen pixel of the segment. Each sample goes onto the
// vectorscope and into the luminance sum; the deviations from the moving means feed the sums
// of squares, the deviation histograms and the two noise-peak detectors.
#include "core/plot/line_statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/loupe.h"
#include "core/plot/line_sampling.h"
#include "core/plot/moving_sums.h"
#include "core/scope/traces.h"

namespace hueloupe::plot {

namespace {

// A channel of the deviation sums, with its histogram when it has one.
struct DeviationChannel {
    SumChannel channel;
    double NoiseStats::*sumOfSquares;
    std::array<double, 101> LinePlot::*histogram;  // nullptr: no histogram
};

// Table order is the order of the sums.
constexpr std::array<DeviationChannel, 7> kDeviationChannels{{
    {kLum, &NoiseStats::sumSqLuma, &LinePlot::lumaNoiseHistogram},
    {kRed, &NoiseStats::sumSqRed, &LinePlot::redNoiseHistogram},
    {kGreen, &NoiseStats::sumSqGreen, &LinePlot::greenNoiseHistogram},
    {kBlue, &NoiseStats::sumSqBlue, &LinePlot::blueNoiseHistogram},
    {kCb, &NoiseStats::sumSqCb, nullptr},
    {kCr, &NoiseStats::sumSqCr, nullptr},
    {kSat, &NoiseStats::sumSqSaturation, nullptr},
}};

// Every channel but hue: the pixel pass makes no use of hue.
constexpr std::array<SumChannel, 7> kPixelChannels{kLum, kRed, kGreen, kBlue, kCb, kCr, kSat};

// Round(value - sum / avnum), halves to even.
int deviation(std::int32_t value, std::int32_t sum, int avnum) {
    return static_cast<int>(std::nearbyint(value - sum / static_cast<double>(avnum)));
}

// Step 6: the deviation of the window centre n - avnum / 2 from the mean of the window ending
// at n. Deviations beyond maxNoise are edges rather than noise and are left out.
void addDeviations(Loupe& L, int n, int avnum, int maxNoise) {
    LinePlot& P = L.linePlot;
    const LineSamples& line = L.st.line;
    NoiseStats& noise = L.st.noise;
    const auto c = static_cast<std::size_t>(n - avnum / 2);
    const int bins = std::min(maxNoise, static_cast<int>(P.lumaNoiseHistogram.size()) - 1);
    for (const DeviationChannel& ch : kDeviationChannels) {
        const int d = deviation((line.*ch.channel.values)[c], P.*ch.channel.sum, avnum);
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
// the window that was current when it was the centre. `history` holds those window sums,
// newest first, and is shifted to take the current sum.
struct PeakWindow {
    int newest = 0;  // ..NOISE01
    int middle = 0;  // ..NOISE02
    int oldest = 0;  // ..NOISE03
};

PeakWindow shiftAndMeasure(const LineArray& values, std::int32_t sum, std::int32_t& newestSum,
                           std::int32_t& middleSum, std::int32_t& oldestSum, int m, int avnum) {
    oldestSum = middleSum;
    middleSum = newestSum;
    newestSum = sum;
    auto at = [&](int i) { return values[static_cast<std::size_t>(i)]; };
    return {deviation(at(m), newestSum, avnum), deviation(at(m - 1), middleSum, avnum),
            deviation(at(m - 2), oldestSum, avnum)};
}

// Step 7: luminance peaks (maxima only) and saturation events (maxima and minima). The middle
// sample must be at least its newer neighbour and strictly beyond its older one, so a
// flat-topped peak of two equal samples counts once.
void countNoisePeaks(Loupe& L, int n, int avnum) {
    const LinePlot& P = L.linePlot;
    const LineSamples& line = L.st.line;
    NoiseStats& ns = L.st.noise;
    const int m = n - avnum / 2;

    const PeakWindow lum = shiftAndMeasure(line.lumaSamples, P.movingSumLuma, ns.lumaMovingSum,
                                           ns.lumaMovingSumPrev, ns.lumaMovingSumPrev2, m, avnum);
    ns.lumaDeviation = lum.newest;
    ns.lumaDeviationPrev = lum.middle;
    ns.lumaDeviationPrev2 = lum.oldest;
    if (lum.middle >= lum.newest && lum.middle > lum.oldest && lum.middle > 3) {
        ++ns.lumaPeakCount;
    }

    const PeakWindow sat =
        shiftAndMeasure(line.saturationSamples, P.movingSumSat, ns.saturationMovingSum,
                        ns.saturationMovingSumPrev, ns.saturationMovingSumPrev2, m, avnum);
    ns.saturationDeviation = sat.newest;
    ns.saturationDeviationPrev = sat.middle;
    ns.saturationDeviationPrev2 = sat.oldest;
    const bool peak = sat.middle >= sat.newest && sat.middle > sat.oldest;
    const bool trough = sat.middle <= sat.newest && sat.middle < sat.oldest;
    if ((peak || trough) && (sat.middle > 3 || sat.middle < -3)) {
        ++ns.saturationPeakCount;
    }
}

}  // namespace

int runPixelPass(Loupe& L) {
    LinePlot& P = L.linePlot;
    auto& s = L.st;
    // noiseWindow is a multiple of 10 from 10 to 100; below 1 it would divide by zero.
    const int avnum = std::max(s.noise.noiseWindow, 1);
    const int maxNoise = s.noise.noiseLimit;
    const bool noisePanel = s.views.lowerPanel == 1;
    // Trunc(C - 1) samples, stopping at the bound of the line arrays.
    const int last =
        static_cast<int>(std::min(P.segmentLength - 1.0, static_cast<double>(kMaxLineIndex)));

    const WalkDirection direction = walkDirection(P);
    int nLast = 1;
    ConversionMemo memo;
    for (int n = 1; n <= last; ++n) {
        nLast = n;
        // 1.
        P.walkDistance = n;
        if (!walkTo(P, P.walkDistance, direction)) {
            break;
        }
        // 2.
        sampleStep(L, n, memo);
        // 3.
        drawTracePoint(L.scope, scopeAxes(L), s.sample.chromaCb, s.sample.chromaCr, 0,
                       {s.sample.red, s.sample.green, s.sample.blue});
        // 4.
        s.line.lumaSum += s.sample.luma;
        // 5.
        advanceMovingSums(P, s.line, kPixelChannels, n, avnum);
        // 6.
        if (n > avnum && noisePanel) {
            addDeviations(L, n, avnum, maxNoise);
        }
        // 7.
        if (n > avnum / 2 + 2) {
            countNoisePeaks(L, n, avnum);
        }
    }
    return nLast;
}

}  // namespace hueloupe::plot
