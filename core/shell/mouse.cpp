// Mouse handlers of the main window and the check-box change path. The handlers change state
// and control properties only; the next sampling pass draws from them.
#include "core/shell/mouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/colour_helpers.h"
#include "core/plot/noise_channels.h"
#include "core/plot/plot_geometry.h"
#include "core/sampling/loupe.h"
#include "core/sampling/sample_bar_view.h"
#include "core/scope/graticule.h"
#include "core/scope/strips.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/overlay.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"

namespace hueloupe {

namespace {

// Pixel rows below the colour area's top are the colour area, where the column cursors are
// placed: its design row taken as a pixel row, whatever the plot's scale.
bool inPlotColourArea(int y) {
    return y > plot::kColourAreaTop;
}

// Ctrl-drag: opacity from the pointer's height in the window, only between 51 and 255.
void fadeMainWindow(TopLevelWindow& f, int y) {
    f.alphaBlend = true;
    if (f.height <= 0) {
        return;
    }
    const double v = std::trunc(static_cast<double>(y) / f.height * 360.0);
    if (v > 50 && v <= 255) {
        f.alphaBlendValue = static_cast<int>(v);
    }
}

// Shift-click on the sample bar view: 106 -> 365 -> 645 -> 106.
int sampleViewShiftHeight(int h) {
    if (h < 300) {
        return 365;
    }
    if (h < 360) {
        return 106;
    }
    return h <= 420 ? 645 : 106;
}

// Cursor column as a fraction of the plot width; unchanged while the plot has no width.
void setCursorFraction(double& fraction, int x, int plotWidth) {
    if (plotWidth > 0) {
        fraction = static_cast<double>(x) / plotWidth;
    }
}

void clearCursors(PlotCursors& cursors) {
    cursors.firstCursorFraction = 0;
    cursors.secondCursorFraction = 0;
    cursors.firstCursorPlaced = false;
    cursors.secondCursorPlaced = false;
}

// The left (or right) button held over the plot: it is the button down, and in the colour
// strip it places its cursor (cursor 1 for the left, 2 for the right) at x.
void holdPlotButton(PlotCursors& cursors, bool left, int x, bool inColourArea, int plotPixelWidth) {
    cursors.plotLeftPressed = left;
    if (inColourArea) {
        (left ? cursors.firstCursorPlaced : cursors.secondCursorPlaced) = true;
        setCursorFraction(left ? cursors.firstCursorFraction : cursors.secondCursorFraction, x,
                          plotPixelWidth);
    }
}

// Strips left of the plot: the zone strip at 0, the hue strip at 0 or 8; an image beside them
// starts after both.
int stripsOffset(const WindowModel& ui) {
    if (ui.zoneStripView.visible && ui.scaledHueStripView.visible) {
        return 16;
    }
    return ui.zoneStripView.visible || ui.scaledHueStripView.visible ? 8 : 0;
}

}  // namespace

void Shell::onReadoutPress(const MouseInput& m) {
    if (m.right) {
        setColourModel(nextColourModel(L_.st.views.colourModel));
    }
    if (m.middle) {
        openOverlay();
    }
}

void onSampleViewPress(SampleBarView& bars, Points& p, WindowModel& ui, const MouseInput& m) {
    if (m.left) {
        p.selected = std::min((m.x + 2) / kPatchColumnWidth, p.count);
        showPickCount(ui, p);
    }
    if (m.right) {
        bars.stepStyle();
    }
    if (m.middle) {
        setFormWidth(ui.mainWindow, kMainStartWidth);
    }
    if (m.shift) {
        setFormHeight(ui.mainWindow, sampleViewShiftHeight(ui.mainWindow.height));
    }
}

void onPlotPress(PlotView& plot, TopLevelWindow& mainWindow, const MouseInput& m) {
    PlotCursors& cursors = plot.cursors;
    const int width = plot.line.plotPixelWidth;
    const bool inColourArea = inPlotColourArea(m.y);
    if (m.left) {
        holdPlotButton(cursors, true, m.x, inColourArea, width);
        cursors.followPointer = false;
        if (!inColourArea) {
            clearCursors(cursors);
        }
    }
    if (m.right) {
        holdPlotButton(cursors, false, m.x, inColourArea, width);
        cursors.followPointer = false;
        if (!inColourArea) {
            clearCursors(cursors);
            cursors.followPointer = true;
        }
    }
    // Middle: as wide as the sampled line, so each plot column is one screen pixel.
    if (m.middle && plot.frame.segmentLength > 200) {
        setFormWidth(mainWindow, static_cast<int>(plot.frame.segmentLength) + 1);
    }
    if (m.shift) {
        const int h = mainWindow.height;
        setFormHeight(mainWindow, h < 365 || h >= 645 ? 365 : 645);
    }
}

void onPlotMove(PlotView& plot, TopLevelWindow& mainWindow, const MouseInput& m) {
    PlotCursors& cursors = plot.cursors;
    const int width = plot.line.plotPixelWidth;
    const bool inColourArea = inPlotColourArea(m.y);
    if (m.left) {
        holdPlotButton(cursors, true, m.x, inColourArea, width);
        cursors.followPointer = false;
    }
    if (m.right) {
        holdPlotButton(cursors, false, m.x, inColourArea, width);
    }
    if (m.left && m.ctrl) {
        fadeMainWindow(mainWindow, m.y);
    }
}

void onSampleViewMove(TopLevelWindow& mainWindow, const MouseInput& m) {
    if (m.left && m.ctrl) {
        fadeMainWindow(mainWindow, m.y);
    }
}

void onNoiseViewClick(PlotView& plot, WindowModel& ui) {
    bool& hist = plot.noise.showHistogram;
    hist = !hist;
    ui.noiseAveragingBar.visible = !hist;
    ui.noiseScaleBar.visible = !hist;
}

void onHueBoxChange(WindowModel& ui, ControlPlacement& placement, MeasurementLog& log) {
    log.writeHeader = true;
    ui.scaledHueStripView.visible = ui.hueBox.checked;
    ui.saturationStripView.visible = ui.hueBox.checked;
    placement.scaledHueStripLeft = ui.zoneStripView.visible ? 8 : 0;
    placement.plotViewLeft = stripsOffset(ui);
    // sampleView moves only when a strip stands beside it.
    if (stripsOffset(ui) > 0) {
        placement.sampleViewLeft = stripsOffset(ui);
    }
}

void onLuminanceBoxChange(WindowModel& ui, ControlPlacement& placement, MeasurementLog& log) {
    log.writeHeader = true;
    placement.plotViewLeft = 0;
    if (!lineMode(ui)) {
        return;
    }
    ui.zoneStripView.visible = ui.luminanceBox.checked;
    placement.scaledHueStripLeft = ui.zoneStripView.visible ? 8 : 0;
    placement.plotViewLeft = stripsOffset(ui);
}

void onRgbBoxChange(MeasurementLog& log) {
    log.writeHeader = true;
}

void onFitCurveBoxPress(PlotView& plot, const MouseInput& m) {
    if (m.right) {
        plot.fit.referenceFrozen = !plot.fit.referenceFrozen;
    }
}

void onNoiseAveragingChange(PlotView& plot, const Control& averagingBar) {
    plot.noise.noiseWindow = averagingBar.position * 10;
}

void onNoiseScaleChange(PlotView& plot, const Control& scaleBar) {
    plot.noise.noiseLimit = scaleBar.position * 2;
}

void setNoiseCurve(PlotView& plot, WindowModel& ui, ControlPlacement& placement,
                   MeasurementLog& log, int slot, bool on) {
    if (slot < 0 || slot >= static_cast<int>(plot::kNoiseSlotCount)) {
        return;
    }
    auto& curves = plot.noiseCurves;
    const auto bit = static_cast<std::size_t>(slot);
    if (curves[bit] == on) {
        return;
    }
    curves[bit] = on;
    // The curves take the place the strips leave, as the check boxes' curves do.
    onHueBoxChange(ui, placement, log);
}

void noiseLabelClick(PlotView& plot, WindowModel& ui, ControlPlacement& placement,
                     MeasurementLog& log, int index) {
    if (index >= 0 && index < static_cast<int>(plot::kNoiseSlotCount)) {
        setNoiseCurve(plot, ui, placement, log, index,
                      !plot.noiseCurves[static_cast<std::size_t>(index)]);
    }
}

void setCheckBox(WindowModel& ui, ControlPlacement& placement, MeasurementLog& log, Control& box,
                 bool checked) {
    if (box.checked == checked) {
        return;
    }
    box.checked = checked;
    onCheckBoxChanged(ui, placement, log, box);
}

void onCheckBoxChanged(WindowModel& ui, ControlPlacement& placement, MeasurementLog& log,
                       const Control& box) {
    if (&box == &ui.luminanceBox) {
        onLuminanceBoxChange(ui, placement, log);
        return;
    }
    if (&box == &ui.rgbBox) {
        onRgbBoxChange(log);
        return;
    }
    if (&box == &ui.hueBox || &box == &ui.fitCurveBox) {
        onHueBoxChange(ui, placement, log);
    }
}

}  // namespace hueloupe
