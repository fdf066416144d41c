// The three colour models every view reads: Rec. 709 Y'CbCr / YCH, CIE L*C*h and CIE L*S*h, in
// the order the readouts' right click steps through them.
#pragma once

#include <cstddef>

namespace hueloupe {

enum class ColourModel { Ych, Lch, Lsh };

// The model after this one, as a right click on the readouts steps.
constexpr ColourModel nextColourModel(ColourModel model) {
    switch (model) {
        case ColourModel::Ych:
            return ColourModel::Lch;
        case ColourModel::Lch:
            return ColourModel::Lsh;
        case ColourModel::Lsh:
            break;
    }
    return ColourModel::Ych;
}

// The model's place in tables of the three models (and its number in the state file).
constexpr std::size_t modelSlot(ColourModel model) {
    return static_cast<std::size_t>(model);
}

}  // namespace hueloupe
