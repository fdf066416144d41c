// The two working modes, the lower-panel switch and the captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

struct Modes : ::testing::Test {
    Loupe L;
    void SetUp() override { FormCreate(L, 1920, 1080); }
    void pickPoints(int n) {
        for (int i = 1; i <= n; ++i) {
            L.st.sample.MOUSEPOSX = 10 * i;
            KPress(L, "q");
            FormKeyUp(L);
        }
    }
    std::vector<Control*> noiseBoxes() {
        auto& ui = L.ui;
        return {&ui.cbLumNoise, &ui.cbRNoise,  &ui.cbGNoise,   &ui.cbBNoise,
                &ui.cbCbNoise,  &ui.cbCrNoise, &ui.cbSATNoise, &ui.cbHUENoise};
    }
};

TEST_F(Modes, LineModeEmptiesThePickListAndHidesTheLogButtons) {
    Image3DblClick(L);
    pickPoints(3);
    L.st.views.ZOOM12 = 4;
    L.ui.Image2.left = 8;
    L.ui.form3.caption = "overlay";
    L.ui.Image3.canvas.recreate(10, 10, BGRA(255, 255, 255));

    Image2DblClick(L);
    const auto& ui = L.ui;
    EXPECT_TRUE(lineMode(ui));
    EXPECT_EQ(ui.Image3.left, 0);
    EXPECT_EQ(ui.Image3.top, 0);
    EXPECT_EQ(L.st.points.NUMPOINTS, 0);
    EXPECT_EQ(L.st.points.NUMSELECT, 0);
    EXPECT_TRUE(L.st.points.BOOLNEXT);
    EXPECT_EQ(ui.lbNum.caption, "0 of 0");
    EXPECT_EQ(ui.Image2.left, 0);
    EXPECT_EQ(L.st.views.ZOOM12, 10);
    EXPECT_FALSE(ui.btAppend.visible);
    EXPECT_FALSE(ui.btAppend.enabled);
    EXPECT_FALSE(ui.btSave.visible);
    EXPECT_FALSE(ui.btSave.enabled);
    for (const Control* c : {&ui.cbY, &ui.cbRGB, &ui.cbHUE, &ui.cbLumRes}) {
        EXPECT_TRUE(c->visible);
    }
    EXPECT_EQ(ui.form1.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");
    EXPECT_EQ(ui.form3.caption, "overlay");
    // The plot's picture is cleared to black at the plot's size.
    ASSERT_EQ(ui.Image3.canvas.width(), ui.Image3.width);
    ASSERT_EQ(ui.Image3.canvas.height(), ui.Image3.height);
    EXPECT_EQ(ui.Image3.canvas.getPixel(5, 5), BGRA(0, 0, 0));
    EXPECT_EQ(ui.Panel1.visible, true);
    EXPECT_EQ(L.st.views.INDVIS1, 0);
}

TEST_F(Modes, LineModeLimitsTheWindowWidth) {
    Image3DblClick(L);
    L.ui.form1.maxWidth = 4000;
    L.ui.form1.width = 2500;
    Image2DblClick(L);
    EXPECT_EQ(L.ui.form1.maxWidth, 1920);
    EXPECT_EQ(L.ui.form1.width, 1920);
}

TEST_F(Modes, LineModeShowsTheStripsTheCheckBoxesAskFor) {
    struct Case {
        bool y, hue, huePlotStrip;  // cbY, cbHUE, Image5 shown by the plot
        bool zone, hueStrips;
        int image5Left, image3Left;
    };
    const std::vector<Case> cases = {
        {false, false, false, false, false, 0, 0}, {true, false, false, true, false, 8, 8},
        {false, true, false, false, true, 0, 0},   {false, true, true, false, true, 0, 8},
        {true, true, true, true, true, 8, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + std::to_string(c.hue) + std::to_string(c.huePlotStrip));
        Image3DblClick(L);
        L.ui.cbY.checked = c.y;
        L.ui.cbHUE.checked = c.hue;
        L.ui.Image5.visible = c.huePlotStrip;
        L.ui.form1.width = 700;
        Image2DblClick(L);
        EXPECT_EQ(L.ui.Image7.visible, c.zone);
        EXPECT_EQ(L.ui.Image5a.visible, c.hueStrips);
        EXPECT_EQ(L.ui.Image6.visible, c.hueStrips);
        EXPECT_EQ(L.ui.Image5.left, c.image5Left);
        EXPECT_EQ(L.ui.Image3.left, c.image3Left);
        if (c.hueStrips) {
            EXPECT_EQ(L.ui.Image6.left, 700 - 16);
        }
    }
}

TEST_F(Modes, MultiPatchModeKeepsThePointsAndShowsTheLogButtons) {
    pickPoints(2);
    L.ui.cbY.checked = true;
    L.ui.Image7.visible = true;
    L.ui.Image5.visible = true;
    L.ui.Image5a.visible = true;
    L.ui.Image6.visible = true;
    Image3DblClick(L);
    const auto& ui = L.ui;
    EXPECT_FALSE(lineMode(ui));
    EXPECT_EQ(L.st.points.NUMPOINTS, 2);
    EXPECT_EQ(L.st.points.ARRPX[2], 20);
    for (const Control* c : {&ui.Image5, &ui.Image5a, &ui.Image6, &ui.Image7}) {
        EXPECT_FALSE(c->visible);
    }
    EXPECT_TRUE(ui.btAverageAdd.visible);
    EXPECT_TRUE(ui.btAverageDelete.visible);
    EXPECT_TRUE(ui.btAppend.visible);
    EXPECT_FALSE(ui.btAppend.enabled);  // until the next key command
    EXPECT_TRUE(ui.btSave.visible);
    EXPECT_FALSE(ui.btSave.enabled);
    EXPECT_EQ(ui.form1.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
    EXPECT_EQ(ui.form3.caption, ui.form1.caption);

    KPress(L, "b");
    EXPECT_TRUE(L.ui.btAppend.enabled);
}

TEST_F(Modes, NoisePanelCannotBeShownInMultiPatchMode) {
    Image3DblClick(L);
    for (int i = 0; i < 2; ++i) {
        Label4DblClick(L);
        EXPECT_EQ(L.st.views.INDVIS1, 0);
        EXPECT_TRUE(L.ui.Panel1.visible);
        EXPECT_FALSE(L.ui.Panel3.visible);
        EXPECT_TRUE(L.st.noise.BOOLIMAGE4HIST);
        EXPECT_FALSE(L.ui.TrackBar1.visible);
    }
}

TEST_F(Modes, PanelSwitchAlternatesInLineModeAndClearsAllNoiseBoxesButHue) {
    L.ui.Panel1.left = 201;
    L.ui.Panel3.left = 464;
    for (Control* box : noiseBoxes()) {
        box->checked = true;
    }
    Label4DblClick(L);
    const auto& ui = L.ui;
    EXPECT_EQ(L.st.views.INDVIS1, 1);
    EXPECT_TRUE(ui.Panel3.visible);
    EXPECT_FALSE(ui.Panel1.visible);
    EXPECT_EQ(ui.Panel3.left, 201);
    EXPECT_TRUE(ui.TrackBar1.visible);
    EXPECT_TRUE(ui.TrackBar2.visible);
    EXPECT_FALSE(L.st.noise.BOOLIMAGE4HIST);
    for (Control* box : noiseBoxes()) {
        EXPECT_EQ(box->checked, box == &L.ui.cbHUENoise);
    }

    L.ui.cbRNoise.checked = true;
    Label4DblClick(L);
    EXPECT_EQ(L.st.views.INDVIS1, 0);
    EXPECT_TRUE(ui.Panel1.visible);
    EXPECT_FALSE(ui.Panel3.visible);
    EXPECT_TRUE(L.st.noise.BOOLIMAGE4HIST);
    EXPECT_FALSE(ui.TrackBar1.visible);
    EXPECT_FALSE(ui.cbRNoise.checked);
    EXPECT_TRUE(ui.cbHUENoise.checked);
}

TEST_F(Modes, NoiseLabelsWearTheirTraceColoursWhenTheNoisePanelShows) {
    const auto& ui = L.ui;
    EXPECT_EQ(ui.lbNoiseB.fontColor, kOrange);
    Label4DblClick(L);
    struct Case {
        const Control* label;
        std::uint32_t colour;
    };
    const std::vector<Case> cases = {
        {&ui.lbNoiseY, 0x00FFFFFFu},   {&ui.lbNoiseR, 0x000000FFu},   {&ui.lbNoiseG, 0x0000FF00u},
        {&ui.lbNoiseB, 0x00FF5050u},   {&ui.lbNoiseCb, 0x00FFFF00u},  {&ui.lbNoiseCr, 0x00FF80FFu},
        {&ui.lbNoiseSat, 0x0000FFFFu}, {&ui.lbNoiseHUE, 0x00FF00FFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.label->fontColor, c.colour);
    }
}

TEST_F(Modes, UncheckingANoiseBoxReportsTheChange) {
    // No box changes: the log header request stays as it was.
    L.st.log.BOOLWRITEHEAD = false;
    Label4DblClick(L);
    EXPECT_FALSE(L.st.log.BOOLWRITEHEAD);
    // A box that changes reports to the strip layout, which asks for a new header.
    L.ui.cbBNoise.checked = true;
    Label4DblClick(L);
    EXPECT_TRUE(L.st.log.BOOLWRITEHEAD);
}

TEST_F(Modes, CaptionsNameTheModeInBothWindows) {
    L.ui.form3.caption.clear();
    setCaptions(L);
    EXPECT_EQ(L.ui.form1.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");
    EXPECT_EQ(L.ui.form3.caption, L.ui.form1.caption);
    L.st.colours.COLORSPACE.NAME_COLORSPACE = "model";
    L.ui.Image3.visible = false;
    setCaptions(L);
    EXPECT_EQ(L.ui.form1.caption, "hueLOUPE: multi patch mode / model");
    EXPECT_EQ(L.ui.form3.caption, "hueLOUPE: multi patch mode / model");
}

}  // namespace
}  // namespace hueloupe
