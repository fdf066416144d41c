/*
 * Finds the monitors of the screen and pairs each, by its position in the server's list, with the
 * ICC bytes kept in a root window property. watchMonitors() has to run first on a connection: it
 * decides whether RandR is used and fills the atom table that the other functions read. After
 * that, isProfileAtom() and noteMonitorEvent() sort incoming events, and readDisplayProfiles()
 * asks the server afresh on each call, caching nothing.
 */
#include "platform/x11_display_profiles.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <string>

namespace hueloupe::x11 {

namespace {

constexpr int kMaxProfileMonitors = 16;

std::string atomName(std::size_t monitor) {
    return monitor == 0 ? "_ICC_PROFILE" : "_ICC_PROFILE_" + std::to_string(monitor);
}

struct MonitorArea {
    ScreenRect area;
    std::vector<std::string> names;  // the monitor's, then its outputs'
};

std::string atomText(Display* display, Atom atom) {
    std::string text;
    // Atom 0 is None; asking the server for its name would only raise an error.
    if (atom == 0) {
        return text;
    }
    if (char* name = XGetAtomName(display, atom); name != nullptr) {
        text = name;
        XFree(name);
    }
    return text;
}

std::vector<std::string> monitorNames(Display* display, XRRScreenResources* resources,
                                      const XRRMonitorInfo& monitor) {
    std::vector<std::string> names;
    if (std::string name = atomText(display, monitor.name); !name.empty()) {
        names.push_back(std::move(name));
    }
    // Without screen resources the outputs cannot be looked up, and the list ends with the
    // monitor's own name.
    for (int o = 0; resources != nullptr && o < monitor.noutput; ++o) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, monitor.outputs[o]);
        if (output != nullptr) {
            names.emplace_back(output->name, static_cast<std::size_t>(output->nameLen));
            XRRFreeOutputInfo(output);
        }
    }
    return names;
}

std::vector<MonitorArea> monitorAreas(Connection& c, int screenWidth, int screenHeight) {
    std::vector<MonitorArea> areas;
    if (c.randrMonitors) {
        Display* display = c.display.get();
        int count = 0;
        // True asks for active monitors only. The position in this list later picks the profile
        // atom, so the order must be kept.
        XRRMonitorInfo* info = XRRGetMonitors(display, c.root, True, &count);
        XRRScreenResources* resources =
            count > 0 ? XRRGetScreenResourcesCurrent(display, c.root) : nullptr;
        for (int i = 0; info != nullptr && i < count; ++i) {
            areas.push_back({{info[i].x, info[i].y, info[i].width, info[i].height},
                             monitorNames(display, resources, info[i])});
        }
        if (resources != nullptr) {
            XRRFreeScreenResources(resources);
        }
        if (info != nullptr) {
            XRRFreeMonitors(info);
        }
    }
    // The result is never empty: without RandR monitors, one nameless area covers the screen and
    // takes the first profile atom.
    if (areas.empty()) {
        areas.push_back({{0, 0, screenWidth, screenHeight}, {}});
    }
    return areas;
}

// A property of the root window as bytes (8-bit format); empty when it is not set.
std::vector<std::uint8_t> rootProperty(Connection& c, Atom property) {
    std::vector<std::uint8_t> bytes;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Up to 64 MiB: far more than any display profile.
    constexpr long kMaxLongs = 16L * 1024 * 1024;
    // A trapped protocol error only raises this count, so it is compared after the call.
    const unsigned long errorsBefore = c.trap.errors();
    const int status = XGetWindowProperty(c.display.get(), c.root, property, 0, kMaxLongs, False,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    // A property that is not set also returns Success, but with format 0, so the format test
    // leaves the result empty.
    if (status == Success && c.trap.errors() == errorsBefore && data != nullptr && format == 8) {
        bytes.assign(data, data + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return bytes;
}

}  // namespace

void watchMonitors(Connection& c) {
    Display* display = c.display.get();
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Monitor objects arrived with RandR 1.5: 1.4 fails this test, 1.5 and 2.0 pass.
    if (XRRQueryExtension(display, &c.randrEventBase, &errorBase) &&
        XRRQueryVersion(display, &major, &minor) != 0 &&
        (major > 1 || (major == 1 && minor >= 5))) {
        c.randrMonitors = true;
        XRRSelectInput(
            display, c.root,
            RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kMaxProfileMonitors; ++i) {
        names.push_back(atomName(i));
    }
    // These point into the strings themselves, so names must not grow or move until the atoms are
    // interned.
    std::vector<char*> pointers;
    pointers.reserve(names.size());
    for (std::string& n : names) {
        pointers.push_back(n.data());
    }
    c.profileAtoms.assign(names.size(), 0);
    // False creates atoms that do not exist yet, so a profile published later already has an atom
    // to match.
    XInternAtoms(display, pointers.data(), static_cast<int>(pointers.size()), False,
                 c.profileAtoms.data());
}

bool isProfileAtom(const Connection& c, Atom property) {
    return std::find(c.profileAtoms.begin(), c.profileAtoms.end(), property) !=
           c.profileAtoms.end();
}

bool noteMonitorEvent(const Connection& c, XEvent& event) {
    // Crtc and output changes both arrive as RRNotify.
    if (!c.randrMonitors || (event.type != c.randrEventBase + RRScreenChangeNotify &&
                             event.type != c.randrEventBase + RRNotify)) {
        return false;
    }
    XRRUpdateConfiguration(&event);
    return true;
}

std::vector<PublishedProfile> readDisplayProfiles(Connection& c, int screenWidth,
                                                  int screenHeight) {
    std::vector<PublishedProfile> monitors;
    for (MonitorArea& monitor : monitorAreas(c, screenWidth, screenHeight)) {
        // Taken before the push, so it is this monitor's position: the third gets 2 and
        // _ICC_PROFILE_2. From the 17th on there is no atom, and origin and bytes stay empty.
        const std::size_t i = monitors.size();
        const ScreenRect& area = monitor.area;
        PublishedProfile p{area.x, area.y, area.width, area.height, {}, {}};
        p.names = std::move(monitor.names);
        if (i < c.profileAtoms.size()) {
            p.origin = atomName(i);
            p.icc = rootProperty(c, c.profileAtoms[i]);
        }
        monitors.push_back(std::move(p));
    }
    return monitors;
}

}  // namespace hueloupe::x11
