// Pixel layouts of X screens converted into the capture buffer's 0xXXRRGGBB words.
#include "platform/pixel_conversion.h"

#include <bit>
#include <cstring>
#include <utility>

namespace hueloupe {
namespace {

// Turns rows of foreign pixels into 0xXXRRGGBB words by reading each pixel as an integer, cutting
// out its channel fields and looking each field up in a level table. The two factories fill a
// SourcePixelFormat, supported() checks that its masks and tables fit together, and
// convertPixels() relies on that check without repeating it. No state is kept between calls beyond
// what the format object carries.
int fieldShift(std::uint32_t mask) {
    // countr_zero(0) is 32, and shifting a 32-bit value by 32 is undefined, so an empty mask gets
    // shift 0.
    return mask == 0 ? 0 : std::countr_zero(mask);
}

// Linear scale of a field of the mask to 0-255, rounded to nearest (31 -> 255, 16 -> 132).
std::vector<std::uint8_t> linearLevels(std::uint32_t mask) {
    const std::uint32_t size = channelFieldSize(mask);
    std::vector<std::uint8_t> levels(size, 0);
    if (size <= 1) {
        return levels;
    }
    const std::uint64_t maximum = size - 1;
    for (std::uint32_t v = 0; v < size; ++v) {
        // Adding half the divisor before dividing rounds to nearest: for 6 bits, v = 32 gives
        // (8160 + 31) / 63 = 130. The 64-bit product keeps wide fields from overflowing.
        levels[v] = static_cast<std::uint8_t>((v * 255ull + maximum / 2) / maximum);
    }
    return levels;
}

// Assembles the value by shifts, so the result depends on neither the host's byte order nor
// alignment: bytes 12 34 (hex) give 0x1234 with msbFirst and 0x3412 without.
std::uint32_t readPixel(const unsigned char* p, int bytesPerPixel, bool msbFirst) {
    std::uint32_t v = 0;
    if (msbFirst) {
        for (int i = 0; i < bytesPerPixel; ++i) {
            v = (v << 8) | p[i];
        }
    } else {
        for (int i = bytesPerPixel - 1; i >= 0; --i) {
            v = (v << 8) | p[i];
        }
    }
    return v;
}

std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask,
                      const std::vector<std::uint8_t>& levels) {
    const std::uint32_t field = (pixel & mask) >> fieldShift(mask);
    // A mask with gaps can yield a field beyond its table: 0x5 has two bits and four levels, yet
    // its field reaches 5. Such values read as 0.
    return field < levels.size() ? levels[field] : 0u;
}

}  // namespace

std::uint32_t channelFieldSize(std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const int bits = std::popcount(mask);
    // Shifting 1u by 32 is undefined, so a full mask reports 0 as an empty one does.
    return bits >= 32 ? 0 : (1u << bits);
}

SourcePixelFormat SourcePixelFormat::decomposed(int bitsPerPixel, bool msbFirst,
                                                std::uint32_t redMask, std::uint32_t greenMask,
                                                std::uint32_t blueMask) {
    SourcePixelFormat f;
    f.bitsPerPixel = bitsPerPixel;
    f.msbFirst = msbFirst;
    f.redMask = redMask;
    f.greenMask = greenMask;
    f.blueMask = blueMask;
    f.redLevels = linearLevels(redMask);
    f.greenLevels = linearLevels(greenMask);
    f.blueLevels = linearLevels(blueMask);
    return f;
}

SourcePixelFormat SourcePixelFormat::indexedColour(int bitsPerPixel, bool msbFirst,
                                                   std::vector<std::uint32_t> palette) {
    SourcePixelFormat f;
    f.bitsPerPixel = bitsPerPixel;
    f.msbFirst = msbFirst;
    f.indexed = true;
    f.palette = std::move(palette);
    return f;
}

bool SourcePixelFormat::supported() const {
    const bool wholeBytes =
        bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    if (!wholeBytes) {
        return false;
    }
    if (indexed) {
        return !palette.empty();
    }
    // Each field must be one contiguous run of at most 16 bits, so its level table stays small.
    for (const std::uint32_t mask : {redMask, greenMask, blueMask}) {
        if (mask == 0 || std::popcount(mask) > 16) {
            return false;
        }
        const std::uint32_t field = mask >> fieldShift(mask);
        // Adding 1 to a solid run of ones carries past it, leaving no common bit: 0x1F & 0x20 is
        // 0. A gap leaves one: 0x5 & 0x6 is 0x4.
        if ((field & (field + 1)) != 0) {
            return false;
        }
    }
    // The tables are public and may be replaced after the factory ran, so their sizes are checked
    // against the masks again.
    return redLevels.size() == channelFieldSize(redMask) &&
           greenLevels.size() == channelFieldSize(greenMask) &&
           blueLevels.size() == channelFieldSize(blueMask);
}

bool SourcePixelFormat::isBufferLayout() const {
    const bool nativeOrder = msbFirst == (std::endian::native == std::endian::big);
    return !indexed && bitsPerPixel == 32 && nativeOrder && redMask == 0xFF0000u &&
           greenMask == 0xFF00u && blueMask == 0xFFu;
}

void convertPixels(const SourcePixelFormat& format, const unsigned char* source, int bytesPerLine,
                   int width, int height, std::uint32_t* destination, int destinationStride) {
    const int bytesPerPixel = format.bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = source + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        // The source step counts bytes and this one counts words. Widening y before multiplying
        // keeps large offsets from overflowing int.
        std::uint32_t* out = destination + static_cast<std::ptrdiff_t>(y) * destinationStride;
        if (format.isBufferLayout()) {
            // A plain copy keeps whatever the top byte held, while the converted paths below leave
            // it zero.
            std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x, in += bytesPerPixel) {
            const std::uint32_t pixel = readPixel(in, bytesPerPixel, format.msbFirst);
            if (format.indexed) {
                out[x] = pixel < format.palette.size() ? (format.palette[pixel] & 0xFFFFFFu) : 0u;
            } else {
                out[x] = (channel(pixel, format.redMask, format.redLevels) << 16) |
                         (channel(pixel, format.greenMask, format.greenLevels) << 8) |
                         channel(pixel, format.blueMask, format.blueLevels);
            }
        }
    }
}

}  // namespace hueloupe
