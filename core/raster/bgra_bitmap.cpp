// The drawing surface's operations. Each one reduces its arguments to clipped spans or clipped
// pixel walks first (in 64-bit coordinates), then blends through one PixelBlender, so blending,
// clipping and end-point rules live here once.
#include "core/raster/bgra_bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/raster/font_renderer.h"
#include "core/raster/line_raster.h"
#include "core/raster/pixel_blend.h"

namespace hueloupe {

namespace {

using raster::PixelBlender;

// Alpha of a pixel covered by the fraction num / den of the shape, rounded to nearest.
std::uint8_t coveredAlpha(std::uint8_t alpha, int num, int den) {
    return static_cast<std::uint8_t>((alpha * num * 2 + den) / (2 * den));
}

// A real pixel-grid bound clamped to [lo, hi] before it becomes an integer, so huge or
// non-finite values cannot overflow.
std::int64_t clampToGrid(double v, std::int64_t lo, std::int64_t hi) {
    if (!(v >= static_cast<double>(lo))) {
        return lo;
    }
    if (v >= static_cast<double>(hi)) {
        return hi;
    }
    return static_cast<std::int64_t>(v);
}

}  // namespace

BgraBitmap::BgraBitmap() = default;
BgraBitmap::BgraBitmap(int width, int height, BgraPixel fill) {
    recreate(width, height, fill);
}
BgraBitmap::BgraBitmap(const BgraBitmap& other) = default;
BgraBitmap& BgraBitmap::operator=(const BgraBitmap& other) = default;
BgraBitmap::BgraBitmap(BgraBitmap&&) noexcept = default;
BgraBitmap& BgraBitmap::operator=(BgraBitmap&&) noexcept = default;
BgraBitmap::~BgraBitmap() = default;

void BgraBitmap::recreate(int width, int height, BgraPixel fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    clearClip();
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    if (pixels_.size() != count) {
        pixels_.assign(count, fill);
        return;
    }
    Fill(fill);  // the same size: the memory is kept
}

void BgraBitmap::Assign(const BgraBitmap& source) {
    if (this == &source) {
        return;
    }
    width_ = source.width_;
    height_ = source.height_;
    clearClip();
    pixels_.assign(source.pixels_.begin(), source.pixels_.end());
}

void BgraBitmap::setClip(PixelRect r) {
    clip_ = {std::clamp(r.left, 0, width_), std::clamp(r.top, 0, height_),
             std::clamp(r.right, 0, width_), std::clamp(r.bottom, 0, height_)};
}

void BgraBitmap::Fill(BgraPixel c) {
    // One pixel, then copies of what is filled already, doubling each time: whole blocks of
    // memory at a time rather than one small struct after another.
    const std::size_t count = pixels_.size();
    if (count == 0) {
        return;
    }
    BgraPixel* p = pixels_.data();
    p[0] = c;
    for (std::size_t filled = 1; filled < count;) {
        const std::size_t n = std::min(filled, count - filled);
        std::memcpy(static_cast<void*>(p + filled), p, n * sizeof(BgraPixel));
        filled += n;
    }
}

void BgraBitmap::blendArea(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                           BgraPixel c, DrawMode mode) {
    x0 = std::max<std::int64_t>(x0, clip_.left);
    y0 = std::max<std::int64_t>(y0, clip_.top);
    x1 = std::min<std::int64_t>(x1, clip_.right);
    y1 = std::min<std::int64_t>(y1, clip_.bottom);
    if (x0 >= x1 || y0 >= y1 || c.alpha == 0) {
        return;
    }
    if (c.alpha == 255 && x1 - x0 <= 16) {
        // Opaque and narrow (a plot column, a level mark): filled in place.
        for (auto y = static_cast<int>(y0); y < y1; ++y) {
            raster::fillRow(scanline(y) + x0, x1 - x0, c);
        }
        return;
    }
    if (c.alpha == 255) {
        // Opaque: one row is filled, the others are copies of it.
        BgraPixel* first = scanline(static_cast<int>(y0)) + x0;
        raster::fillRow(first, x1 - x0, c);
        const auto bytes = static_cast<std::size_t>(x1 - x0) * sizeof(BgraPixel);
        for (auto y = static_cast<int>(y0) + 1; y < y1; ++y) {
            std::memcpy(scanline(y) + x0, first, bytes);
        }
        return;
    }
    const PixelBlender blender(c, mode, (x1 - x0) * (y1 - y0));
    for (auto y = static_cast<int>(y0); y < y1; ++y) {
        blender.blendRow(scanline(y) + x0, x1 - x0);
    }
}

void BgraBitmap::FillRect(int x, int y, int x2, int y2, BgraPixel c, DrawMode mode) {
    blendArea(std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2), c, mode);
}

