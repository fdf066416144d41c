// The signal values of the colours one pass has converted already. A line or a flat patch
// repeats colours: each distinct colour is converted once per pass, and a repeat takes the
// channels the samplers read from here. The conversions are pure functions of R, G, B and the
// model, so a repeat's channels are the very values a conversion would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"

namespace hueloupe {

class ConvertedColours {
public:
    // Starts a pass in one colour model; what earlier passes converted is forgotten.
    void startPass(int model) {
        if (slots_.empty()) {
            slots_.resize(kSlots);  // once: the memory is kept from pass to pass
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
    // hold) in cs, in the model of the index. Returns true when cs was converted whole, false
    // when only its channels (lightness, chroma x and y, chroma, relative chroma, hue) were set:
    // the other values of the record are then those of an earlier conversion. Another model
    // than the pass's starts the pass anew.
    bool convert(ColourReading& cs, std::uint32_t colour, int model) {
        if (slots_.empty() || model != model_) {
            startPass(model);
        }
        Slot& s = slots_[(colour * 0x9E3779B1u) >> (32 - kSlotBits)];
        if (s.stamp == stamp_ && s.colour == colour) {
            cs.channelLightness = s.lightness;
            cs.channelChromaX = s.chromaX;
            cs.channelChromaY = s.chromaY;
            cs.channelChroma = s.chroma;
            cs.channelChromaRelative = s.chromaRelative;
            cs.channelHue = s.hue;
            return false;
        }
        convertRgb(cs, model_);
        s = {stamp_,
             colour,
             cs.channelLightness,
             cs.channelChromaX,
             cs.channelChromaY,
             cs.channelChroma,
             cs.channelChromaRelative,
             cs.channelHue};
        return true;
    }

private:
    static constexpr int kSlotBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    struct Slot {
        std::uint32_t stamp = 0;
        std::uint32_t colour = 0;
        double lightness = 0;
        double chromaX = 0;
        double chromaY = 0;
        double chroma = 0;
        double chromaRelative = 0;
        double hue = 0;
    };
    std::vector<Slot> slots_;
    std::uint32_t stamp_ = 0;
    int model_ = 0;
};

}  // namespace hueloupe
