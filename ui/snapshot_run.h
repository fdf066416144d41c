// A run without windows on the screen: the tool starts, optionally switches to multi-patch
// mode, picks the given points, runs a number of passes and writes a picture of the main
// window and of the vectorscope. Used to make screenshots of each mode from a still image.
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "core/shell/start_options.h"

namespace hueloupe {

struct Loupe;
class ScreenSource;

struct SnapshotRequest {
    QString directory;          // receives main.png and scope.png
    int passes = 3;             // sampling passes after the picks
    bool multiPatch = false;    // stay in multi-patch mode (otherwise line mode)
    bool noisePanel = false;    // line mode: the noise panel in place of the magnifier
    std::vector<QPoint> picks;  // points picked in this order, as with the "q" key
    QString dumpStatePath;      // optional state file written at the end
    // --display-profile: the profile the picture is shown through (empty: none).
    std::vector<std::uint8_t> displayProfile;
    std::string displayProfileName;
    StartOptions start;  // what the run starts with besides the defaults
};

// Returns 0 on success; otherwise fills error and returns a non-zero exit code.
int runSnapshot(Loupe& L, ScreenSource& source, const SnapshotRequest& request, QString* error);

}  // namespace hueloupe
