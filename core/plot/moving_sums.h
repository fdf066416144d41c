// The moving sums of the line plot: per channel the sum of the last noiseWindow line samples,
// updated in constant time per sample, and the sum as it stood before the current sample.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/plot/plot_view.h"

namespace hueloupe::plot {

// One channel: its per-sample array and its two sums in the frame record.
struct SumChannel {
    LineArray LineSamples::*values;
    std::int32_t PlotFrame::*sum;
    std::int32_t PlotFrame::*previous;
};

inline constexpr SumChannel kRed{&LineSamples::redSamples, &PlotFrame::movingSumRed,
                                 &PlotFrame::previousSumRed};
inline constexpr SumChannel kGreen{&LineSamples::greenSamples, &PlotFrame::movingSumGreen,
                                   &PlotFrame::previousSumGreen};
inline constexpr SumChannel kBlue{&LineSamples::blueSamples, &PlotFrame::movingSumBlue,
                                  &PlotFrame::previousSumBlue};
inline constexpr SumChannel kLum{&LineSamples::lumaSamples, &PlotFrame::movingSumLuma,
                                 &PlotFrame::previousSumLuma};
inline constexpr SumChannel kHue{&LineSamples::hueSamples, &PlotFrame::movingSumHue,
                                 &PlotFrame::previousSumHue};
inline constexpr SumChannel kSat{&LineSamples::saturationSamples, &PlotFrame::movingSumSat,
                                 &PlotFrame::previousSumSat};
inline constexpr SumChannel kCb{&LineSamples::cbSamples, &PlotFrame::movingSumCb,
                                &PlotFrame::previousSumCb};
inline constexpr SumChannel kCr{&LineSamples::crSamples, &PlotFrame::movingSumCr,
                                &PlotFrame::previousSumCr};

// Advances the sums of the given channels to include sample n, whose values are already in
// the arrays: at n = 1 both sums start from 0; the previous sum takes the moving sum; sample n
// is added and, once n > avnum, sample n - avnum is taken out.
template <std::size_t K>
void advanceMovingSums(PlotFrame& P, const LineSamples& line,
                       const std::array<SumChannel, K>& channels, int n, int avnum) {
    for (const SumChannel& ch : channels) {
        std::int32_t& sum = P.*ch.sum;
        std::int32_t& previous = P.*ch.previous;
        if (n == 1) {
            sum = 0;
            previous = 0;
        }
        previous = sum;
        const LineArray& v = line.*ch.values;
        sum += v[static_cast<std::size_t>(n)];
        if (n > avnum) {
            sum -= v[static_cast<std::size_t>(n - avnum)];
        }
    }
}

}  // namespace hueloupe::plot
