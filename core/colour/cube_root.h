// Cube root for the CIE lightness function, inline and without library calls.
//
// The argument is split into mantissa xm in [0.5, 1) and exponent xe by bit operations (exact),
// a degree-6 polynomial gives a first estimate u of cbrt(xm), one rational step
// u (u^3 + 2 xm) / (2 u^3 + xm) refines it, and the result is scaled back by 2^(xe mod 3) / 3
// and 2^(xe / 3) (an exact power of two). These are the steps, constants and operation order
// of the GNU C library's cbrt, so the value is the same bit for bit (the colour tests check
// every value the conversions produce); only the two out-of-line calls for the exponent split
// and the rescale are gone. Zero, subnormal, infinite and NaN arguments go to std::cbrt.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace hueloupe {

inline double cubeRoot(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ffU);
    if (biased == 0 || biased == 0x7ff) {
        return std::cbrt(x);
    }
    constexpr std::uint64_t kMantissa = 0x000fffffffffffffULL;
    constexpr std::uint64_t kHalfExponent = 1022ULL << 52;  // the exponent of [0.5, 1)
    const int xe = biased - 1022;
    const double xm = std::bit_cast<double>((bits & kMantissa) | kHalfExponent);

    constexpr double kCbrt2 = 1.2599210498948731648;     // 2^(1/3)
    constexpr double kSqrCbrt2 = 1.5874010519681994748;  // 2^(2/3)
    constexpr double kFactor[5] = {1.0 / kSqrCbrt2, 1.0 / kCbrt2, 1.0, kCbrt2, kSqrCbrt2};

    // clang-format off
    const double u = (0.354895765043919860
                      + ((1.50819193781584896
                          + ((-2.11499494167371287
                              + ((2.44693122563534430
                                  + ((-1.83469277483613086
                                      + (0.784932344976639262 - 0.145263899385486377 * xm) * xm)
                                     * xm))
                                 * xm))
                             * xm))
                         * xm));
    // clang-format on
    const double t2 = u * u * u;
    const double ym = u * (t2 + 2.0 * xm) / (2.0 * t2 + xm) * kFactor[2 + xe % 3];
    // 2^(xe / 3) with xe / 3 truncated toward zero; |xe / 3| <= 358, always a normal number.
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(xe / 3 + 1023) << 52);
    return (x > 0.0 ? ym : -ym) * scale;
}

}  // namespace hueloupe
