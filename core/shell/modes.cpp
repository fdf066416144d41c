// The two working modes of the main window (line mode: plot shown, two points; multi-patch
// mode: plot hidden, up to 51 patches), the lower-panel switch and the window captions.
#include "core/shell/modes.h"

#include <array>

#include "core/colour/colour_helpers.h"
#include "core/colour/model_names.h"
#include "core/plot/noise_channels.h"
#include "core/sampling/loupe.h"
#include "core/scope/graticule.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"

namespace hueloupe {

namespace {

void showMagnifierPanel(WindowModel& ui, PlotView& plot) {
    ui.noisePanel.visible = false;
    ui.magnifierPanel.visible = true;
    plot.noise.showHistogram = true;
    ui.noiseAveragingBar.visible = false;
    ui.noiseScaleBar.visible = false;
}

// The noise panel takes the magnifier panel's place; each label wears its trace's colour.
void showNoisePanel(WindowModel& ui, ControlPlacement& placement, PlotView& plot,
                    const TraceColours& t) {
    plot.noise.showHistogram = false;
    ui.noisePanel.visible = true;
    ui.magnifierPanel.visible = false;
    placement.noisePanelMoved = true;
    ui.noiseAveragingBar.visible = true;
    ui.noiseScaleBar.visible = true;
    for (const plot::NoiseChannel& ch : plot::kNoiseChannels) {
        (ui.*ch.label).fontColor = packedColour(t.*ch.colour);
    }
}

// Every panel switch turns the noise curves off, except the hue curve.
void uncheckNoiseBoxes(PlotView& plot, WindowModel& ui, ControlPlacement& placement,
                       MeasurementLog& log) {
    for (std::size_t slot = 0; slot < plot::kNoiseSlotCount; ++slot) {
        if (slot != plot::kNoiseHue) {
            setNoiseCurve(plot, ui, placement, log, static_cast<int>(slot), false);
        }
    }
}

void clearPlotCanvas(ImageControl& image) {
    image.canvas.recreate(image.width, image.height, BGRA(0, 0, 0));
    canvasChanged(image);
}

// Line mode: the strips that the check boxes ask for, left of the plot (zone,
// then hue) and flush right (saturation).
void placeLineModeStrips(WindowModel& ui, ControlPlacement& place) {
    if (ui.luminanceBox.checked) {
        ui.zoneStripView.visible = true;
    }
    if (ui.hueBox.checked) {
        ui.scaledHueStripView.visible = true;
        ui.saturationStripView.visible = true;
        place.saturationStripLeft = ui.mainWindow.width - ui.saturationStripView.width;
    }
    place.hueStripLeft = ui.zoneStripView.visible ? 8 : 0;
    if (ui.zoneStripView.visible || ui.hueStripView.visible) {
        place.plotViewLeft = 8;
    }
    if (ui.zoneStripView.visible && ui.hueStripView.visible) {
        place.plotViewLeft = 16;
    }
}

}  // namespace

void Shell::switchToLineMode() {
    auto& ui = L_.ui;
    L_.st.views.lowerPanel = LowerPanel::Noise;
    switchLowerPanel();
    L_.placement.plotViewLeft = 0;
    ui.mode = MeasuringMode::Line;
    ui.plotView.visible = true;
    L_.magnifier.setZoom(10);
    ui.mainWindow.maxWidth = kMainMaxWidth;
    setFormWidth(ui.mainWindow, ui.mainWindow.width);
    L_.placement.sampleViewLeft = 0;
    clearPickList(L_.st.points, ui, L_.placement, L_.log);
    clearPlotCanvas(ui.plotView);
    ui.logAppendButton.enabled = false;
    ui.logAppendButton.visible = false;
    ui.logSaveButton.visible = false;
    ui.logSaveButton.enabled = false;
    ui.luminanceBox.visible = true;
    ui.rgbBox.visible = true;
    ui.hueBox.visible = true;
    ui.fitCurveBox.visible = true;
    // Both windows name the mode: a scope window still saying "multi patch mode" while it
    // shows a line's trace would mislead.
    setCaptions(ui, modelNames(L_.st.views.colourModel).model, L_.display.shown());
    placeLineModeStrips(ui, L_.placement);
}

void Shell::switchToMultiPatchMode() {
    auto& ui = L_.ui;
    L_.st.views.lowerPanel = LowerPanel::Noise;
    switchLowerPanel();
    ui.hueStripView.visible = false;
    ui.scaledHueStripView.visible = false;
    ui.saturationStripView.visible = false;
    ui.zoneStripView.visible = false;
    ui.mode = MeasuringMode::MultiPatch;
    ui.plotView.visible = false;
    ui.averageAddButton.visible = true;
    ui.averageDeleteButton.visible = true;
    ui.logAppendButton.enabled = false;
    ui.logAppendButton.visible = true;
    ui.logSaveButton.visible = true;
    ui.logSaveButton.enabled = false;
    ui.luminanceBox.visible = true;
    ui.rgbBox.visible = true;
    ui.hueBox.visible = true;
    // The pick list stays: points picked in line mode become patches 1 and 2.
    setCaptions(ui, modelNames(L_.st.views.colourModel).model, L_.display.shown());
}

void Shell::switchLowerPanel() {
    auto& v = L_.st.views;
    const bool noise = v.lowerPanel == LowerPanel::Magnifier && lineMode(L_.ui);
    v.lowerPanel = noise ? LowerPanel::Noise : LowerPanel::Magnifier;
    if (noise) {
        showNoisePanel(L_.ui, L_.placement, L_.plot, L_.st.trace);
    } else {
        showMagnifierPanel(L_.ui, L_.plot);
    }
    uncheckNoiseBoxes(L_.plot, L_.ui, L_.placement, L_.log);
}

void setCaptions(WindowModel& ui, std::string_view modelName, bool displayValues) {
    std::string caption = lineMode(ui) ? "hueLOUPE: line mode / " : "hueLOUPE: multi patch mode / ";
    caption += modelName;
    caption += displayValues ? " / display" : "";
    ui.mainWindow.caption = caption;
    ui.overlayWindow.caption = caption;
}

void Shell::setColourModel(ColourModel model) {
    L_.st.views.colourModel = model;
    // The sample record holds the new model's values (its skin-tone range among them) before
    // the next pass.
    convertRgb(L_.st.colours.sampleRecord, model);
    setCaptions(L_.ui, modelNames(model).model, L_.display.shown());
    redrawHueStrips(L_.strips, L_.ui, L_.placement, model, L_.ui.scaledHueStripView.height);
    drawGraticule(L_.scope, scopeAxes(L_.st.views.colourModel, L_.ui));
}

}  // namespace hueloupe
