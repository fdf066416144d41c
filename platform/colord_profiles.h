// Display profiles from colord (org.freedesktop.ColorManager on the system bus): its display
// devices, each one's default profile file, and the monitor each device shows on. They stand
// in where the desktop publishes no _ICC_PROFILE property for a monitor, X11 and Wayland alike
// (in a Wayland session the monitors are XWayland's, named after the compositor's outputs).
//
// colord is asked without blocking: its answer, whenever it comes, changes the revision, and
// the next pass reads through it. No colord on the bus costs one failed call and says nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/display_values.h"
#include "platform/screen_source.h"

namespace hueloupe {

// A display device as colord describes it.
struct ColordDisplay {
    std::string device;       // colord's object path, for messages
    std::string outputName;   // its XRANDR_name metadata: the output it shows on ("DP-1")
    std::string profileFile;  // its default profile's file; empty: it has no profile

    friend bool operator==(const ColordDisplay&, const ColordDisplay&) = default;
};

// The display each monitor shows (an index into displays, -1 for none): the one whose output
// name is one of the monitor's names; when no name matches at all, the only display for the
// only monitor.
std::vector<int> matchColordDisplays(const std::vector<PublishedProfile>& monitors,
                                     const std::vector<ColordDisplay>& displays);

// Every monitor without published bytes takes its display's profile file (read as
// DisplayProfile::readFile reads, a file that cannot be read is the monitor's problem).
void addColordProfiles(std::vector<PublishedProfile>& monitors,
                       const std::vector<ColordDisplay>& displays);

// colord's display devices, kept up to date from its change signals.
class ColordDisplays {
public:
    ColordDisplays();
    ~ColordDisplays();
    ColordDisplays(const ColordDisplays&) = delete;
    ColordDisplays& operator=(const ColordDisplays&) = delete;

    // Changes whenever an answer of colord changed the displays. The first call asks colord
    // (once a Qt application exists; before that it stays 0).
    std::uint64_t revision();
    // The displays of the last complete answer (none before one came, or without colord).
    std::vector<ColordDisplay> displays() const;

private:
    class Client;
    std::unique_ptr<Client> client_;
};

// The source with colord's profiles for the monitors it publishes none for.
std::unique_ptr<ScreenSource> withColordProfiles(std::unique_ptr<ScreenSource> source);

}  // namespace hueloupe
