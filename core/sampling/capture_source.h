// What a sampling tick asks of the screen: the pointer, whether the pixels it reads changed,
// and a capture of them. The platform's screen sources implement it; tests give a synthetic one.
#pragma once

#include "core/model/screen_image.h"
#include "core/sampling/screen_rect.h"

namespace hueloupe {

class CaptureSource {
public:
    virtual ~CaptureSource() = default;

    // Captures the whole screen into the buffer allocated once (reallocated only when the
    // screen changed size). Returns false when this capture failed; the next call retries.
    virtual bool capture() = 0;
    // Captures at least the pixels of `region` (screen rectangles, as the pass's footprint):
    // image() then holds the whole screen's size, but pixels outside the region may be stale.
    // Sources that cannot capture parts capture everything.
    virtual bool captureRegion(const ScreenRegion& region) {
        (void)region;
        return capture();
    }
    // Captures the pixels of `region` and leaves every other pixel of image() as the last
    // capture left it. Returns false when this source cannot keep the rest or the capture
    // failed: the caller then captures as usual.
    virtual bool captureRegionKeepingTheRest(const ScreenRegion& region) {
        (void)region;
        return false;
    }
    // Whether a pixel of `region` may differ from what the last capture saw, asked before
    // capturing; a source that cannot tell says yes. A source that can (X11 with the DAMAGE
    // extension) forgets changes outside the region once asked: the next pass that reads
    // elsewhere captures those pixels afresh. Until the next capture it keeps every change
    // inside a region it answered yes for, so a part of that region may be asked about next.
    virtual bool contentChanged(const ScreenRegion& region) {
        (void)region;
        return true;
    }
    // The last captured picture; valid until the next capture.
    virtual ScreenImage image() const = 0;
    // Screen size in pixels (the capture size).
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Pointer position in screen pixels. Returns false when it cannot be read.
    virtual bool pointer(int& x, int& y) = 0;
};

}  // namespace hueloupe
