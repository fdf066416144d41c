// Conversion, composition and pointer mapping of screen-cast stream frames.
#include "platform/stream_frame.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace hueloupe {
namespace {

// Byte offsets of red, green and blue inside a pixel of the format.
struct ByteOrder {
    int red;
    int green;
    int blue;
};

// Formats with alpha share the offsets of their "x" twins, because alpha is not used.
ByteOrder byteOrderOf(StreamPixelFormat format) {
    switch (format) {
        case StreamPixelFormat::BGRx:
        case StreamPixelFormat::BGRA:
            return {2, 1, 0};
        case StreamPixelFormat::RGBx:
        case StreamPixelFormat::RGBA:
            return {0, 1, 2};
        case StreamPixelFormat::xRGB:
        case StreamPixelFormat::ARGB:
            return {1, 2, 3};
        case StreamPixelFormat::xBGR:
        case StreamPixelFormat::ABGR:
            return {3, 2, 1};
    }
    return {2, 1, 0};
}

}  // namespace

// One row as 32-bit words: on a little-endian machine each layout is a shift or a byte swap
// of the loaded word, which the compiler turns into vector code.
template <typename Convert>
void convertRow(const std::uint8_t* in, int width, std::uint32_t* out, Convert convert) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t word;
        // Copying the four bytes avoids an aligned read, which a source row need not allow.
        std::memcpy(&word, in + static_cast<std::ptrdiff_t>(x) * 4, 4);
        out[x] = convert(word);
    }
}

void convertStreamPixels(StreamPixelFormat format, const std::uint8_t* source, int sourceStride,
                         int width, int height, std::uint32_t* destination, int destinationStride) {
    const ByteOrder order = byteOrderOf(format);
    // The word tricks below depend on the first byte in memory being the lowest of the word. Other
    // machines take the byte loop at the end, which builds the word by value.
    constexpr bool little = std::endian::native == std::endian::little;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = source + static_cast<std::ptrdiff_t>(y) * sourceStride;
        std::uint32_t* out = destination + static_cast<std::ptrdiff_t>(y) * destinationStride;
        if (little && order.blue == 0 && order.green == 1 && order.red == 2) {
            // B, G, R, x in memory is the capture buffer's own layout.
            std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
        } else if (little && order.red == 0 && order.green == 1 && order.blue == 2) {
            convertRow(in, width, out, [](std::uint32_t w) {
                // Red 11, green 22, blue 33 and unused 44 (hex) load as 0x44332211; swapping the
                // outer colour bytes gives 0x00112233.
                return ((w & 0xFFu) << 16) | (w & 0xFF00u) | ((w >> 16) & 0xFFu);
            });
        } else if (little && order.red == 1 && order.green == 2 && order.blue == 3) {
            // Bytes 44 11 22 33 load as 0x33221144 and swap to 0x44112233, leaving the unused byte
            // on top.
            convertRow(in, width, out, [](std::uint32_t w) { return __builtin_bswap32(w); });
        } else if (little && order.blue == 1 && order.green == 2 && order.red == 3) {
            // Bytes 44 33 22 11 load as 0x11223344, and the shift drops the unused low byte.
            convertRow(in, width, out, [](std::uint32_t w) { return w >> 8; });
        } else {
            for (int x = 0; x < width; ++x, in += 4) {
                out[x] = (static_cast<std::uint32_t>(in[order.red]) << 16) |
                         (static_cast<std::uint32_t>(in[order.green]) << 8) | in[order.blue];
            }
        }
    }
}

void CursorTrack::update(bool present, std::uint32_t id, int x, int y, std::uint64_t sequence) {
    // The sequence stays as well, so a buffer without news cannot make an old position look
    // recent.
    if (!present || id == 0) {
        return;
    }
    known_ = true;
    x_ = x;
    y_ = y;
    sequence_ = sequence;
}

bool ComposedPicture::setLayout(const std::vector<StreamPlacement>& placements) {
    const bool same = placements.size() == placements_.size() &&
                      std::equal(placements.begin(), placements.end(), placements_.begin(),
                                 [](const StreamPlacement& a, const StreamPlacement& b) {
                                     return a.x == b.x && a.y == b.y && a.width == b.width &&
                                            a.height == b.height;
                                 });
    // Without pixels an unchanged layout is worked through again, so a layout with no usable area
    // returns true on every call.
    if (same && !pixels_.empty()) {
        return false;
    }
    // Empty placements are stored too, since a stream's number is its index in this list.
    placements_ = placements;
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    for (const StreamPlacement& p : placements_) {
        if (p.width <= 0 || p.height <= 0) {
            continue;
        }
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + p.width);
        bottom = std::max(bottom, p.y + p.height);
    }
    // Only when no placement had an area do the starting extremes remain, with left above right.
    if (left > right) {
        originX_ = originY_ = width_ = height_ = 0;
        pixels_.clear();
        return true;
    }
    // A 1920x1080 monitor at (-1920, 0) beside a 2560x1440 one at (0, 0) gives origin (-1920, 0)
    // and a picture of 4480x1440.
    originX_ = left;
    originY_ = top;
    width_ = right - left;
    height_ = bottom - top;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
    return true;
}

ScreenImage ComposedPicture::image() const {
    if (pixels_.empty()) {
        return {};
    }
    // The pointer leads into this object's own pixels: later place and clear calls show through
    // it, and a new layout can invalidate it.
    return ScreenImage{pixels_.data(), width_, height_, width_};
}

void ComposedPicture::place(std::size_t stream, const std::uint32_t* words, int stride, int width,
                            int height) {
    if (stream >= placements_.size() || pixels_.empty()) {
        return;
    }
    const StreamPlacement& p = placements_[stream];
    // A frame smaller than its placement updates only its top-left part; the rest keeps its
    // earlier pixels.
    const int columns = std::min(width, p.width);
    const int rows = std::min(height, p.height);
    if (columns <= 0 || rows <= 0) {
        return;
    }
    // The origin is the smallest corner of all placements with an area, so these offsets are never
    // negative and the clipped rows stay inside the picture.
    const int left = p.x - originX_;
    const int top = p.y - originY_;
    for (int y = 0; y < rows; ++y) {
        std::memcpy(&pixels_[static_cast<std::size_t>(top + y) * width_ + left],
                    words + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(columns) * 4);
    }
}

void ComposedPicture::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0u);
}

std::optional<std::pair<int, int>> ComposedPicture::mapFromStream(std::size_t stream, int x,
                                                                  int y) const {
    if (stream >= placements_.size()) {
        return std::nullopt;
    }
    const StreamPlacement& p = placements_[stream];
    // The limit is the placement's size, not that of the last frame, so any accepted position lies
    // inside the picture.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) {
        return std::nullopt;
    }
    // With the origin at (-1920, 0), position (10, 20) on a stream placed at (0, 0) becomes (1930,
    // 20).
    return std::pair{p.x - originX_ + x, p.y - originY_ + y};
}

std::optional<std::pair<int, int>> ComposedPicture::pointer(
    const std::vector<CursorTrack>& cursors) const {
    std::optional<std::pair<int, int>> best;
    std::uint64_t newest = 0;
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        const CursorTrack& c = cursors[i];
        // Each track's index must match its stream's placement. On equal sequences the later
        // stream wins.
        if (!c.known() || (best && c.sequence() < newest)) {
            continue;
        }
        // A report outside its frame leaves newest alone, so an older one that does map can still
        // be chosen.
        if (const auto mapped = mapFromStream(i, c.x(), c.y())) {
            best = mapped;
            newest = c.sequence();
        }
    }
    return best;
}

}  // namespace hueloupe
