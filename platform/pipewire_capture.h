// Frames and pointer positions of screen-cast streams, received from PipeWire on its own thread.
//
// The PipeWire thread converts every complete frame of a stream into that stream's back
// buffer and swaps it with the ready buffer under a short lock; the sampling pass then takes
// the newest ready frame of each stream without waiting for the next one. A compositor sends a
// frame only when the screen changed, so the last frame stays valid until a new one arrives.
// PipeWire headers appear only in the .cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/stream_frame.h"

namespace hueloupe {

// A monitor's stream as the portal announced it: its PipeWire node and where it sits.
struct CastStream {
    std::uint32_t node = 0;
    StreamPlacement placement;  // position on the desktop; size until frames tell the real one
};

class PipeWireCapture {
public:
    // Connects to the PipeWire remote the portal opened (takes ownership of fd) and starts a
    // stream per monitor. Returns null with a one-line reason when PipeWire cannot be reached.
    static std::unique_ptr<PipeWireCapture> start(int fd, const std::vector<CastStream>& streams,
                                                  std::string& error);
    ~PipeWireCapture();
    PipeWireCapture(const PipeWireCapture&) = delete;
    PipeWireCapture& operator=(const PipeWireCapture&) = delete;

    // Takes the newest complete frame of every stream that sent one since the last call into
    // the picture (laid out by the streams' real frame sizes). True when any frame arrived.
    bool collect(ComposedPicture& picture);
    // Whether collect() would take a frame now (a frame arrived since the last collect).
    bool frameWaiting() const;
    // The newest cursor report of every stream, in stream order.
    std::vector<CursorTrack> cursors() const;
    // The streams stopped (the user ended the share, or PipeWire went away); why, for the user.
    bool ended() const;
    std::string endReason() const;

    struct State;

private:
    explicit PipeWireCapture(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace hueloupe
