// The shared measuring state: every value the sampling pass, the views and the handlers share,
// grouped into small structs and owned by one Loupe object for the whole run (no globals).
// Names are the domain vocabulary so a reader can find each one by searching.
#pragma once

#include <array>
#include <cstdint>

#include "core/colour/color_space.h"
#include "core/model/screen_image.h"
#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

constexpr int kMaxPointIndex = 100;   // arrays 0..100
constexpr int kMaxPoints = 51;        // placed points
constexpr int kMaxLineIndex = 10000;  // line-sample arrays 0..10000

using PointArray = std::array<std::int32_t, kMaxPointIndex + 1>;
using PatchArray = std::array<double, kMaxPointIndex + 1>;
using LineArray = std::array<std::int32_t, kMaxLineIndex + 1>;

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
    std::int32_t previousRed = 0, previousGreen = 0, previousBlue = 0;
    std::int32_t pointerRed = 0, pointerGreen = 0, pointerBlue = 0;
    std::int32_t cursorRed = 0, cursorGreen = 0, cursorBlue = 0;
    std::int32_t pointerPlotX = 0, pointerPlotY = 0;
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

// Patch statistics, one entry per patch index 0..count, rebuilt every pass.
struct PatchStatistics {
    PatchArray meanRed{}, meanGreen{}, meanBlue{}, meanLuma{}, meanCb{}, meanCr{}, meanChroma{},
        meanSaturation{}, meanHue{};
    PatchArray stdDevRed{}, stdDevGreen{}, stdDevBlue{}, stdDevLuma{}, stdDevCb{}, stdDevCr{},
        stdDevChroma{}, stdDevSaturation{}, stdDevHue{};
    // The previous pass's means: the reference of this pass's deviations.
    PatchArray prevMeanRed{}, prevMeanGreen{}, prevMeanBlue{}, prevMeanLuma{}, prevMeanCb{},
        prevMeanCr{}, prevMeanChroma{}, prevMeanSaturation{}, prevMeanHue{};
    PatchArray neighbourDistance{};
};

// Line samples and the line-plot state kept outside the plot record.
struct LineSamples {
    LineArray redSamples{}, greenSamples{}, blueSamples{}, lumaSamples{}, cbSamples{}, crSamples{},
        hueSamples{}, saturationSamples{};
    LineArray peakLevels{}, valleyLevels{}, peakPositions{}, valleyPositions{};
    std::int32_t peakCount = 0;
    std::int32_t valleyCount = 0;
    long double lumaSum = 0;
    std::int32_t plotPixelWidth = 0;
    std::int32_t firstCursorColumn = 0, secondCursorColumn = 0;
    double firstCursorFraction = 0, secondCursorFraction = 0;
    double firstCursorCb = 0, firstCursorCr = 0, firstCursorSaturation = 0, secondCursorCb = 0,
           secondCursorCr = 0, secondCursorSaturation = 0;
    bool plotLeftPressed = false;
    bool firstCursorPlaced = false;
    bool secondCursorPlaced = false;
    bool followPointer = true;
    bool plotDots = false;
};

// Noise statistics of the line and their inputs.
struct NoiseStats {
    double lumaPeakRate = 0, saturationPeakRate = 0;
    std::int32_t lumaMovingSum = 0, lumaMovingSumPrev = 0, lumaMovingSumPrev2 = 0;
    std::int32_t lumaDeviation = 0, lumaDeviationPrev = 0, lumaDeviationPrev2 = 0;
    std::int32_t lumaPeakCount = 0;
    std::int32_t saturationMovingSum = 0, saturationMovingSumPrev = 0, saturationMovingSumPrev2 = 0;
    std::int32_t saturationDeviation = 0, saturationDeviationPrev = 0, saturationDeviationPrev2 = 0;
    std::int32_t saturationPeakCount = 0;
    double sumSqLuma = 0, sumSqRed = 0, sumSqGreen = 0, sumSqBlue = 0, sumSqCb = 0, sumSqCr = 0,
           sumSqSaturation = 0;
    double noiseRed = 0, noiseGreen = 0, noiseBlue = 0, noiseLuma = 0, noiseSaturation = 0,
           noiseCb = 0, noiseCr = 0, noiseColourDistance = 0;
    std::int32_t noiseLimit = 20;
    std::int32_t noiseWindow = 50;
    bool showHistogram = false;
};

// Fitted contrast curve.
struct FitState {
    double lastReferenceContrast = 0;
    double curveX = 0, curveY = 0, prevCurveX = 0, prevCurveY = 0;
    bool referenceFrozen = false;
};

// View modes and window values.
struct ViewModes {
    std::int32_t colourModel = 0;
    std::int32_t lowerPanel = 0;
};

// The fixed set of colour records.
struct ColourRecords {
    ColourReading sampleRecord;     // working record of every patch and line sample
    ColourReading neighbourRecord;  // diagonal neighbour of each patch sample
    ColourReading readoutRecord;    // private to the value readout
    ColourReading cursorRecord;     // private to the plot cursor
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

// Off-screen drawing surfaces. Each view draws here and the pass then puts the bitmap onto
// its image control's canvas.
struct Bitmaps {
    BgraBitmap plotPicture;   // line plot, per plot frame
    BgraBitmap noisePicture;  // noise view, per plot frame
};

struct MeasuringState {
    CaptureState capture;
    SampleValues sample;
    Points points;
    PatchStatistics stats;
    LineSamples line;
    NoiseStats noise;
    FitState fit;
    ViewModes views;
    ColourRecords colours;
    TraceColours trace;
    Bitmaps bmp;
};

}  // namespace hueloupe
