// The layout of the two windows' controls: where every control stands and how large it is,
// decided in one pure function from the window model and the places the handlers' rules left
// the controls they move at (ControlPlacement). The model holds no control geometry;
// the ui places its widgets from this function's result, and the pass gate and the tests read
// the same result.
#pragma once

#include "core/layout/control_placement.h"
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
// The plot's stored height: its vertical scale is its height over these rows.
inline constexpr int kPlotDesignHeight = 280;

// The sizes of the pictures that follow the main window's size. The sample bars are as wide as
// the window; sample view and plot fill it above the panels; the strips beside them are, in
// line mode, at the plot's vertical scale, else 23 rows shorter than the sample view; the zone
// strip's level scale spans the plot less 23 scaled rows. None is negative (the folded window
// is shorter than its panels).
struct WindowPictureSizes {
    int sampleWidth = 0;
    int pictureHeight = 0;    // the sample view's and the plot's
    int sideStripHeight = 0;  // the scaled hue strip's and the saturation strip's
    int zoneStripHeight = 0;
    int zoneScaleHeight = 0;
};
WindowPictureSizes windowPictureSizes(int width, int height, MeasuringMode mode);

// The stored design's picture sizes, before the first resize sizes those that follow the window.
void setDesignPictureSizes(WindowModel& ui);

// The main window's controls for its size and state: the panels on its bottom edge, the
// pictures above them (the sample view, the plot and the strips where placement says the rules
// left them), the vectorscope and its rotation control in the scope window once it opened, the
// folded bar across the folded window.
MainWindowLayout layoutMainWindow(const WindowModel& ui, const ControlPlacement& placement);

}  // namespace hueloupe
