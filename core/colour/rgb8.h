// An 8-bit colour given by its red, green and blue components (0..255).
#pragma once

namespace hueloupe {

struct Rgb8 {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

}  // namespace hueloupe
