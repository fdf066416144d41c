// Where the controls of the main window and the scope window stand. Most places are the
// window's stored design; the panels follow the window's bottom edge, the pictures are as large
// as the pass draws them, and the few places the handlers' rules move (the sample view, the plot
// and the strips) are read from the placement.
#include "core/layout/main_window_layout.h"

#include <algorithm>

namespace hueloupe {

namespace {

// The panels' left edges; the noise panel takes the magnifier panel's place once shown.
constexpr int kReadoutPanelLeft = 0;
constexpr int kMagnifierPanelLeft = 201;
constexpr int kNoisePanelStoredLeft = 464;

constexpr ControlRect kFoldedBarStored{624, 40, 200, 72};
constexpr int kFoldedBarHeight = 40;

ControlRect picture(int left, int top, const ImageControl& image) {
    return {left, top, image.width, image.height};
}

ControlRect checkBox(int left, int top) {
    return {left, top, 13, 19};
}

// The noise labels size themselves to their text; 40 by 14 is their stored size.
ControlRect noiseLabel(int left, int top) {
    return {left, top, 40, 14};
}

void layPictures(const WindowModel& ui, const ControlPlacement& p, MainWindowLayout& l) {
    l.splashView = picture(0, -12, ui.splashView);
    l.sampleView = picture(p.sampleViewLeft, 0, ui.sampleView);
    l.plotView = picture(p.plotViewLeft, 0, ui.plotView);
    l.hueStripView = picture(p.hueStripLeft, 368, ui.hueStripView);
    l.scaledHueStripView = picture(p.scaledHueStripLeft, 2, ui.scaledHueStripView);
    l.saturationStripView = picture(p.saturationStripLeft, 368, ui.saturationStripView);
    l.zoneStripView = picture(0, 2, ui.zoneStripView);
    // The vectorscope fills the scope window once it moved there; before, it waits hidden at
    // its stored place on the main window, as does its rotation control.
    l.scopeView = ui.scopeInOverlay ? picture(0, 0, ui.scopeView) : picture(576, 416, ui.scopeView);
    l.scopeRotationControl =
        ui.scopeInOverlay ? ControlRect{20, 20, 17, 36} : ControlRect{848, 424, 17, 36};
    // The window lays the fit chart out one pixel square.
    l.fitChart = {288, 144, 1, 1};
}

void layMagnifierPanel(const WindowModel& ui, int panelTop, MainWindowLayout& l) {
    l.magnifierPanel = {kMagnifierPanelLeft, panelTop, 265, kMainPanelHeight};
    l.xCoordinatesLabel = {85, 4, 50, 14};
    l.yCoordinatesLabel = {85, 18, 50, 14};
    l.segmentLabel = {85, 33, 50, 14};
    l.selectionLabel = {85, 56, 81, 15};
    l.magnifierView = picture(0, 2, ui.magnifierView);
}

void layReadoutPanel(int panelTop, MainWindowLayout& l) {
    l.readoutPanel = {kReadoutPanelLeft, panelTop, 200, kMainPanelHeight};
    l.colourReadoutLabel = {4, 5, 50, 14};
    l.rgbReadoutLabel = {128, 5, 50, 14};
    l.averageAddButton = {76, 50, 24, 23};
    l.averageDeleteButton = {98, 50, 24, 23};
    l.logAppendButton = {128, 49, 35, 24};
    l.logSaveButton = {161, 49, 35, 24};
    l.luminanceBox = checkBox(78, 2);
    l.hueBox = checkBox(79, 24);
    l.fitCurveBox = checkBox(92, 2);
    l.rgbBox = checkBox(178, 2);
    l.helpLabel = {136, 47, 25, 17};
}

void layNoisePanel(const WindowModel& ui, const ControlPlacement& p, int panelTop,
                   MainWindowLayout& l) {
    const int left = p.noisePanelMoved ? kMagnifierPanelLeft : kNoisePanelStoredLeft;
    l.noisePanel = {left, panelTop, 555, kMainPanelHeight};
    l.noiseView = picture(101, 3, ui.noiseView);
    l.noiseAveragingBar = {302, 32, 100, 18};
    l.noiseScaleBar = {190, 32, 100, 18};
    l.noiseLuminanceLabel = noiseLabel(6, 4);
    l.noiseRedLabel = noiseLabel(6, 18);
    l.noiseGreenLabel = noiseLabel(5, 32);
    l.noiseBlueLabel = noiseLabel(6, 47);
    l.noiseCbLabel = noiseLabel(47, 4);
    l.noiseCrLabel = noiseLabel(46, 18);
    l.noiseSaturationLabel = noiseLabel(46, 32);
    l.noiseHueLabel = noiseLabel(46, 47);
}

}  // namespace

WindowPictureSizes windowPictureSizes(int width, int height, MeasuringMode mode) {
    WindowPictureSizes s;
    s.sampleWidth = std::max(0, width);
    s.pictureHeight = std::max(0, height - kMainPanelHeight);
    const double scale = s.pictureHeight / static_cast<double>(kPlotDesignHeight);
    s.zoneScaleHeight = static_cast<int>(s.pictureHeight - 23.0 * scale);
    if (mode == MeasuringMode::Line) {
        s.sideStripHeight = static_cast<int>(255.0 * scale);
        s.zoneStripHeight = s.zoneScaleHeight;
    } else {
        s.sideStripHeight = std::max(0, s.pictureHeight - 23);
        s.zoneStripHeight = s.sideStripHeight;
    }
    return s;
}

void setDesignPictureSizes(WindowModel& ui) {
    const auto size = [](ImageControl& image, int width, int height) {
        image.width = width;
        image.height = height;
    };
    size(ui.sampleView, 285, 288);
    size(ui.plotView, 200, kPlotDesignHeight);
    size(ui.splashView, 300, 300);
    size(ui.hueStripView, 8, 280);
    size(ui.scaledHueStripView, 8, 280);
    size(ui.saturationStripView, 16, 280);
    size(ui.zoneStripView, 8, 280);
    size(ui.scopeView, 300, 300);
    size(ui.magnifierView, 80, 80);
    size(ui.noiseView, 400, 69);
}

MainWindowLayout layoutMainWindow(const WindowModel& ui, const ControlPlacement& placement) {
    MainWindowLayout l;
    // The panels stand on the bottom edge (above the top edge while the window is shorter
    // than they are, folded).
    const int panelTop = ui.mainWindow.height - kMainPanelHeight;
    layPictures(ui, placement, l);
    layMagnifierPanel(ui, panelTop, l);
    layReadoutPanel(panelTop, l);
    layNoisePanel(ui, placement, panelTop, l);
    // The folded bar spans the window as wide as it was when it folded.
    l.foldedBar = ui.unfoldedWidth > 0 ? ControlRect{0, 0, ui.unfoldedWidth, kFoldedBarHeight}
                                       : kFoldedBarStored;
    return l;
}

}  // namespace hueloupe
