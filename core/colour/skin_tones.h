// The hue range of skin tones in each colour model, in whole degrees: where the vectorscope draws
// its skin-tone lines and the line plot marks a sample's hue as a skin tone.
#pragma once

#include "core/colour/colour_model.h"

namespace hueloupe {

struct HueRange {
    int min = 0;
    int max = 0;
};

inline constexpr HueRange kRec709SkinHues{.min = 113, .max = 145};
inline constexpr HueRange kCieSkinHues{.min = 38, .max = 81};

constexpr HueRange skinHueRange(ColourModel model) {
    return model == ColourModel::Ych ? kRec709SkinHues : kCieSkinHues;
}

}  // namespace hueloupe
