// The two working modes of the main window (line mode: plot shown, two points; multi-patch
// mode: plot hidden, up to 51 patches), the lower-panel switch and the window captions.
#include "core/shell/modes.h"

#include <array>

#include "core/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/mouse.h"
#include "core/shell/start_up.h"

namespace hueloupe {

namespace {

void showMagnifierPanel(Loupe& L) {
    auto& ui = L.ui;
    ui.Panel3.visible = false;
    ui.Panel1.visible = true;
    L.st.noise.BOOLIMAGE4HIST = true;
    ui.TrackBar1.visible = false;
    ui.TrackBar2.visible = false;
}

// The noise panel takes the magnifier panel's place; each label wears its trace's colour.
void showNoisePanel(Loupe& L) {
    auto& ui = L.ui;
    const auto& t = L.st.trace;
    L.st.noise.BOOLIMAGE4HIST = false;
    ui.Panel3.visible = true;
    ui.Panel1.visible = false;
    ui.Panel3.left = ui.Panel1.left;
    ui.TrackBar1.visible = true;
    ui.TrackBar2.visible = true;
    ui.lbNoiseY.fontColor = BGRAToColor(t.COLORLUM);
    ui.lbNoiseR.fontColor = BGRAToColor(t.COLORR);
    ui.lbNoiseG.fontColor = BGRAToColor(t.COLORG);
    ui.lbNoiseB.fontColor = BGRAToColor(t.COLORB);
    ui.lbNoiseCb.fontColor = BGRAToColor(t.COLORCB);
    ui.lbNoiseCr.fontColor = BGRAToColor(t.COLORCR);
    ui.lbNoiseSat.fontColor = BGRAToColor(t.COLORSAT);
    ui.lbNoiseHUE.fontColor = BGRAToColor(t.COLORHUE);
}

// Every panel switch turns the noise curves off, except the hue curve.
void uncheckNoiseBoxes(Loupe& L) {
    auto& ui = L.ui;
    const std::array<Control*, 7> boxes{&ui.cbLumNoise, &ui.cbRNoise,  &ui.cbGNoise,  &ui.cbBNoise,
                                        &ui.cbCbNoise,  &ui.cbCrNoise, &ui.cbSATNoise};
    for (Control* box : boxes) {
        setCheckBox(L, *box, false);
    }
}

void clearPlotCanvas(ImageControl& image) {
    image.canvas.recreate(image.width, image.height, BGRA(0, 0, 0));
    ++image.generation;
}

// Line mode, steps 11 to 13: the strips that the check boxes ask for, left of the plot (zone,
// then hue) and flush right (saturation).
void placeLineModeStrips(Loupe& L) {
    auto& ui = L.ui;
    if (ui.cbY.checked) {
        ui.Image7.visible = true;
    }
    if (ui.cbHUE.checked) {
        ui.Image5a.visible = true;
        ui.Image6.visible = true;
        ui.Image6.left = ui.form1.width - ui.Image6.width;
    }
    ui.Image5.left = ui.Image7.visible ? 8 : 0;
    if (ui.Image7.visible || ui.Image5.visible) {
        ui.Image3.left = 8;
    }
    if (ui.Image7.visible && ui.Image5.visible) {
        ui.Image3.left = 16;
    }
}

}  // namespace

void Image2DblClick(Loupe& L) {
    auto& ui = L.ui;
    L.st.views.INDVIS1 = 1;
    Label4DblClick(L);
    ui.Image3.top = 0;
    ui.Image3.left = 0;
    ui.Image3.visible = true;
    L.st.views.ZOOM12 = 10;
    ui.form1.maxWidth = kMainMaxWidth;
    setFormWidth(ui.form1, ui.form1.width);
    ui.Image2.left = 0;
    clearPickList(L);
    clearPlotCanvas(ui.Image3);
    ui.btAppend.enabled = false;
    ui.btAppend.visible = false;
    ui.btSave.visible = false;
    ui.btSave.enabled = false;
    ui.cbY.visible = true;
    ui.cbRGB.visible = true;
    ui.cbHUE.visible = true;
    ui.cbLumRes.visible = true;
    // Only the main window's caption: the overlay keeps its caption until the next switch.
    ui.form1.caption = "hueLOUPE: line mode / " + L.st.colours.COLORSPACE.NAME_COLORSPACE;
    placeLineModeStrips(L);
}

void Image3DblClick(Loupe& L) {
    auto& ui = L.ui;
    L.st.views.INDVIS1 = 1;
    Label4DblClick(L);
    ui.Image5.visible = false;
    ui.Image5a.visible = false;
    ui.Image6.visible = false;
    ui.Image7.visible = false;
    ui.Image3.visible = false;
    ui.btAverageAdd.visible = true;
    ui.btAverageDelete.visible = true;
    ui.btAppend.enabled = false;
    ui.btAppend.visible = true;
    ui.btSave.visible = true;
    ui.btSave.enabled = false;
    ui.cbY.visible = true;
    ui.cbRGB.visible = true;
    ui.cbHUE.visible = true;
    ui.cbSATNoise.visible = false;
    ui.cbHUENoise.visible = false;
    ui.cbLumNoise.visible = false;
    ui.cbRNoise.visible = false;
    ui.cbGNoise.visible = false;
    ui.cbBNoise.visible = false;
    // The pick list stays: points picked in line mode become patches 1 and 2.
    setCaptions(L);
}

void Label4DblClick(Loupe& L) {
    auto& v = L.st.views;
    v.INDVIS1 = v.INDVIS1 == 0 ? 1 : 0;
    if (!lineMode(L.ui)) {
        v.INDVIS1 = 0;
    }
    if (v.INDVIS1 == 0) {
        showMagnifierPanel(L);
    }
    if (v.INDVIS1 == 1) {
        showNoisePanel(L);
    }
    uncheckNoiseBoxes(L);
}

void setCaptions(Loupe& L) {
    const char* mode = lineMode(L.ui) ? "hueLOUPE: line mode / " : "hueLOUPE: multi patch mode / ";
    const std::string caption = mode + L.st.colours.COLORSPACE.NAME_COLORSPACE;
    L.ui.form1.caption = caption;
    L.ui.form3.caption = caption;
}

}  // namespace hueloupe
