// Frames of screen-cast streams turned into the one picture the sampling pass reads.
//
// A desktop shared through a screen-cast portal arrives as one stream per monitor, each in one
// of the 32-bit layouts the compositor offers and each with its own position on the desktop.
// These pure pieces convert a stream's pixels into the capture buffer's 0xXXRRGGBB words,
// place every monitor at its position in one picture at native pixels, and map the pointer
// position reported with a stream into that picture. No PipeWire or D-Bus here, so all of it
// is testable on small synthetic frames.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/screen_image.h"

namespace hueloupe {

// Byte order of a pixel in memory, as screen-cast streams name it ("x" is an unused byte).
enum class StreamPixelFormat { BGRx, BGRA, RGBx, RGBA, xRGB, xBGR, ARGB, ABGR };

// Converts width x height pixels; source rows are sourceStride bytes apart, destination rows
// destinationStride words apart. The unused byte of a destination word is not defined.
void convertStreamPixels(StreamPixelFormat format, const std::uint8_t* source, int sourceStride,
                         int width, int height, std::uint32_t* destination, int destinationStride);

// Where a monitor's stream sits on the desktop (top-left corner) and its size in pixels.
struct StreamPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The newest pointer position one stream reported, relative to its own frame.
class CursorTrack {
public:
    // One buffer's cursor metadata: present is false when the buffer carries none. A cursor id
    // of 0 means "no new cursor data": the last known position stays.
    void update(bool present, std::uint32_t id, int x, int y, std::uint64_t sequence);
    bool known() const { return known_; }
    int x() const { return x_; }
    int y() const { return y_; }
    // Increases with every accepted update, across streams, so the newest report wins.
    std::uint64_t sequence() const { return sequence_; }

private:
    bool known_ = false;
    int x_ = 0;
    int y_ = 0;
    std::uint64_t sequence_ = 0;
};

// The composed picture of every stream. Its origin is the top-left corner of the bounding box
// of all placements; areas no monitor covers stay black.
class ComposedPicture {
public:
    // Lays the streams out; the picture is (re)allocated and cleared to black only when its
    // size or any placement changed. Returns true when it was cleared.
    bool setLayout(const std::vector<StreamPlacement>& placements);
    const std::vector<StreamPlacement>& layout() const { return placements_; }

    int width() const { return width_; }
    int height() const { return height_; }
    ScreenImage image() const;

    // Copies a converted frame of stream `stream` (rows `stride` words apart) into its place;
    // a frame larger than its placement is clipped to it.
    void place(std::size_t stream, const std::uint32_t* words, int stride, int width, int height);
    // Blacks out the whole picture (a stream ended: nothing stale remains to be measured).
    void clear();

    // Maps a position relative to stream `stream` into the picture; nothing when the stream is
    // unknown or the position falls outside its frame.
    std::optional<std::pair<int, int>> mapFromStream(std::size_t stream, int x, int y) const;
    // The pointer: the newest known cursor report of any stream that lies inside its frame.
    std::optional<std::pair<int, int>> pointer(const std::vector<CursorTrack>& cursors) const;

private:
    std::vector<StreamPlacement> placements_;
    int originX_ = 0;
    int originY_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace hueloupe
