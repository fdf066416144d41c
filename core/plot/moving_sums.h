// The moving sums of the line plot: per channel the sum of the last AVNUM line samples,
// updated in constant time per sample, and the sum as it stood before the current sample.
#pragma once

#include <array>
#include <cstdint>

#include "core/loupe.h"

namespace hueloupe::plot {

// One channel: its per-sample array and its two sums in the plot record.
struct SumChannel {
    LineArray LineSamples::*values;
    std::int32_t TPlotLine::*sum;
    std::int32_t TPlotLine::*previous;
};

inline constexpr SumChannel kRed{&LineSamples::ARRRED, &TPlotLine::AVRED, &TPlotLine::AVRED0};
inline constexpr SumChannel kGreen{&LineSamples::ARRGREEN, &TPlotLine::AVGREEN,
                                   &TPlotLine::AVGREEN0};
inline constexpr SumChannel kBlue{&LineSamples::ARRBLUE, &TPlotLine::AVBLUE, &TPlotLine::AVBLUE0};
inline constexpr SumChannel kLum{&LineSamples::ARRLUM, &TPlotLine::AVLUM, &TPlotLine::AVLUM0};
inline constexpr SumChannel kHue{&LineSamples::ARRHUE, &TPlotLine::AVHUE, &TPlotLine::AVHUE0};
inline constexpr SumChannel kSat{&LineSamples::ARRSAT, &TPlotLine::AVSAT, &TPlotLine::AVSAT0};
inline constexpr SumChannel kCb{&LineSamples::ARRCB, &TPlotLine::AVCB, &TPlotLine::AVCB0};
inline constexpr SumChannel kCr{&LineSamples::ARRCR, &TPlotLine::AVCR, &TPlotLine::AVCR0};

// Advances the sums of the given channels to include sample n, whose values are already in
// the arrays: at n = 1 both sums start from 0; the previous sum takes the moving sum; sample n
// is added and, once n > avnum, sample n - avnum is taken out.
template <std::size_t K>
void advanceMovingSums(TPlotLine& P, const LineSamples& line,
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
