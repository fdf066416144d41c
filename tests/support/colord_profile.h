// A monitor profile from the set colord installs (/usr/share/color/icc/colord), for tests that
// read colours through a display profile.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/colour/display_profile.h"

namespace hueloupe::test {

inline std::shared_ptr<const DisplayProfile> colordProfile(const char* name) {
    std::string why;
    auto profile =
        DisplayProfile::fromFile(std::string("/usr/share/color/icc/colord/") + name, why);
    EXPECT_NE(profile, nullptr) << name << ": " << why;
    return profile;
}

}  // namespace hueloupe::test
