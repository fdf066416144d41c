// What changed on the X11 screen since the last capture, as the DAMAGE extension reports it:
// every change of the root window and its children as rectangles (raw rectangles: the server
// keeps no region for us and needs no request to reset one). They are gathered from the event
// queue without a round trip, so the tick can tell whether anything the pass reads changed
// before asking for a single pixel.
#pragma once

#include <optional>

#include "core/sampling/screen_rect.h"
#include "platform/x11_connection.h"

namespace hueloupe::x11 {

// Asks for DAMAGE's raw rectangles of the root window (none when the server lacks the
// extension: then every tick counts as a change).
void watchDamage(Connection& c);
// The changed rectangle an event reports, when it is DAMAGE's.
std::optional<ScreenRect> damagedRect(const Connection& c, const XEvent& event);

class DamagedRegion {
public:
    // A busy screen sends many rectangles between two ticks; past a few dozen they are kept as
    // the one rectangle around them.
    void note(const ScreenRect& r);
    bool touches(const ScreenRegion& region) const { return intersectsAny(damaged_, region); }
    void clear() { damaged_.clear(); }

private:
    ScreenRegion damaged_;  // changed since the last capture
};

}  // namespace hueloupe::x11
