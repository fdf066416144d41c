// The synthetic screen of the test suites: a picture as the capture leaves it for a pass, words
// 0xXXRRGGBB, one per pixel, rows top to bottom. The unused top byte is set, as an X server may
// leave it, so a reader that forgets to mask it shows up in every suite.
//
// A screen starts as one flat colour for a test to paint its own scene on, or as the structured
// picture of the long runs (patterned()), which holds every kind of content the views react to.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/model/screen_image.h"
#include "core/sampling/screen_rect.h"

namespace hueloupe::test {

struct SyntheticScreen {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> words;

    // One flat colour, black unless given.
    SyntheticScreen(int w, int h, int r = 0, int g = 0, int b = 0)
        : width(w), height(h), words(static_cast<std::size_t>(w) * h, pack(r, g, b)) {}

    // A grey ramp, colour bars, a hue sweep, noise and a stripe pattern of rising frequency for
    // the contrast curve, in four bands from the top, and a distinct colour on each edge row and
    // column, so reads on row or column 0 and on the last row or column take values no other
    // pixel has. The noise follows from the seed.
    static SyntheticScreen patterned(int w, int h, std::uint32_t noiseSeed) {
        SyntheticScreen screen(w, h);
        std::uint32_t noise = noiseSeed;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                screen.words[screen.index(x, y)] = screen.patternPixel(x, y, noise);
            }
        }
        return screen;
    }

    static std::uint32_t pack(int r, int g, int b) {
        return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
               (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
    }

    void set(int x, int y, int r, int g, int b) { words[index(x, y)] = pack(r, g, b); }
    void setGrey(int x, int y, int v) { set(x, y, v, v, v); }
    // Columns x0..x1 - 1 of rows y0..y1 - 1.
    void fillRect(int x0, int y0, int x1, int y1, int r, int g, int b) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                set(x, y, r, g, b);
            }
        }
    }

    // Paints the part of r on the screen with noise of its own, as another program would.
    void repaint(const ScreenRect& r, std::uint32_t seed) {
        std::uint32_t noise = seed * 2654435761u + 1u;
        for (int y = std::max(r.y, 0); y < std::min(r.bottom(), height); ++y) {
            for (int x = std::max(r.x, 0); x < std::min(r.right(), width); ++x) {
                words[index(x, y)] = 0xFF000000u | nextNoise(noise);
            }
        }
    }

    ScreenImage image() const { return ScreenImage{words.data(), width, height, width}; }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }

    static std::uint32_t nextNoise(std::uint32_t& state) {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }

    std::uint32_t patternPixel(int x, int y, std::uint32_t& noise) const {
        if (y == 0) {
            return pack(255, 0, 0);
        }
        if (x == 0) {
            return pack(0, 255, 0);
        }
        if (y == height - 1) {
            return pack(0, 0, 255);
        }
        if (x == width - 1) {
            return pack(255, 255, 0);
        }
        return content(x, y, noise);
    }

    std::uint32_t content(int x, int y, std::uint32_t& noise) const {
        const int band = static_cast<int>(static_cast<long long>(y) * 4 / height);
        const int span = std::max(width - 1, 1);
        switch (band) {
            case 0: {
                const int v = x * 255 / span;
                return pack(v, v, v);
            }
            case 1: {
                // 75 % colour bars: white, yellow, cyan, green, magenta, red, blue, black.
                static constexpr std::array<std::array<int, 3>, 8> kBars{{{191, 191, 191},
                                                                          {191, 191, 0},
                                                                          {0, 191, 191},
                                                                          {0, 191, 0},
                                                                          {191, 0, 191},
                                                                          {191, 0, 0},
                                                                          {0, 0, 191},
                                                                          {0, 0, 0}}};
                const auto& c = kBars[static_cast<std::size_t>(x * 8 / (span + 1))];
                return pack(c[0], c[1], c[2]);
            }
            case 2:
                return hueSweep(x, y);
            default:
                return x < width / 2 ? noisyGrey(noise) : stripes(x);
        }
    }

    // Hue along x, saturation falling towards the bottom of the band.
    std::uint32_t hueSweep(int x, int y) const {
        const double hue = 6.0 * x / std::max(width, 1);
        const int bandTop = height / 2;
        const int bandHeight = std::max(height / 4, 1);
        const double sat =
            std::clamp(1.0 - static_cast<double>(y - bandTop) / bandHeight, 0.0, 1.0);
        const int sector = std::min(static_cast<int>(hue), 5);
        const double f = hue - sector;
        const double p = 1.0 - sat;
        const double q = 1.0 - sat * f;
        const double t = 1.0 - sat * (1.0 - f);
        static constexpr std::array<std::array<int, 3>, 6> kOrder{
            {{0, 3, 1}, {2, 0, 1}, {1, 0, 3}, {1, 2, 0}, {3, 1, 0}, {0, 1, 2}}};
        const std::array<double, 4> v{1.0, p, q, t};
        const auto& o = kOrder[static_cast<std::size_t>(sector)];
        const auto level = [&](int i) {
            return static_cast<int>(230.0 *
                                    v[static_cast<std::size_t>(o[static_cast<std::size_t>(i)])]);
        };
        return pack(level(0), level(1), level(2));
    }

    static std::uint32_t noisyGrey(std::uint32_t& noise) {
        const auto channel = [&noise] { return 88 + static_cast<int>(nextNoise(noise) % 81); };
        const int r = channel();
        const int g = channel();
        const int b = channel();
        return pack(r, g, b);
    }

    // Black and white stripes whose width falls as width / (2 dx) with the distance dx from the
    // band's left end, down to one pixel at the right edge: a resolution pattern whose contrast
    // falls along a horizontal line.
    std::uint32_t stripes(int x) const {
        const long long dx = x - width / 2;
        const long long stripe = dx * dx / std::max(width, 1);
        const int v = stripe % 2 == 0 ? 230 : 20;
        return pack(v, v, v);
    }
};

}  // namespace hueloupe::test
