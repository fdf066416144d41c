// Start-up of the main window (its stored definition, then FormCreate's steps), the timers'
// handlers and the close behaviour.
#include "core/shell/start_up.h"

#include <algorithm>
#include <string>

#include "core/colour/color_space.h"
#include "core/loupe.h"
#include "core/scope/graticule.h"
#include "core/scope/strips.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"

namespace hueloupe {

namespace {

constexpr std::uint32_t kHelpBlue = 0x00FF9640u;  // 64, 150, 255 as 0x00BBGGRR

void place(Control& c, int left, int top, int width, int height) {
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
}

void hiddenCheckBox(Control& c, int left, int top) {
    place(c, left, top, 13, 19);
    c.visible = false;
    c.checked = false;
}

void checkBox(Control& c, int left, int top, bool checked) {
    place(c, left, top, 13, 19);
    c.checked = checked;
}

void button(Control& c, int left, int top, int width, int height, const char* caption,
            bool enabled) {
    place(c, left, top, width, height);
    c.caption = caption;
    c.enabled = enabled;
}

void trackBar(Control& c, int left, int min, int max, int position) {
    place(c, left, 32, 100, 18);
    c.visible = false;
    c.minPosition = min;
    c.maxPosition = max;
    c.position = position;
}

// The noise labels have no stored size; they size themselves to their text.
void noiseLabel(Control& c, int left, int top) {
    place(c, left, top, 40, 14);
}

void defineForms(WindowModel& ui) {
    ui.form1 = FormModel{};
    ui.form1.left = 642;
    ui.form1.top = 179;
    ui.form1.width = 1052;
    ui.form1.height = 692;
    ui.form1.caption = "hueLOUPE: line mode";
    ui.form1.visible = true;
    ui.form1.alphaBlend = true;
    ui.form1.alphaBlendValue = 255;

    ui.form3 = FormModel{};
    ui.form3.left = 279;
    ui.form3.top = 207;
    ui.form3.width = 300;
    ui.form3.height = 289;
    ui.form3.visible = false;
    ui.form3.alphaBlend = true;
    ui.form3.alphaBlendValue = 180;
}

// Controls placed directly on the main window.
void defineFormControls(WindowModel& ui) {
    place(ui.Image2, 0, 0, 285, 288);
    place(ui.Image3, 0, 362, 200, 280);
    place(ui.Image1, 0, -12, 300, 300);
    place(ui.Image5, 440, 368, 8, 280);
    ui.Image5.visible = false;
    place(ui.Image5a, 440, 368, 8, 280);
    ui.Image5a.visible = false;
    place(ui.Image6, 464, 368, 16, 280);
    ui.Image6.visible = false;
    place(ui.Image7, 492, 368, 8, 280);
    ui.Image7.visible = false;
    place(ui.Image8, 576, 416, 300, 300);
    ui.Image8.visible = false;
    place(ui.Chart1, 288, 144, 129, 112);

    hiddenCheckBox(ui.cbLumNoise, 352, 408);
    hiddenCheckBox(ui.cbRNoise, 352, 420);
    hiddenCheckBox(ui.cbGNoise, 352, 437);
    hiddenCheckBox(ui.cbBNoise, 352, 452);
    hiddenCheckBox(ui.cbSATNoise, 384, 423);
    hiddenCheckBox(ui.cbHUENoise, 384, 437);
    hiddenCheckBox(ui.cbCbNoise, 368, 437);
    hiddenCheckBox(ui.cbCrNoise, 368, 452);

    place(ui.UpDown1, 848, 424, 17, 36);
    ui.UpDown1.visible = false;
    ui.UpDown1.minPosition = 0;
    ui.UpDown1.maxPosition = 360;
    ui.UpDown1.position = 0;

    place(ui.lbTime, 504, 176, 43, 16);
    ui.lbTime.visible = false;
    place(ui.Panel_Minimize, 624, 40, 200, 72);
    ui.Panel_Minimize.visible = false;
}

// Panel1: the magnifier and its labels.
void defineMagnifierPanel(WindowModel& ui) {
    place(ui.Panel1, 201, 281, 265, 84);
    place(ui.Label4, 85, 4, 50, 14);
    place(ui.Label5, 85, 18, 50, 14);
    place(ui.Label6, 85, 33, 50, 14);
    place(ui.lbNum, 85, 56, 81, 15);
    ui.lbNum.caption = "pixel no.";
    place(ui.Image12, 0, 2, 80, 80);
}

// Panel2: the main readouts, the averaging and log buttons and the layer check boxes.
void defineReadoutPanel(WindowModel& ui) {
    place(ui.Panel2, 0, 281, 200, 84);
    place(ui.Label2, 4, 5, 50, 14);
    place(ui.Label1, 128, 5, 50, 14);
    button(ui.btAverageAdd, 76, 50, 24, 23, "+", true);
    button(ui.btAverageDelete, 98, 50, 24, 23, "X", true);
    button(ui.btAppend, 128, 49, 35, 24, "Add", false);
    button(ui.btSave, 161, 49, 35, 24, "Save", false);
    checkBox(ui.cbY, 78, 2, false);
    checkBox(ui.cbHUE, 79, 24, false);
    checkBox(ui.cbLumRes, 92, 2, false);
    checkBox(ui.cbRGB, 178, 2, true);
    place(ui.Label3, 136, 47, 25, 17);
    ui.Label3.caption = "Help";
    ui.Label3.fontColor = kHelpBlue;
}

// Panel3: the noise view, its two parameters and the noise labels.
void defineNoisePanel(WindowModel& ui) {
    place(ui.Panel3, 464, 281, 555, 84);
    place(ui.Image4, 101, 3, 400, 69);
    trackBar(ui.TrackBar1, 302, 1, 10, 5);
    trackBar(ui.TrackBar2, 190, 1, 25, 10);
    noiseLabel(ui.lbNoiseY, 6, 4);
    noiseLabel(ui.lbNoiseR, 6, 18);
    noiseLabel(ui.lbNoiseG, 5, 32);
    noiseLabel(ui.lbNoiseB, 6, 47);
    noiseLabel(ui.lbNoiseCb, 47, 4);
    noiseLabel(ui.lbNoiseCr, 46, 18);
    noiseLabel(ui.lbNoiseSat, 46, 32);
    noiseLabel(ui.lbNoiseHUE, 46, 47);
}

// The stored window definition: what the main window and the overlay look like before
// FormCreate runs.
void defineWindows(WindowModel& ui) {
    ui = WindowModel{};
    defineForms(ui);
    defineFormControls(ui);
    defineMagnifierPanel(ui);
    defineReadoutPanel(ui);
    defineNoisePanel(ui);
    ui.Timer1Enabled = true;
    ui.Timer2Enabled = true;
    ui.Timer3Enabled = false;
}

// Step 1: the defaults up to the trace zoom.
void setDefaults(MeasuringState& s) {
    s.views.BACKCOLORVSCOPE = 0;
    s.views.FORM3ALPHABLENDVALUE = 180;
    s.views.IMG2VIEW = 1;
    s.views.IMG12VIEW = 1;
    s.views.ZOOM12 = 1;
    s.form.IMAGE8W = 1200;
    s.form.IMAGE8H = 1200;
    s.form.RESIZEF2 = s.form.IMAGE8W / 300.0;
    s.form.VSCOPEMIDPOS = 150;
    s.views.RESIZEF = 1;
}

// Step 7. The window keeps its start position unless that would put part of it off a smaller
// screen; then it moves left and up just enough (never past the top-left corner).
void setStartGeometry(Loupe& L, int screenWidth, int screenHeight) {
    auto& f = L.ui.form1;
    f.maxWidth = kMainMaxWidth;
    f.minWidth = kMainMinWidth;
    setFormWidth(f, kMainStartWidth);
    setFormHeight(f, kMainStartHeight);
    f.minHeight = 0;
    L.ui.Image2.width = kMainMaxWidth;
    L.ui.Image3.width = kMainMaxWidth;
    f.left = std::max(0, std::min(kMainStartLeft, screenWidth - f.width));
    f.top = std::max(0, std::min(kMainStartTop, screenHeight - f.height));
}

void resetNoiseFigures(NoiseStats& n) {
    n.STDVNOISER = 0;
    n.STDVNOISEG = 0;
    n.STDVNOISEB = 0;
    n.STDVNOISELUM = 0;
    n.STDVNOISESAT = 0;
    n.STDVNOISECB = 0;
    n.STDVNOISECR = 0;
    n.NOISECOLORDIST = 0;
}

void clearLabels(WindowModel& ui) {
    ui.Label1.caption.clear();
    ui.Label4.caption.clear();
    ui.Label5.caption.clear();
    ui.Label6.caption.clear();
}

// No points, no pending log row; the next "Add" starts the file with a header.
void resetLogState(Loupe& L) {
    auto& s = L.st;
    clearLabels(L.ui);
    s.points.NUMPOINTS = 0;
    s.log.BOOLSAVE = false;
    s.log.BOOLSTARTFILE = true;
    s.log.BOOLWRITEHEAD = true;
    L.ui.btSave.enabled = false;
    s.points.BOOLNEXT = true;
}

}  // namespace

void FormCreate(Loupe& L, int screenWidth, int screenHeight) {
    auto& s = L.st;
    auto& ui = L.ui;
    defineWindows(ui);

    setDefaults(s);
    s.bmp.BITMAP1 = BGRABitmap{};
    s.bmp.BITMAP3 = BGRABitmap{};
    s.views.INDCOLORSPACE = 0;
    s.colours.COLORSPACE.INIT();
    // The static pictures: colour strips and vectorscope background.
    ShowHUESpec(L, 255);
    ShowBackground_VecScope(L);
    ShowZoneSpec(L, 258);
    clearLabels(ui);
    s.views.INDVIS1 = 0;
    // We capture the whole screen at its native size (not scaled into the work area). The
    // capture buffer itself belongs to the screen source, which allocates it once.
    s.capture.SCREENBITMAPWIDTH = screenWidth;
    s.capture.SCREENBITMAPHEIGHT = screenHeight;
    setStartGeometry(L, screenWidth, screenHeight);
    s.points.NUMSELECT2 = 2;
    s.points.NUMSELECT1 = 1;
    resetLogState(L);
    ui.cbY.visible = true;
    ui.cbRGB.visible = true;
    ui.cbHUE.visible = true;
    s.line.BOOLCOLAREA = false;
    s.line.BOOLCUR = true;
    Image2DblClick(L);
    ui.btSave.visible = false;
    s.log.BOOLNEWIMAGECOPY = false;
    s.log.BOOLSHOWIMAGECOPY = false;
    s.fit.BOOLFREEZEMAX = false;
    s.trace = TraceColours{};
    resetNoiseFigures(s.noise);
    s.noise.MAXNOISE = 2 * ui.TrackBar2.position;
    s.noise.AVNUM = 10 * ui.TrackBar1.position;
    s.views.ZOOM12 = 10;
    s.form.BOOLFORM3ACTIVE = false;
    // The toolkit lays a window out when it is first shown; the model does it here, so the
    // panels and images match the start height before the first pass.
    FormResize(L);
}

void pollKeys(Loupe& L, KeyState q, KeyState w) {
    const auto down = [](KeyState k) { return k == -128 || k == -127; };
    const auto up = [](KeyState k) { return k == 0 || k == 1; };
    if (down(q)) {
        KPress(L, "yy");
    }
    if (up(q)) {
        L.st.points.BOOLNEXT = true;
    }
    if (down(w)) {
        Label1DblClick(L);
    }
    L.ui.lbTime.caption = std::to_string(w);
}

void Timer2Timer(Loupe& L) {
    L.ui.Timer2Enabled = false;
    L.ui.Image1.visible = false;
    Image3DblClick(L);
}

void Timer3Timer(Loupe& L) {
    L.ui.form3.alphaBlendValue = L.st.views.FORM3ALPHABLENDVALUE & 255;
    L.ui.Timer3Enabled = false;
}

bool FormCloseQuery(Loupe& L) {
    auto& ui = L.ui;
    if (ui.Timer2Enabled) {
        return false;
    }
    if (ui.form1.height <= kFoldedHeight) {
        return true;
    }
    // Fold instead of closing. The overlay's placement needs no reset here: it is centred on
    // the main window only when first opened and keeps its place from then on, so unfolding
    // shows it where it was (and one never opened is still centred when it first opens).
    L.st.views.FORM1H = ui.form1.height;
    L.st.views.FORM1W = ui.form1.width;
    L.st.form.FORM3H = kFoldedHeight;
    setFormHeight(ui.form1, kFoldedHeight);
    ui.form3.visible = false;
    place(ui.Panel_Minimize, 0, 0, ui.form1.width, 40);
    ui.Panel_Minimize.visible = true;
    return false;
}

void FormClose(Loupe& L) {
    L.ui.Timer1Enabled = false;
}

}  // namespace hueloupe
