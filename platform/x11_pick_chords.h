// The pick chords on X11: Ctrl+Alt+Q and Ctrl+Alt+W grabbed on the root window in every Caps
// Lock and Num Lock state, so the server gives their presses to this connection alone and the
// application in front never sees them.
#pragma once

#include <vector>

#include "platform/x11_connection.h"

namespace hueloupe::x11 {

// Grabs both chords (again after the keyboard mapping changed, releasing the old grabs).
// Returns the keys whose chord another client holds already: those are left ungrabbed.
std::vector<PolledKey> grabPickChords(Connection& c);

}  // namespace hueloupe::x11
