// Display profiles on X11, as the ICC Profiles in X convention publishes them: the profile
// bytes in the root window's _ICC_PROFILE (the first monitor) and _ICC_PROFILE_1,
// _ICC_PROFILE_2, ... (the further monitors, in the server's RandR monitor order).
#pragma once

#include <vector>

#include "platform/x11_connection.h"

namespace hueloupe::x11 {

// Selects RandR's monitor changes on the root window (RandR 1.5) and interns the profile atoms.
void watchMonitors(Connection& c);
// Whether the property is one of the profile atoms.
bool isProfileAtom(const Connection& c, Atom property);
// A RandR event (the monitors may have changed): Xlib's idea of the screen is brought up to date.
bool noteMonitorEvent(const Connection& c, XEvent& event);
// The monitors in the server's order (the whole screen when RandR lists none), each with the
// bytes of its profile property (empty when it is not set) and its names: the RandR monitor's
// and its outputs' ("DP-1"), by which colord's display devices are matched to it.
std::vector<PublishedProfile> readDisplayProfiles(Connection& c, int screenWidth, int screenHeight);

}  // namespace hueloupe::x11