void BgraBitmap::Rectangle(int x, int y, int x2, int y2, BgraPixel c, DrawMode mode) {
    const std::int64_t left = std::min(x, x2);
    const std::int64_t top = std::min(y, y2);
    const std::int64_t right = std::max(x, x2);   // exclusive
    const std::int64_t bottom = std::max(y, y2);  // exclusive
    if (right - left <= 2 || bottom - top <= 2) {
        // No inside: the outline is the whole area.
        blendArea(left, top, right, bottom, c, mode);
        return;
    }
    blendArea(left, top, right, top + 1, c, mode);
    blendArea(left, bottom - 1, right, bottom, c, mode);
    blendArea(left, top + 1, left + 1, bottom - 1, c, mode);
    blendArea(right - 1, top + 1, right, bottom - 1, c, mode);
}

void BgraBitmap::DrawLine(int x1, int y1, int x2, int y2, BgraPixel c, bool drawLastPixel) {
    if (c.alpha == 0) {
        return;
    }
    const raster::LineWalk walk = raster::clipLine(x1, y1, x2, y2, drawLastPixel, clip_.left,
                                                   clip_.top, clip_.right, clip_.bottom);
    if (walk.count <= 0) {
        return;
    }
    const PixelBlender blender(c, dmLinearBlend, walk.count);
    // The walk's steps as pointer strides: along x a step is one pixel, along y one row.
    const int x = walk.steep ? walk.minor : walk.major;
    const int y = walk.steep ? walk.major : walk.minor;
    const std::ptrdiff_t row = width_;
    const std::ptrdiff_t majorStride = walk.steep ? row : 1;
    const std::ptrdiff_t minorStride = walk.steep ? walk.minorStep : walk.minorStep * row;
    blender.blendWalk(scanline(y) + x, walk.count, majorStride, minorStride, walk.remainder,
                      walk.rise2, walk.run2);
}

void BgraBitmap::DrawHorizLine(int x, int y, int x2, BgraPixel c) {
    blendArea(std::min(x, x2), y, static_cast<std::int64_t>(std::max(x, x2)) + 1,
              static_cast<std::int64_t>(y) + 1, c, dmLinearBlend);
}

void BgraBitmap::DrawVertLine(int x, int y, int y2, BgraPixel c) {
    blendArea(x, std::min(y, y2), static_cast<std::int64_t>(x) + 1,
              static_cast<std::int64_t>(std::max(y, y2)) + 1, c, dmLinearBlend);
}

void BgraBitmap::EllipseAntialias(double cx, double cy, double rx, double ry, BgraPixel c,
                                  double w) {
    if (empty() || c.alpha == 0 || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) ||
        !std::isfinite(ry) || !std::isfinite(w) || !(w > 0.0)) {
        return;
    }
    // The pen covers the ring between the ellipses with radii r - w/2 and r + w/2; a pixel
    // (the unit square around its centre) is covered by the fraction of its kSub x kSub
    // sample points that lie in the ring.
    constexpr int kSub = 8;
    const double half = w / 2.0;
    const double a = std::fabs(rx) + half;
    const double b = std::fabs(ry) + half;
    const double ai = std::fabs(rx) - half;
    const double bi = std::fabs(ry) - half;
    const bool hole = ai > 0.0 && bi > 0.0;

    // Only pixels whose centre lies in the outer ellipse grown, and outside the inner one
    // shrunk, by more than half a pixel diagonal can hold a sample point in the ring:
    // scaling an ellipse by 1 +- d / (smaller radius) moves it at least d everywhere.
    constexpr double kReach = 0.7072;
    const double grow = 1.0 + kReach / std::min(a, b);
    const double outerA = a * grow;
    const double outerB = b * grow;
    const double shrink = hole ? 1.0 - kReach / std::min(ai, bi) : 0.0;
    const double innerA = ai * shrink;
    const double innerB = bi * shrink;
    const bool skipInner = hole && shrink > 0.0;

    std::array<double, kSub> offset{};
    for (int k = 0; k < kSub; ++k) {
        offset[k] = (k + 0.5) / kSub - 0.5;
    }
    // Pixel-grid bounds round outwards (ceil/floor here are geometry, not truncation).
    const std::int64_t rowFirst = clampToGrid(std::ceil(cy - outerB), clip_.top, clip_.bottom);
    const std::int64_t rowLast =
        clampToGrid(std::floor(cy + outerB), clip_.top - 1, clip_.bottom - 1);
    for (std::int64_t py = rowFirst; py <= rowLast; ++py) {
        const double dy = static_cast<double>(py) - cy;
        const double reach = outerA * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (outerB * outerB)));
        const double skip = skipInner && dy * dy < innerB * innerB
                                ? innerA * std::sqrt(1.0 - (dy * dy) / (innerB * innerB))
                                : -1.0;
        const std::int64_t left = clip_.left;
        const std::int64_t right = clip_.right;
        std::int64_t spans[2][2] = {{clampToGrid(std::ceil(cx - reach), left, right),
                                     clampToGrid(std::floor(cx - skip), left - 1, right - 1)},
                                    {clampToGrid(std::ceil(cx + skip), left, right),
                                     clampToGrid(std::floor(cx + reach), left - 1, right - 1)}};
        int spanCount = 2;
        if (skip < 0.0 || spans[0][1] >= spans[1][0]) {
            spans[0][1] = spans[1][1];
            spanCount = 1;
        }
        if (spans[0][0] > spans[0][1] && (spanCount == 1 || spans[1][0] > spans[1][1])) {
            continue;
        }
        // Per sample row: |dx| must lie in (inside, outside] to be in the ring.
        std::array<double, kSub> outside{};
        std::array<double, kSub> inside{};
        for (int k = 0; k < kSub; ++k) {
            const double sy = dy + offset[k];
            outside[k] = sy * sy <= b * b ? a * std::sqrt(1.0 - (sy * sy) / (b * b)) : -1.0;
            inside[k] =
                hole && sy * sy < bi * bi ? ai * std::sqrt(1.0 - (sy * sy) / (bi * bi)) : -1.0;
        }
        BgraPixel* row = scanline(static_cast<int>(py));
        for (int s = 0; s < spanCount; ++s) {
            for (std::int64_t px = spans[s][0]; px <= spans[s][1]; ++px) {
                const double dx = static_cast<double>(px) - cx;
                // Away from the centre column the samples of one sample row share a sign, so
                // its nearest and farthest sample decide it (the same comparisons, made once).
                const double m = std::fabs(dx);
                const bool oneSign = m > -offset[0];
                const double nearest = m + offset[0];
                const double farthest = m - offset[0];
                int hits = 0;
                for (int k = 0; k < kSub; ++k) {
                    if (oneSign && nearest > inside[k] && farthest <= outside[k]) {
                        hits += kSub;
                    } else if (oneSign && (farthest <= inside[k] || nearest > outside[k])) {
                        continue;
                    } else {
                        for (int j = 0; j < kSub; ++j) {
                            const double sx = std::fabs(dx + offset[j]);
                            hits += (sx <= outside[k] && sx > inside[k]) ? 1 : 0;
                        }
                    }
                }
                if (hits > 0) {
                    const BgraPixel pen{c.blue, c.green, c.red,
                                        coveredAlpha(c.alpha, hits, kSub * kSub)};
                    PixelBlender(pen, dmLinearBlend).blend(row[px]);
                }
            }
        }
    }
}

