// The shared measuring state: every value the sampling pass, the views and the handlers share,
// grouped into small structs and owned by one Loupe object for the whole run (no globals).
// Names are the domain vocabulary so a reader can find each one by searching.
#pragma once

#include <array>
#include <cstdint>

#include "core/colour/color_space.h"
#include "core/model/converted_colours.h"
#include "core/model/converted_patches.h"
#include "core/model/measurement.h"
#include "core/model/point_limits.h"
#include "core/model/screen_image.h"
#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

using PointArray = std::array<std::int32_t, kMaxPointIndex + 1>;
using PatchArray = std::array<double, kMaxPointIndex + 1>;

// The picture of the current pass.
struct CaptureState {
    // Valid only during a pass (from the capture to the release step).
    ScreenImage screenPicture;
};

// Pointer position and the values of the sample being processed.
struct SampleValues {
    std::int32_t pointerX = 0;
    std::int32_t pointerY = 0;
    std::uint32_t pixelColour = 0;
    std::int32_t red = 0, green = 0, blue = 0;
    std::int32_t luma = 0;
    double chromaCb = 0;
    double chromaCr = 0;
    double saturation = 0;
    double hue = 0;
    std::int32_t cursorRed = 0, cursorGreen = 0, cursorBlue = 0;
};

// Measuring points and the selection.
struct Points {
    PointArray x{};
    PointArray y{};
    std::int32_t count = 0;
    std::int32_t selected = 0;
    std::int32_t lineStart = 1;
    std::int32_t lineEnd = 2;
    bool pickKeyReleased = true;
};

// The live pointer as the points hold it: only strictly inside the captured screen counts
// (column 0 and row 0 are outside), otherwise the position is (-100, -100). The pass takes it
// at every capture; a pick key takes it again at the moment it goes down.
inline void takePointerSample(SampleValues& sample, Points& points, int x, int y, int screenWidth,
                              int screenHeight) {
    const bool inside = x > 0 && x < screenWidth && y > 0 && y < screenHeight;
    sample.pointerX = inside ? x : -100;
    sample.pointerY = inside ? y : -100;
    points.x[0] = sample.pointerX;
    points.y[0] = sample.pointerY;
}

// The panel under the readouts: the magnifier with the coordinates, or (in line mode only) the
// noise readouts.
enum class LowerPanel { Magnifier, Noise };

// View modes and window values.
struct ViewModes {
    ColourModel colourModel = ColourModel::Ych;
    LowerPanel lowerPanel = LowerPanel::Magnifier;
};

// The fixed set of colour records.
struct ColourRecords {
    ColourReading sampleRecord;     // working record of every patch and line sample
    ColourReading neighbourRecord;  // diagonal neighbour of each patch sample
    // The signal values of the patches' colours: some 23,000 with 51 points at zoom 1.
    ConvertedColours patchColours{16};
    // Each patch's converted pixels of the last pass.
    ConvertedPatches patchPixels;
};

// Trace colours, all alpha 200.
struct TraceColours {
    BgraPixel redTrace = BGRA(255, 0, 0, 200);
    BgraPixel greenTrace = BGRA(0, 255, 0, 200);
    BgraPixel blueTrace = BGRA(80, 80, 255, 200);
    BgraPixel lumaTrace = BGRA(255, 255, 255, 200);
    BgraPixel skinTrace = BGRA(255, 128, 0, 200);
    BgraPixel hueTrace = BGRA(255, 0, 255, 200);
    BgraPixel saturationTrace = BGRA(255, 255, 0, 200);
    BgraPixel cbTrace = BGRA(0, 255, 255, 200);
    BgraPixel crTrace = BGRA(255, 128, 255, 200);
};

struct MeasuringState {
    CaptureState capture;
    SampleValues sample;
    Points points;
    // The last pass's measurement, kept for its previous means and for the handlers.
    Measurement measurement;
    ViewModes views;
    ColourRecords colours;
    TraceColours trace;
};

}  // namespace hueloupe
