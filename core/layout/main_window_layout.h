// The layout of the two windows' controls: where every control stands and how large it is,
// decided in one pure function from the window model. The model holds no control rectangles;
// the ui places its widgets from this function's result, and the pass gate and the tests read
// the same result.
#pragma once

#include "core/model/window_model.h"

namespace hueloupe {

// A control's rectangle in its parent's coordinates (the window, or the panel it lies on).
struct ControlRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ControlRect&) const = default;
};

// The rectangles of every control, named as the window model names the controls. Pictures
// are as large as their picture; the controls of a panel are placed in the panel.
struct MainWindowLayout {
    ControlRect splashView, sampleView, plotView, noiseView, hueStripView, scaledHueStripView,
        saturationStripView, zoneStripView, scopeView, magnifierView, fitChart;
    ControlRect magnifierPanel, xCoordinatesLabel, yCoordinatesLabel, segmentLabel, selectionLabel;
    ControlRect readoutPanel, rgbReadoutLabel, colourReadoutLabel, helpLabel, averageAddButton,
        averageDeleteButton, logAppendButton, logSaveButton, luminanceBox, hueBox, fitCurveBox,
        rgbBox;
    ControlRect noisePanel, noiseAveragingBar, noiseScaleBar, noiseLuminanceLabel, noiseRedLabel,
        noiseGreenLabel, noiseBlueLabel, noiseCbLabel, noiseCrLabel, noiseSaturationLabel,
        noiseHueLabel;
    ControlRect scopeRotationControl, foldedBar;
    bool operator==(const MainWindowLayout&) const = default;
};

// Height of the three panels on the main window's bottom edge.
inline constexpr int kMainPanelHeight = 84;

// The main window's controls for its size and state: the panels on its bottom edge, the
// pictures above them, the strips where the strip rules left them, the vectorscope and its
// rotation control in the scope window once it opened, the folded bar across the folded
// window.
MainWindowLayout layoutMainWindow(const WindowModel& ui);

}  // namespace hueloupe
