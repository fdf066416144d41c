// Read-only view of one captured screen picture, as the sampling pass sees it.
//
// The capture buffer holds 32-bit little-endian words 0xXXRRGGBB (bytes B, G, R, unused in
// memory: the X11 ZPixmap layout of a 24/32-bit TrueColor screen). colorAt() returns the
// toolkit colour 0x00BBGGRR that the measuring code reads: red = v & 255, green = (v >> 8) &
// 255, blue = (v >> 16) & 255. Buffer pixel (x, y) is screen pixel (x, y).
#pragma once

#include <cstdint>

namespace hueloupe {

struct ScreenImage {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // words per row

    bool valid() const { return pixels != nullptr && width > 0 && height > 0; }
    bool contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }

    // Caller tests contains() first.
    std::uint32_t colorAt(int x, int y) const {
        const std::uint32_t v = pixels[static_cast<std::size_t>(y) * stride + x];
        return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
    }
};

inline int colorRed(std::uint32_t c) {
    return static_cast<int>(c & 0xFFu);
}
inline int colorGreen(std::uint32_t c) {
    return static_cast<int>((c >> 8) & 0xFFu);
}
inline int colorBlue(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFFu);
}

}  // namespace hueloupe
