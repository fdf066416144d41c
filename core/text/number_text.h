// Numbers as the program shows and writes them: plain ASCII digits, "-" and "." whatever the
// C library's numeric locale is. Qt sets that locale from the desktop's, so printf-style
// formatting would give "2,5" under a German desktop; these formatters never read it.
#pragma once

#include <string>

namespace hueloupe {

// Fixed-point notation with the given number of decimals, rounded as printf's "%.*f" rounds
// (the exact binary value, ties to even). Non-finite values give "nan", "inf" or "-inf".
std::string fixedText(double value, int decimals);

// A decimal integer, "-" when negative, no grouping.
std::string integerText(long long value);

}  // namespace hueloupe
