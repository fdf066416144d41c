// The channels every view reads of a colour in a colour model: lightness, the chroma
// coordinates, chroma, relative chroma, hue and the readouts' saturation figure. A pure function
// of the colour and the model, with the very arithmetic of the colour record's conversions, so
// both give the same values bit for bit.
#pragma once

#include "core/colour/colour_model.h"
#include "core/colour/lab.h"
#include "core/colour/rgb8.h"
#include "core/colour/ycbcr.h"

namespace hueloupe {

struct ModelChannels {
    double lightness = 0;       // Y' in percent, or L*
    double chromaX = 0;         // Cb in 8-bit levels, a*, or S cos h
    double chromaY = 0;         // Cr, b*, or S sin h
    double chroma = 0;          // C in 8-bit levels, C*, or S
    double chromaRelative = 0;  // C in percent of the largest, C* / 1.35, or S
    double hue = 0;             // degrees, 0..360; -1 where undefined
    // The figure the readouts and the log show as the model's saturation: relative C, C* or S.
    double saturation = 0;
};

// The channels of an 8-bit colour taken as sRGB / Rec. 709 (the signal). A negative component
// counts as 0.
ModelChannels channelsOf(Rgb8 colour, ColourModel model);

// The YCH model's channels of a Y'CbCr colour.
ModelChannels ychChannelsOf(const Ycbcr& v);
// The CIE models' channels of an L*a*b* colour (model Lch or Lsh).
ModelChannels cieChannelsOf(const Lab& v, ColourModel model);

}  // namespace hueloupe
