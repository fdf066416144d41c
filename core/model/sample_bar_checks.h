// What the sample bars and the scope's level strip share: the width of a patch's column and the
// quantities the bars show, as the check boxes set them. The sample bar view draws them
// (core/sampling/sample_bar_view.h), the level strip beside the scope's traces
// (core/scope/level_strip.h).
#pragma once

namespace hueloupe {

// Width of a patch's column in the sample bar view.
inline constexpr int kPatchColumnWidth = 24;

// The quantities the bars show, as the check boxes set them.
struct SampleBarChecks {
    bool y = false;           // luminance
    bool rgb = false;         // red, green, blue
    bool hue = false;         // hue and saturation
    bool deviations = false;  // the deviation bars (the fit-curve box)
};

}  // namespace hueloupe
