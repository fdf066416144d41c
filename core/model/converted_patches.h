// The converted pixels of each patch as the last pass left them. The placed patches read the same
// pixels pass after pass while only the pointer moves: a patch whose pixels (colour and the
// monitor's profile) are those of its last pass, in the same model and
// revision of the profiles, takes its converted pixels from here. The conversions are pure
// functions of those inputs, so the values are the very values converting again would give.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/colour/colour_model.h"
#include "core/model/measurement.h"

namespace hueloupe {

struct DisplayProfile;

// One screen pixel of a patch as the sums need it: its converted channels.
struct PatchPixelValues {
    int r, g, b;
    int lumy;
    double ch1, ch2, ch3, ch4, ch4rel, ch5;
};

// What a patch pixel's values depend on: its colour (black outside the capture: an outside
// sample counts as black) and the profile it is read through.
struct PatchPixelKey {
    std::uint32_t colour = 0;
    const DisplayProfile* profile = nullptr;

    friend bool operator==(const PatchPixelKey&, const PatchPixelKey&) = default;
};

class ConvertedPatches {
public:
    static constexpr int kMaxSide = 21;  // 20 samples per side at zoom 1, plus the neighbours' edge
    static constexpr std::size_t kMaxCells = static_cast<std::size_t>(kMaxSide) * kMaxSide;
    static constexpr std::size_t kQuantities = 9;  // the quantities of PatchQuantities

    struct Patch {
        bool valid = false;
        int side = 0;
        ColourModel model = ColourModel::Ych;
        std::uint64_t profiles = 0;
        std::array<PatchPixelKey, kMaxCells> keys;
        std::array<PatchPixelValues, kMaxCells> cells;
        // What the sums over these cells gave against `reference` (the previous means) and N:
        // the same cells against the same reference give them again.
        bool statsValid = false;
        std::array<double, kQuantities> reference{};
        double count = 0;
        PatchQuantities mean;
        PatchQuantities deviation;
        double neighbourDistance = 0;
        std::array<PatchSample, kMaxCells> samples;

        // Whether the cells hold the values of exactly these pixels.
        bool holds(const PatchPixelKey* pixels, int pixelSide, ColourModel m,
                   std::uint64_t p) const {
            if (!valid || side != pixelSide || model != m || profiles != p) {
                return false;
            }
            const auto n = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
            for (std::size_t c = 0; c < n; ++c) {
                if (!(keys[c] == pixels[c])) {
                    return false;
                }
            }
            return true;
        }
    };

    // The memory of block `index` (patch i is block i, a selection past the patches the next);
    // blocks are made once and kept.
    Patch& block(int index) {
        const auto i = static_cast<std::size_t>(index);
        if (blocks_.size() <= i) {
            blocks_.resize(i + 1);
        }
        return blocks_[i];
    }

private:
    std::vector<Patch> blocks_;
};

}  // namespace hueloupe
