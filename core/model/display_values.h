// Which colour the models read: the signal (the pixel's R, G, B taken as sRGB / Rec. 709, the
// video engineer's reading) or the colour each monitor shows, through its display profile.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"
#include "core/colour/display_profile.h"
#include "core/colour/model_channels.h"

namespace hueloupe {

enum class ValueSource { Signal, Display };

// One monitor of the screen, in capture pixels, and the profile it shows its pixels through.
struct MonitorProfile {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Null: no usable profile; the monitor counts as sRGB and reads the signal's numbers.
    std::shared_ptr<const DisplayProfile> profile;
    std::string description;        // the profile's description tag and origin, or why sRGB is used
    std::vector<std::uint8_t> icc;  // the bytes it was read from (the same bytes: the same profile)
    // As published, to tell a change from the same profile published again.
    std::string origin;
    std::string file;
    std::string problem;
};

// A monitor's profile as the desktop publishes it (an X root window property, colord's file,
// a file named on the command line).
struct PublishedProfile {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> icc;  // empty: none published
    // Where the bytes come from, for messages ("_ICC_PROFILE_1", "colord", a file name).
    std::string origin;
    // The names the desktop gives the monitor (its RandR monitor and outputs, "DP-1"), by which
    // colord's display devices are matched to it.
    std::vector<std::string> names;
    std::string file;     // the file the bytes were read from, when not named by the origin
    std::string problem;  // why no bytes could be had (a file that cannot be read); empty: none
};

struct DisplayValues {
    ValueSource source = ValueSource::Signal;
    std::vector<MonitorProfile> monitors;
    // Bumped whenever the monitors or their profiles change: what was converted through the
    // profiles before is then forgotten.
    std::uint64_t revision = 0;

    bool shown() const { return source == ValueSource::Display; }

    // The profile the pixel at (x, y) is read through: none in signal mode, on a monitor
    // without a profile, or off every monitor.
    const DisplayProfile* profileAt(int x, int y) const {
        if (!shown()) {
            return nullptr;
        }
        for (const MonitorProfile& m : monitors) {
            if (x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height) {
                return m.profile.get();
            }
        }
        return nullptr;
    }
};

// Takes the monitors and their profiles as published now. A profile already read from the same
// bytes is kept (with what it learned); bytes that are no usable RGB display profile leave that
// monitor on sRGB. Returns whether anything changed.
bool adoptProfiles(DisplayValues& values, const std::vector<PublishedProfile>& published);
// What to tell the user: each monitor's profile, and why any is not used.
std::string profileSummary(const DisplayValues& values);

// Converts the record's R, G, B in the model: as the signal, or, given a profile, as the colour
// that profile's monitor shows.
inline void convertPixel(ColourReading& cs, ColourModel model, const DisplayProfile* profile) {
    if (profile == nullptr) {
        convertRgb(cs, model);
        return;
    }
    if (cs.red < 0 || cs.green < 0 || cs.blue < 0) {
        // Black as the signal conversions take negative inputs.
        cs.red = std::max(cs.red, 0);
        cs.green = std::max(cs.green, 0);
        cs.blue = std::max(cs.blue, 0);
    }
    if (model == ColourModel::Ych) {
        cs.shownLinearSrgbToYch(profile->shownLinearSrgb(cs.red, cs.green, cs.blue));
        return;
    }
    const Xyz shown = profile->shown(cs.red, cs.green, cs.blue);
    cs.shownColourToModel(shown.x, shown.y, shown.z, model);
}

// The channels of an 8-bit colour in the model, as the signal or, given a profile, as the colour
// that profile's monitor shows: the values convertPixel leaves in a record, bit for bit.
inline ModelChannels channelsOf(Rgb8 colour, ColourModel model, const DisplayProfile* profile) {
    if (profile == nullptr) {
        return channelsOf(colour, model);
    }
    const int r = std::max(colour.r, 0);
    const int g = std::max(colour.g, 0);
    const int b = std::max(colour.b, 0);
    if (model == ColourModel::Ych) {
        const LinearRgb linear = profile->shownLinearSrgb(r, g, b);
        return ychChannelsOf(ycbcrOfLevels(srgbLevelOfLinear(linear.red),
                                           srgbLevelOfLinear(linear.green),
                                           srgbLevelOfLinear(linear.blue)));
    }
    return cieChannelsOf(labOfXyz(profile->shown(r, g, b)), model);
}

}  // namespace hueloupe
