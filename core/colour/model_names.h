// The names each colour model gives itself and its channels, byte for byte: the labels the
// readouts, the captions, the measurement log, the plot's level readouts and the noise labels
// write (trailing blanks included), and the channels' symbols the copied readout line and the
// extended log's columns use. One table per model; the names depend on the model alone.
#pragma once

#include <string_view>

#include "core/colour/colour_model.h"

namespace hueloupe {

// Symbols of the channels, as in "L*1" or "h: 51.3".
struct ChannelSymbols {
    std::string_view lightness;
    std::string_view chromaX;
    std::string_view chromaY;
    std::string_view chroma;
    std::string_view hue;
};

struct ModelNames {
    std::string_view model;      // the caption's model name
    std::string_view lightness;  // Y' or L*, also the luminance column of the log
    std::string_view chromaX;    // Cb, a* or the saturation vector's first coordinate
    std::string_view chromaY;    // Cr, b* or its second coordinate
    std::string_view chroma;     // C or S, also the saturation column of the log
    std::string_view hue;
    ChannelSymbols symbols;
};

inline constexpr ModelNames kYchNames{
    .model = "YCbCr / YCH, REC709",
    .lightness = "Y: ",
    .chromaX = "Cb:",
    .chromaY = "Cr:",
    .chroma = "C: ",
    .hue = "H: ",
    .symbols = {.lightness = "Y", .chromaX = "Cb", .chromaY = "Cr", .chroma = "C", .hue = "H"},
};

inline constexpr ModelNames kLchNames{
    .model = "CIE-L*a*b* / CIE-L*C*H*, D65, 2deg",
    .lightness = "L: ",
    .chromaX = "a:",
    .chromaY = "b:",
    .chroma = "C: ",
    .hue = "H: ",
    .symbols = {.lightness = "L*", .chromaX = "a*", .chromaY = "b*", .chroma = "C*", .hue = "h"},
};

inline constexpr ModelNames kLshNames{
    .model = "CIE-L*a*b* / L*S*H*, D65, 2deg",
    .lightness = "L: ",
    .chromaX = "as",
    .chromaY = "bs",
    .chroma = "S: ",
    .hue = "H: ",
    .symbols = {.lightness = "L*", .chromaX = "as", .chromaY = "bs", .chroma = "S", .hue = "h"},
};

constexpr const ModelNames& modelNames(ColourModel model) {
    switch (model) {
        case ColourModel::Ych:
            return kYchNames;
        case ColourModel::Lch:
            return kLchNames;
        case ColourModel::Lsh:
            break;
    }
    return kLshNames;
}

}  // namespace hueloupe
