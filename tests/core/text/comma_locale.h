// A C library locale whose decimal separator is a comma, set for the lifetime of the object
// (what Qt does at start-up under a German desktop), and restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace hueloupe::test {

class CommaLocale {
public:
    CommaLocale() {
        if (const char* current = std::setlocale(LC_ALL, nullptr)) {
            saved_ = current;
        }
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string saved_ = "C";
    bool active_ = false;
};

}  // namespace hueloupe::test

// Skips the test, saying why, on a machine without the locale (scripts/setup.sh generates it).
#define HUELOUPE_REQUIRE_COMMA_LOCALE(locale)                                         \
    do {                                                                              \
        if (!(locale).active()) {                                                     \
            GTEST_SKIP() << "the locale de_DE.UTF-8 cannot be set; scripts/setup.sh " \
                            "generates it";                                           \
        }                                                                             \
    } while (false)