void BgraBitmap::setFontName(const std::string& name) {
    fontName_ = name;
}

void BgraBitmap::SetFontFullHeight(int pixels) {
    fontHeight_ = pixels;
}

void BgraBitmap::TextOut(int x, int y, const std::string& text, BgraPixel c) {
    if (empty() || c.alpha == 0 || text.empty()) {
        return;
    }
    FontRenderer::shared().layout(
        fontName_, fontHeight_, text,
        [&](const GlyphImage& glyph, std::int64_t gx, std::int64_t gy) {
            const std::int64_t left = x + gx;
            const std::int64_t top = y + gy;
            const std::int64_t colFirst = std::max<std::int64_t>(0, clip_.left - left);
            const std::int64_t colEnd = std::min<std::int64_t>(glyph.width, clip_.right - left);
            const std::int64_t rowFirst = std::max<std::int64_t>(0, clip_.top - top);
            const std::int64_t rowEnd = std::min<std::int64_t>(glyph.height, clip_.bottom - top);
            for (std::int64_t gyRow = rowFirst; gyRow < rowEnd; ++gyRow) {
                BgraPixel* row = scanline(static_cast<int>(top + gyRow));
                const std::uint8_t* coverage =
                    glyph.coverage.data() + static_cast<std::size_t>(gyRow) * glyph.width;
                for (std::int64_t col = colFirst; col < colEnd; ++col) {
                    if (coverage[col] == 0) {
                        continue;
                    }
                    const BgraPixel ink{c.blue, c.green, c.red,
                                        coveredAlpha(c.alpha, coverage[col], 255)};
                    PixelBlender(ink, dmLinearBlend).blend(row[left + col]);
                }
            }
        });
}

PixelRect BgraBitmap::textBounds(const std::string& fontName, int fontFullHeight, int x, int y,
                                 const std::string& text) {
    PixelRect r;
    if (text.empty()) {
        return r;
    }
    // The glyphs TextOut blends, each with ink somewhere in its coverage image.
    FontRenderer::shared().layout(
        fontName, fontFullHeight, text,
        [&](const GlyphImage& glyph, std::int64_t gx, std::int64_t gy) {
            if (glyph.width <= 0 || glyph.height <= 0) {
                return;
            }
            const auto limit = [](std::int64_t v) {
                return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
            };
            const PixelRect g{limit(x + gx), limit(y + gy), limit(x + gx + glyph.width),
                              limit(y + gy + glyph.height)};
            r = r.empty() ? g
                          : PixelRect{std::min(r.left, g.left), std::min(r.top, g.top),
                                      std::max(r.right, g.right), std::max(r.bottom, g.bottom)};
        });
    return r;
}

}  // namespace hueloupe
