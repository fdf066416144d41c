// std::to_chars is specified to format like printf in the "C" locale and never consults the
// current one, so it is the single place numbers are turned into text.
#include "core/text/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace hueloupe {

std::string fixedText(double value, int decimals) {
    // The longest fixed-point double (about 310 digits before the point) plus the decimals.
    std::array<char, 400> buffer{};
    const int precision = std::clamp(decimals, 0, 60);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    return std::string(buffer.data(), result.ptr);
}

std::string integerText(long long value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace hueloupe
