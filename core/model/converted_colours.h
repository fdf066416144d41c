// The values of colours converted already, as the signal or through a monitor's profile. A line
// or a flat patch repeats colours, and the placed patches read the same pixels pass after pass
// while only the pointer moves: each distinct colour (on each monitor's profile) is converted
// once, and a repeat takes the channels the samplers read from here (until the model or the
// monitors' profiles change). The conversions are pure functions of R, G, B, the profile and
// the model, so a repeat's channels are the very values a conversion would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"
#include "core/model/display_values.h"

namespace hueloupe {

class ConvertedColours {
public:
    // Room for 2^slotBits colours (a colour takes 64 bytes).
    explicit ConvertedColours(int slotBits) : slotBits_(slotBits) {}

    // Forgets every colour; the next ones are converted in the model.
    void forget(ColourModel model, std::uint64_t profiles) {
        profiles_ = profiles;
        if (slots_.empty()) {
            slots_.resize(std::size_t{1} << slotBits_);  // once: the memory is kept
        }
        model_ = model;
        if (++stamp_ == 0) {
            for (Slot& s : slots_) {
                s.stamp = 0;
            }
            stamp_ = 1;
        }
    }

    // Leaves the channels of `colour` (whose components cs.red, cs.green and cs.blue already
    // hold) in cs, in the model, as the signal (no profile) or as the profile's
    // monitor shows it. Returns true when cs was converted whole, false when only its channels
    // (lightness, chroma x and y, chroma, relative chroma, hue) were set: the other values of
    // the record are then those of an earlier conversion. Another model than the last one's, or
    // another revision of the monitors' profiles, forgets every colour.
    bool convert(ColourReading& cs, std::uint32_t colour, ColourModel model,
                 const DisplayProfile* profile, std::uint64_t profiles) {
        if (slots_.empty() || model != model_ || profiles != profiles_) {
            forget(model, profiles);
        }
        const auto key = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(profile) >> 4);
        Slot& s = slots_[((colour ^ key * 0x85EBCA6Bu) * 0x9E3779B1u) >> (32 - slotBits_)];
        if (s.stamp == stamp_ && s.colour == colour && s.profile == profile) {
            cs.channelLightness = s.lightness;
            cs.channelChromaX = s.chromaX;
            cs.channelChromaY = s.chromaY;
            cs.channelChroma = s.chroma;
            cs.channelChromaRelative = s.chromaRelative;
            cs.channelHue = s.hue;
            return false;
        }
        convertPixel(cs, model_, profile);
        s = {stamp_,
             colour,
             profile,
             cs.channelLightness,
             cs.channelChromaX,
             cs.channelChromaY,
             cs.channelChroma,
             cs.channelChromaRelative,
             cs.channelHue};
        return true;
    }

private:
    struct Slot {
        std::uint32_t stamp = 0;
        std::uint32_t colour = 0;
        const DisplayProfile* profile = nullptr;
        double lightness = 0;
        double chromaX = 0;
        double chromaY = 0;
        double chroma = 0;
        double chromaRelative = 0;
        double hue = 0;
    };
    int slotBits_;
    std::vector<Slot> slots_;
    std::uint32_t stamp_ = 0;
    ColourModel model_ = ColourModel::Ych;
    std::uint64_t profiles_ = 0;
};

}  // namespace hueloupe
