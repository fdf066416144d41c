// The moving sums of the line plot: per channel the sum of the last noiseWindow line samples,
// updated in constant time per sample, and the sum as it stood before the current sample.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/model/line_plot.h"
#include "core/model/measuring_state.h"

namespace hueloupe::plot {

// One channel: its per-sample array and its two sums in the plot record.
struct SumChannel {
    LineArray LineSamples::*values;
    std::int32_t LinePlot::*sum;
    std::int32_t LinePlot::*previous;
};

inline constexpr SumChannel kRed{&LineSamples::redSamples, &LinePlot::movingSumRed,
                                 &LinePlot::previousSumRed};
inline constexpr SumChannel kGreen{&LineSamples::greenSamples, &LinePlot::movingSumGreen,
                                   &LinePlot::previousSumGreen};
inline constexpr SumChannel kBlue{&LineSamples::blueSamples, &LinePlot::movingSumBlue,
                                  &LinePlot::previousSumBlue};
inline constexpr SumChannel kLum{&LineSamples::lumaSamples, &LinePlot::movingSumLuma,
                                 &LinePlot::previousSumLuma};
inline constexpr SumChannel kHue{&LineSamples::hueSamples, &LinePlot::movingSumHue,
                                 &LinePlot::previousSumHue};
inline constexpr SumChannel kSat{&LineSamples::saturationSamples, &LinePlot::movingSumSat,
                                 &LinePlot::previousSumSat};
inline constexpr SumChannel kCb{&LineSamples::cbSamples, &LinePlot::movingSumCb,
                                &LinePlot::previousSumCb};
inline constexpr SumChannel kCr{&LineSamples::crSamples, &LinePlot::movingSumCr,
                                &LinePlot::previousSumCr};

// Advances the sums of the given channels to include sample n, whose values are already in
// the arrays: at n = 1 both sums start from 0; the previous sum takes the moving sum; sample n
// is added and, once n > avnum, sample n - avnum is taken out.
template <std::size_t K>
void advanceMovingSums(LinePlot& P, const LineSamples& line,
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
