// Numbers turned into text: printf's fixed-point rounding, and no trace of the numeric locale.
#include "core/text/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/text/comma_locale.h"

namespace hueloupe {
namespace {

// The reference result, which follows the current C locale, so the separator is a point only while
// that locale uses one. The largest double has 309 digits before the separator, so 512 bytes also
// hold the sign and the few decimals asked for here.
std::string printfFixed(double value, int decimals) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

TEST(NumberText, FixedPointRoundsLikePrintf) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Exact ties go to the even digit: 2.5 gives 2, 3.5 gives 4. 0.05 is stored slightly above its
    // decimal value, so it rounds up to 0.1.
    const Case cases[] = {
        {2.5, 1, "2.5"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.25, 1, "0.2"},
        {0.05, 1, "0.1"},
        {-0.04, 1, "-0.0"},
        {-7.0, 0, "-7"},
        {100.0, 0, "100"},
        {0.0, 1, "0.0"},
        {1234567.25, 1, "1234567.2"},
        {1e20, 0, "100000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixedText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
    std::mt19937 rng(11u);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    for (int n = 0; n < 20000; ++n) {
        const double v = value(rng);
        // Cycles through 0 to 3 decimals.
        const int decimals = n % 4;
        ASSERT_EQ(fixedText(v, decimals), printfFixed(v, decimals)) << v;
    }
}

TEST(NumberText, IntegersArePlainDecimals) {
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(-1), "-1");
    EXPECT_EQ(integerText(1234567), "1234567");
    // Its magnitude does not fit in a long long, so negating it first would overflow.
    EXPECT_EQ(integerText(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(NumberText, CommaLocaleChangesNothing) {
    test::CommaLocale locale;
    HUELOUPE_REQUIRE_COMMA_LOCALE(locale);
    // The locale is in force: the C library now writes a comma.
    ASSERT_EQ(printfFixed(2.5, 1), "2,5");
    EXPECT_EQ(fixedText(2.5, 1), "2.5");
    EXPECT_EQ(fixedText(-1234.75, 2), "-1234.75");
    // German grouping would show as 1.234.567.
    EXPECT_EQ(integerText(1234567), "1234567");
}

}  // namespace
}  // namespace hueloupe
