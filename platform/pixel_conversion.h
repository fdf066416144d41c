// Conversion of a server's pixel layout into the capture buffer's 0xXXRRGGBB words.
//
// Most X screens are 24/32-bit TrueColor and are read without conversion. Everything else
// (16-bit TrueColor, DirectColor, 8-bit PseudoColor, other byte orders) is described here as a
// plain layout and converted row by row, so the conversion is testable without an X server.
#pragma once

#include <cstdint>
#include <vector>

namespace hueloupe {

struct SourcePixelFormat {
    int bitsPerPixel = 32;  // 8, 16, 24 or 32
    bool msbFirst = false;  // byte order of a pixel of more than one byte
    // Decomposed visuals (TrueColor, DirectColor): where each channel sits in the pixel value
    // and, per channel, the 8-bit level of every field value.
    bool indexed = false;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::vector<std::uint8_t> redLevels;
    std::vector<std::uint8_t> greenLevels;
    std::vector<std::uint8_t> blueLevels;
    // Indexed visuals (PseudoColor, StaticColor, GrayScale, StaticGray): pixel value to
    // 0x00RRGGBB; values past the end read as black.
    std::vector<std::uint32_t> palette;

    // TrueColor: field values scale linearly to 0-255, rounded to nearest.
    static SourcePixelFormat decomposed(int bitsPerPixel, bool msbFirst, std::uint32_t redMask,
                                        std::uint32_t greenMask, std::uint32_t blueMask);
    static SourcePixelFormat indexedColour(int bitsPerPixel, bool msbFirst,
                                           std::vector<std::uint32_t> palette);

    bool supported() const;
    // True when the pixels already are 0xXXRRGGBB words in this machine's byte order, so the
    // captured memory can be read as it stands.
    bool isBufferLayout() const;
};

// Number of values a channel field of the mask can hold (2^bits); 0 for an empty mask.
std::uint32_t channelFieldSize(std::uint32_t mask);

// Converts width x height pixels; source rows are bytesPerLine apart, destination rows
// destinationStride words apart. The format must be supported().
void convertPixels(const SourcePixelFormat& format, const unsigned char* source, int bytesPerLine,
                   int width, int height, std::uint32_t* destination, int destinationStride);

}  // namespace hueloupe
