/*
 * Builds a default Loupe and checks it starts with zero points.
 */
#include <gtest/gtest.h>

#include "core/sampling/loupe.h"

TEST(Smoke, LoupeConstructs) {
    hueloupe::Loupe L;
    EXPECT_EQ(L.st.points.count, 0);
}
