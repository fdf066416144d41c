// Mouse handlers of the main window and the check-box change path. The handlers change state
// and control properties only; the next sampling pass draws from them.
#include "core/shell/mouse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/colour/colour_helpers.h"
#include "core/loupe.h"
#include "core/scope/graticule.h"
#include "core/scope/strips.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/overlay.h"
#include "core/shell/start_up.h"

namespace hueloupe {

namespace {

// Pixel rows above this one are the plot's curves; below it lies the colour area, where the
// column cursors are placed. A fixed row, whatever the plot's scale.
constexpr int kColourAreaRow = 262;

// Ctrl-drag: opacity from the pointer's height in the window, only between 51 and 255.
void fadeMainWindow(Loupe& L, int y) {
    auto& f = L.ui.form1;
    f.alphaBlend = true;
    if (f.height <= 0) {
        return;
    }
    const double v = std::trunc(static_cast<double>(y) / f.height * 360.0);
    if (v > 50 && v <= 255) {
        L.st.views.FORM1ALPHABLENDVALUE = static_cast<int>(v);
        f.alphaBlendValue = static_cast<int>(v);
    }
}

int nextColourModel(int index) {
    if (index == 0) {
        return 1;
    }
    return index == 1 ? 2 : 0;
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

void clearCursors(LineSamples& line) {
    line.IMAGE3CURSORX = 0;
    line.IMAGE3CURSORX2 = 0;
    line.BOOLCOLAREA = false;
    line.BOOLCOLAREA2 = false;
}

// The left (or right) button held over the plot: it is the button down, and in the colour
// strip it places its cursor (cursor 1 for the left, 2 for the right) at x.
void holdPlotButton(LineSamples& line, bool left, int x, bool inColourArea) {
    line.BOOLIMAGE3LEFTDOWN = left;
    line.BOOLIMAGE3RIGHTDOWN = !left;
    if (inColourArea) {
        (left ? line.BOOLCOLAREA : line.BOOLCOLAREA2) = true;
        setCursorFraction(left ? line.IMAGE3CURSORX : line.IMAGE3CURSORX2, x, line.IW);
    }
}

// Strips left of the plot: the zone strip at 0, the hue strip at 0 or 8; an image beside them
// starts after both.
int stripsOffset(const WindowModel& ui) {
    if (ui.Image7.visible && ui.Image5a.visible) {
        return 16;
    }
    return ui.Image7.visible || ui.Image5a.visible ? 8 : 0;
}

}  // namespace

void Label2MouseDown(Loupe& L, const MouseInput& m) {
    if (m.right) {
        auto& v = L.st.views;
        v.INDCOLORSPACE = nextColourModel(v.INDCOLORSPACE);
        // Converting makes the record's model name current for the captions.
        convertRgb(L.st.colours.COLORSPACE, v.INDCOLORSPACE);
        setCaptions(L);
        ShowHUESpec(L, L.ui.Image5a.height);
        ShowBackground_VecScope(L);
    }
    if (m.middle) {
        openOverlay(L);
    }
}

void Image2MouseDown(Loupe& L, const MouseInput& m) {
    auto& p = L.st.points;
    if (m.left) {
        p.NUMSELECT = std::min((m.x + 2) / 24, p.NUMPOINTS);
        showPickCount(L);
    }
    if (m.right) {
        auto& view = L.st.views.IMG2VIEW;
        if (view >= 1 && view <= 3) {
            view = view % 3 + 1;
        }
    }
    if (m.middle) {
        setFormWidth(L.ui.form1, kMainStartWidth);
    }
    if (m.shift) {
        setFormHeight(L.ui.form1, sampleViewShiftHeight(L.ui.form1.height));
    }
}

void Image3MouseDown(Loupe& L, const MouseInput& m) {
    auto& line = L.st.line;
    const bool inColourArea = m.y > kColourAreaRow;
    if (m.left) {
        holdPlotButton(line, true, m.x, inColourArea);
        line.BOOLCUR = false;
        if (!inColourArea) {
            clearCursors(line);
        }
    }
    if (m.right) {
        holdPlotButton(line, false, m.x, inColourArea);
        line.BOOLCUR = false;
        if (!inColourArea) {
            clearCursors(line);
            line.BOOLCUR = true;
        }
    }
    // Middle: as wide as the sampled line, so each plot column is one screen pixel.
    if (m.middle && L.PLOTLINE.C > 200) {
        setFormWidth(L.ui.form1, static_cast<int>(L.PLOTLINE.C) + 1);
    }
    if (m.shift) {
        const int h = L.ui.form1.height;
        setFormHeight(L.ui.form1, h < 365 || h >= 645 ? 365 : 645);
    }
}

void Image3MouseMove(Loupe& L, const MouseInput& m) {
    auto& line = L.st.line;
    const bool inColourArea = m.y > kColourAreaRow;
    if (m.left) {
        holdPlotButton(line, true, m.x, inColourArea);
        line.BOOLCUR = false;
    }
    if (m.right) {
        holdPlotButton(line, false, m.x, inColourArea);
    }
    if (m.left && m.ctrl) {
        fadeMainWindow(L, m.y);
    }
}

void Image2MouseMove(Loupe& L, const MouseInput& m) {
    if (m.left && m.ctrl) {
        fadeMainWindow(L, m.y);
    }
}

void Image4Click(Loupe& L) {
    bool& hist = L.st.noise.BOOLIMAGE4HIST;
    hist = !hist;
    L.ui.TrackBar1.visible = !hist;
    L.ui.TrackBar2.visible = !hist;
}

void cbHUEChange(Loupe& L) {
    auto& ui = L.ui;
    L.st.log.BOOLWRITEHEAD = true;
    ui.Image3.left = 0;
    ui.Image5a.visible = ui.cbHUE.checked;
    ui.Image6.visible = ui.cbHUE.checked;
    ui.Image5a.left = ui.Image7.visible ? 8 : 0;
    ui.Image3.left = stripsOffset(ui);
    // Image2 moves only when a strip stands beside it.
    if (stripsOffset(ui) > 0) {
        ui.Image2.left = stripsOffset(ui);
    }
}

void cbYChange(Loupe& L) {
    auto& ui = L.ui;
    L.st.log.BOOLWRITEHEAD = true;
    ui.Image3.left = 0;
    if (!lineMode(ui)) {
        return;
    }
    ui.Image7.visible = ui.cbY.checked;
    ui.Image5a.left = ui.Image7.visible ? 8 : 0;
    ui.Image3.left = stripsOffset(ui);
}

void cbRGBChange(Loupe& L) {
    L.st.log.BOOLWRITEHEAD = true;
}

void cbLumResMouseDown(Loupe& L, const MouseInput& m) {
    if (m.right) {
        L.st.fit.BOOLFREEZEMAX = !L.st.fit.BOOLFREEZEMAX;
    }
}

void TrackBar1Change(Loupe& L) {
    L.st.noise.AVNUM = L.ui.TrackBar1.position * 10;
}

void TrackBar2Change(Loupe& L) {
    L.st.noise.MAXNOISE = L.ui.TrackBar2.position * 2;
}

Control* noiseCheckBox(Loupe& L, int index) {
    auto& ui = L.ui;
    const std::array<Control*, 8> boxes{&ui.cbLumNoise, &ui.cbRNoise,  &ui.cbGNoise,
                                        &ui.cbBNoise,   &ui.cbCbNoise, &ui.cbCrNoise,
                                        &ui.cbSATNoise, &ui.cbHUENoise};
    if (index < 0 || index >= static_cast<int>(boxes.size())) {
        return nullptr;
    }
    return boxes[static_cast<std::size_t>(index)];
}

void noiseLabelClick(Loupe& L, int index) {
    if (Control* box = noiseCheckBox(L, index)) {
        setCheckBox(L, *box, !box->checked);
    }
}

void setCheckBox(Loupe& L, Control& box, bool checked) {
    if (box.checked == checked) {
        return;
    }
    box.checked = checked;
    onCheckBoxChanged(L, box);
}

void onCheckBoxChanged(Loupe& L, const Control& box) {
    auto& ui = L.ui;
    if (&box == &ui.cbY) {
        cbYChange(L);
        return;
    }
    if (&box == &ui.cbRGB) {
        cbRGBChange(L);
        return;
    }
    if (&box == &ui.cbHUE || &box == &ui.cbLumRes) {
        cbHUEChange(L);
        return;
    }
    for (int i = 0; i < 8; ++i) {
        if (&box == noiseCheckBox(L, i)) {
            cbHUEChange(L);
            return;
        }
    }
}

}  // namespace hueloupe
