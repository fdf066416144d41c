// The signal values of colours converted already. A line or a flat patch repeats colours, and
// the placed patches read the same pixels pass after pass while only the pointer moves: each
// distinct colour is converted once, and a repeat takes the channels the samplers read from
// here (until the model changes). The conversions are pure functions of R, G, B and the model,
// so a repeat's channels are the very values a conversion would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"

namespace hueloupe {

class ConvertedColours {
public:
    // Room for 2^slotBits colours (a colour takes 56 bytes).
    explicit ConvertedColours(int slotBits) : slotBits_(slotBits) {}

    // Forgets every colour; the next ones are converted in the model of the index.
    void startPass(int model) {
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
    // hold) in cs, in the model of the index. Returns true when cs was converted whole, false
    // when only its channels (lightness, chroma x and y, chroma, relative chroma, hue) were set:
    // the other values of the record are then those of an earlier conversion. Another model
    // than the last one's forgets every colour.
    bool convert(ColourReading& cs, std::uint32_t colour, int model) {
        if (slots_.empty() || model != model_) {
            startPass(model);
        }
        Slot& s = slots_[(colour * 0x9E3779B1u) >> (32 - slotBits_)];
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
    int slotBits_;
    std::vector<Slot> slots_;
    std::uint32_t stamp_ = 0;
    int model_ = 0;
};

}  // namespace hueloupe
