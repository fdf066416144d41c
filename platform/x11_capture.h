// The picture of the X11 screen source: the root window (every monitor) captured at its native
// size, whole or in parts, into buffers allocated once per screen size.
//
// Capture uses MIT-SHM: one shared segment, created for the current screen size and reused
// for every capture, into which the server copies the root window (close to the cost of one
// memcpy of the screen, see bench/capture_bench.cpp). Where shared memory is missing or refused (a
// remote display), or when it is switched off, XGetImage copies the picture over the connection
// instead.
//
// A capture of a region copies only its rectangles: all asked for at once (one round trip),
// each into its own stretch of the shared segment, then into a screen-sized buffer at its place,
// so the pass reads the picture as it would a full capture. Where DAMAGE reports every change, that
// buffer keeps every earlier capture, and a grid of tiles records which parts of it still show what
// the screen shows.
#pragma once

#include <cstdint>
#include <vector>

#include "core/sampling/fresh_tiles.h"
#include "platform/x11_connection.h"

namespace hueloupe::x11 {

// The root window's size from the server (false when it cannot be read).
bool rootSize(Connection& c, int& width, int& height);

class Capture {
public:
    // The size the root announced (ConfigureNotify); the buffers follow at followSize().
    void announceSize(int width, int height) {
        pendingWidth_ = width;
        pendingHeight_ = height;
    }
    bool sizePending() const { return pendingWidth_ != width_ || pendingHeight_ != height_; }
    void followSize(Connection& c) {
        if (sizePending()) {
            allocate(c, pendingWidth_, pendingHeight_);
        }
    }
    // Buffers for a new screen size; the last picture is gone with them.
    void allocate(Connection& c, int width, int height);

    // The whole root window; when the screen shrank before its notification arrived, the new
    // size is read and the capture tried again at once.
    bool captureWhole(Connection& c);
    // The rectangles of the region (clipped to the screen), each into the buffer at its place;
    // past half the screen, or when a part fails, the whole root window.
    bool captureRegion(Connection& c, const ScreenRegion& region);

    // The rectangles of the region into the buffer, leaving the rest of the last picture as it
    // is: only where that picture is the buffer (false where it is not: after a whole capture
    // read in place, or at a new size).
    bool captureKeepingTheRest(Connection& c, const ScreenRegion& region);

    // Whether the buffer holds every earlier capture at the current size (see keepsCaptures)
    // and every tile the region touches is current: then the region needs no capture.
    bool keptCapturesHold(const Connection& c, const ScreenRegion& region) const;
    // The picture is the buffer as it is.
    void showBuffer() { frame_ = ScreenImage{buffer_.data(), width_, height_, width_}; }
    bool showsBuffer() const {
        return frame_.valid() && frame_.pixels == buffer_.data() &&
               buffer_.size() ==
                   static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }

    // The screen changed under r (DAMAGE), or nothing is known any more.
    void forget(const ScreenRect& r) { freshTiles_.forget(r); }
    void forgetAll() { freshTiles_.forgetAll(); }
    // The connection is gone: no picture; the last known size stays.
    void drop() {
        frame_ = {};
        freshTiles_.forgetAll();
    }

    ScreenImage image() const { return frame_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool captureOnce(Connection& c);
    bool createShared(Connection& c);
    bool captureShared(Connection& c);
    bool captureCopy(Connection& c);
    bool convertIntoBuffer(const Connection& c, const XImage& image);
    bool captureParts(Connection& c, const ScreenRegion& parts);
    bool captureSharedParts(Connection& c, const ScreenRegion& parts);
    bool captureCopiedParts(Connection& c, const ScreenRegion& parts);
    void placePart(const Connection& c, const unsigned char* from, int bytesPerLine,
                   const ScreenRect& r);
    void ensureBuffer();

    std::vector<std::uint32_t> buffer_;  // the picture when it cannot be read in place
    ScreenImage frame_;
    int width_ = 0;
    int height_ = 0;
    // The size the root announced last; the buffers follow at the next capture.
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;
    FreshTiles freshTiles_;  // where buffer_ still holds what the screen shows

    // A rectangle asked for in a batch of shared-memory requests, and where its reply lies.
    struct PendingPart {
        ScreenRect rect;
        std::size_t offset = 0;  // into the shared segment
        std::size_t lineBytes = 0;
        unsigned int sequence = 0;  // of the request, to take its reply
    };
    // Kept between captures, so a capture of parts allocates nothing.
    ScreenRegion wanted_;
    std::vector<PendingPart> pending_;
};

}  // namespace hueloupe::x11
