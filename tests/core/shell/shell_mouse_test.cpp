// Mouse handlers of the main window and the check-box change path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loupe.h"
#include "core/shell/mouse.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

MouseInput left(int x = 0, int y = 0) {
    return {.left = true, .x = x, .y = y};
}
MouseInput right(int x = 0, int y = 0) {
    return {.right = true, .x = x, .y = y};
}
MouseInput middle() {
    return {.middle = true};
}
MouseInput shiftOnly() {
    return {.shift = true};
}
MouseInput ctrlDrag(int y) {
    return {.left = true, .ctrl = true, .y = y};
}

struct Mouse : ::testing::Test {
    Loupe L;
    void SetUp() override { FormCreate(L, 1920, 1080); }
};

// ---- Colour model and overlay (readouts) ----

TEST_F(Mouse, RightClickOnTheReadoutsCyclesTheColourModel) {
    struct Case {
        int from, to;
        const char* name;
    };
    const std::vector<Case> cases = {
        {0, 1, "CIE-L*a*b* / CIE-L*C*H*, D65, 2deg"},
        {1, 2, "CIE-L*a*b* / L*S*H*, D65, 2deg"},
        {2, 0, "YCbCr / YCH, REC709"},
        {7, 0, "YCbCr / YCH, REC709"},
    };
    for (const auto& c : cases) {
        L.st.views.INDCOLORSPACE = c.from;
        Label2MouseDown(L, right());
        EXPECT_EQ(L.st.views.INDCOLORSPACE, c.to);
        EXPECT_EQ(L.ui.form1.caption, std::string("hueLOUPE: line mode / ") + c.name);
        EXPECT_EQ(L.ui.form3.caption, L.ui.form1.caption);
    }
}

TEST_F(Mouse, ModelCycleRedrawsTheGraticuleAndTheHueStrip) {
    L.st.form.IMAGE8W = 60;
    L.st.form.IMAGE8H = 40;
    L.ui.Image5a.height = 123;
    Label2MouseDown(L, right());
    EXPECT_EQ(L.st.bmp.BMP9.width(), 60);
    EXPECT_EQ(L.st.bmp.BMP9.height(), 40);
    EXPECT_EQ(L.st.bmp.BMP5A.height(), 123);
}

TEST_F(Mouse, MiddleClickOnTheReadoutsOpensTheOverlay) {
    Label2MouseDown(L, middle());
    EXPECT_TRUE(L.st.form.BOOLFORM3ACTIVE);
    EXPECT_TRUE(L.ui.form3.visible);
    EXPECT_EQ(L.st.views.INDCOLORSPACE, 0);
}

TEST_F(Mouse, RightAndMiddleTogetherDoBoth) {
    Label2MouseDown(L, {.right = true, .middle = true});
    EXPECT_EQ(L.st.views.INDCOLORSPACE, 1);
    EXPECT_TRUE(L.st.form.BOOLFORM3ACTIVE);
}

// ---- Sample bar view ----

TEST_F(Mouse, LeftClickSelectsThePatchUnderThePointer) {
    L.st.points.NUMPOINTS = 3;
    struct Case {
        int x, selected;
    };
    for (const Case c : {Case{0, 0}, Case{21, 0}, Case{22, 1}, Case{45, 1}, Case{46, 2},
                         Case{70, 3}, Case{2000, 3}}) {
        Image2MouseDown(L, left(c.x));
        EXPECT_EQ(L.st.points.NUMSELECT, c.selected) << "x = " << c.x;
        EXPECT_EQ(L.ui.lbNum.caption, std::to_string(c.selected) + " of 3");
    }
}

TEST_F(Mouse, RightClickCyclesTheSampleViewAndLeavesOtherValues) {
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{3, 1}, Case{0, 0}, Case{7, 7}}) {
        L.st.views.IMG2VIEW = c.from;
        Image2MouseDown(L, right());
        EXPECT_EQ(L.st.views.IMG2VIEW, c.to);
    }
}

TEST_F(Mouse, MiddleClickOnTheSampleViewSetsTheStartWidth) {
    L.ui.form1.width = 900;
    Image2MouseDown(L, middle());
    EXPECT_EQ(L.ui.form1.width, 285);
}

TEST_F(Mouse, ShiftClickOnTheSampleViewCyclesTheHeight) {
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{23, 365}, Case{106, 365}, Case{299, 365}, Case{300, 106},
                         Case{330, 106}, Case{359, 106}, Case{360, 645}, Case{365, 645},
                         Case{420, 645}, Case{421, 106}, Case{645, 106}}) {
        L.ui.form1.height = c.from;
        Image2MouseDown(L, shiftOnly());
        EXPECT_EQ(L.ui.form1.height, c.to) << "from " << c.from;
    }
}

TEST_F(Mouse, FlagsOfOnePressActIndependently) {
    L.ui.form1.height = 330;
    L.ui.form1.width = 900;
    L.st.points.NUMPOINTS = 2;
    Image2MouseDown(L, {.left = true, .right = true, .middle = true, .shift = true, .x = 30});
    EXPECT_EQ(L.st.points.NUMSELECT, 1);
    EXPECT_EQ(L.st.views.IMG2VIEW, 2);
    EXPECT_EQ(L.ui.form1.width, 285);
    EXPECT_EQ(L.ui.form1.height, 106);
}

// ---- Plot and strips ----

struct Plot : Mouse {
    void SetUp() override {
        Mouse::SetUp();
        L.st.line.IW = 400;
    }
};

TEST_F(Plot, LeftClickInTheColourAreaPlacesTheFirstCursor) {
    auto& line = L.st.line;
    line.BOOLIMAGE3RIGHTDOWN = true;
    line.IMAGE3CURSORX2 = 0.75;
    line.BOOLCOLAREA2 = true;
    Image3MouseDown(L, left(100, 263));
    EXPECT_TRUE(line.BOOLIMAGE3LEFTDOWN);
    EXPECT_FALSE(line.BOOLIMAGE3RIGHTDOWN);
    EXPECT_FALSE(line.BOOLCUR);
    EXPECT_TRUE(line.BOOLCOLAREA);
    EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX, 0.25);
    // The second cursor stays.
    EXPECT_TRUE(line.BOOLCOLAREA2);
    EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX2, 0.75);
}

TEST_F(Plot, ClickAboveTheColourAreaRemovesBothCursors) {
    for (const MouseInput m : {left(100, 262), right(100, 262), left(100, 0)}) {
        auto& line = L.st.line;
        line.IMAGE3CURSORX = 0.5;
        line.IMAGE3CURSORX2 = 0.75;
        line.BOOLCOLAREA = true;
        line.BOOLCOLAREA2 = true;
        line.BOOLCUR = false;
        Image3MouseDown(L, m);
        EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX, 0);
        EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX2, 0);
        EXPECT_FALSE(line.BOOLCOLAREA);
        EXPECT_FALSE(line.BOOLCOLAREA2);
        // Only the right button turns the pointer mark back on.
        EXPECT_EQ(line.BOOLCUR, m.right);
    }
}

TEST_F(Plot, RightClickInTheColourAreaPlacesTheSecondCursor) {
    auto& line = L.st.line;
    line.BOOLIMAGE3LEFTDOWN = true;
    Image3MouseDown(L, right(300, 400));
    EXPECT_FALSE(line.BOOLIMAGE3LEFTDOWN);
    EXPECT_TRUE(line.BOOLIMAGE3RIGHTDOWN);
    EXPECT_FALSE(line.BOOLCUR);
    EXPECT_TRUE(line.BOOLCOLAREA2);
    EXPECT_FALSE(line.BOOLCOLAREA);
    EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX2, 0.75);
}

TEST_F(Plot, WithoutAPlotWidthAClickMarksTheAreaButKeepsTheFraction) {
    auto& line = L.st.line;
    line.IW = 0;
    line.IMAGE3CURSORX = 0.6;
    line.IMAGE3CURSORX2 = 0.3;
    Image3MouseDown(L, left(100, 300));
    Image3MouseDown(L, right(100, 300));
    EXPECT_TRUE(line.BOOLCOLAREA);
    EXPECT_TRUE(line.BOOLCOLAREA2);
    EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX, 0.6);
    EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX2, 0.3);
}

TEST_F(Plot, MiddleClickFitsTheWindowToALongLine) {
    struct Case {
        double length;
        int width;
    };
    for (const Case c :
         {Case{150, 700}, Case{200, 700}, Case{200.5, 201}, Case{640.7, 641}, Case{5000, 1920}}) {
        L.ui.form1.width = 700;
        L.PLOTLINE.C = c.length;
        Image3MouseDown(L, middle());
        EXPECT_EQ(L.ui.form1.width, c.width) << "line " << c.length;
    }
}

TEST_F(Plot, ShiftClickTogglesBetweenTheTwoPlotHeights) {
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{23, 365}, Case{106, 365}, Case{364, 365}, Case{365, 645},
                         Case{644, 645}, Case{645, 365}, Case{800, 365}}) {
        L.ui.form1.height = c.from;
        Image3MouseDown(L, shiftOnly());
        EXPECT_EQ(L.ui.form1.height, c.to) << "from " << c.from;
    }
}

TEST_F(Plot, RightClickWithShiftPlacesTheCursorAndChangesTheHeight) {
    L.ui.form1.height = 365;
    Image3MouseDown(L, {.right = true, .shift = true, .x = 100, .y = 300});
    EXPECT_DOUBLE_EQ(L.st.line.IMAGE3CURSORX2, 0.25);
    EXPECT_EQ(L.ui.form1.height, 645);
}

TEST_F(Plot, DraggingMovesTheCursorOnlyInTheColourArea) {
    auto& line = L.st.line;
    line.IMAGE3CURSORX = 0.5;
    line.BOOLCUR = true;
    Image3MouseMove(L, left(100, 262));
    EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX, 0.5);
    EXPECT_FALSE(line.BOOLCOLAREA);
    EXPECT_TRUE(line.BOOLIMAGE3LEFTDOWN);
    EXPECT_FALSE(line.BOOLCUR);
    Image3MouseMove(L, left(300, 263));
    EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX, 0.75);
    EXPECT_TRUE(line.BOOLCOLAREA);
}

TEST_F(Plot, RightDragMovesTheSecondCursorAndKeepsThePointerMark) {
    auto& line = L.st.line;
    for (const bool cur : {true, false}) {
        line.BOOLCUR = cur;
        Image3MouseMove(L, right(40, 300));
        EXPECT_EQ(line.BOOLCUR, cur);
        EXPECT_TRUE(line.BOOLIMAGE3RIGHTDOWN);
        EXPECT_TRUE(line.BOOLCOLAREA2);
        EXPECT_DOUBLE_EQ(line.IMAGE3CURSORX2, 0.1);
    }
}

TEST_F(Plot, MoveWithoutButtonsChangesNothing) {
    auto& line = L.st.line;
    line.BOOLCUR = true;
    Image3MouseMove(L, {.ctrl = true, .x = 100, .y = 300});
    EXPECT_TRUE(line.BOOLCUR);
    EXPECT_FALSE(line.BOOLCOLAREA);
    EXPECT_FALSE(line.BOOLIMAGE3LEFTDOWN);
    EXPECT_EQ(L.ui.form1.alphaBlendValue, 255);
}

// ---- Fading ----

TEST_F(Mouse, CtrlDragFadesTheWindowByThePointersHeight) {
    struct Case {
        int y;
        int opacity;  // -1: unchanged
    };
    // Height 360: v = y.
    const std::vector<Case> cases = {{0, -1},    {50, -1},  {51, 51},  {200, 200},
                                     {255, 255}, {256, -1}, {360, -1}, {-10, -1}};
    for (const auto handler : {&Image2MouseMove, &Image3MouseMove}) {
        for (const auto& c : cases) {
            L.ui.form1.height = 360;
            L.ui.form1.alphaBlend = false;
            L.ui.form1.alphaBlendValue = 99;
            L.st.views.FORM1ALPHABLENDVALUE = 99;
            handler(L, ctrlDrag(c.y));
            const int expected = c.opacity < 0 ? 99 : c.opacity;
            EXPECT_TRUE(L.ui.form1.alphaBlend);
            EXPECT_EQ(L.ui.form1.alphaBlendValue, expected) << "y = " << c.y;
            EXPECT_EQ(L.st.views.FORM1ALPHABLENDVALUE, expected) << "y = " << c.y;
        }
    }
}

TEST_F(Mouse, FadeTruncatesTheOpacity) {
    L.ui.form1.height = 365;
    Image2MouseMove(L, ctrlDrag(100));  // 100 / 365 * 360 = 98.63
    EXPECT_EQ(L.ui.form1.alphaBlendValue, 98);
}

TEST_F(Mouse, DragWithoutCtrlOrLeftDoesNotFade) {
    L.ui.form1.height = 360;
    Image2MouseMove(L, left(0, 100));
    Image2MouseMove(L, {.right = true, .ctrl = true, .y = 100});
    EXPECT_EQ(L.ui.form1.alphaBlendValue, 255);
}

TEST_F(Mouse, FadeOnAWindowWithoutHeightIsHarmless) {
    L.ui.form1.height = 0;
    Image2MouseMove(L, ctrlDrag(100));
    EXPECT_EQ(L.ui.form1.alphaBlendValue, 255);
}

// ---- Noise view, track bars, check boxes ----

TEST_F(Mouse, NoiseViewClickTogglesTheHistogramAndTheTrackBars) {
    L.st.noise.BOOLIMAGE4HIST = false;
    Image4Click(L);
    EXPECT_TRUE(L.st.noise.BOOLIMAGE4HIST);
    EXPECT_FALSE(L.ui.TrackBar1.visible);
    EXPECT_FALSE(L.ui.TrackBar2.visible);
    Image4Click(L);
    EXPECT_FALSE(L.st.noise.BOOLIMAGE4HIST);
    EXPECT_TRUE(L.ui.TrackBar1.visible);
    EXPECT_TRUE(L.ui.TrackBar2.visible);
}

TEST_F(Mouse, TrackBarsSetAveragingLengthAndNoiseScale) {
    L.ui.TrackBar1.position = 7;
    TrackBar1Change(L);
    L.ui.TrackBar2.position = 25;
    TrackBar2Change(L);
    EXPECT_EQ(L.st.noise.AVNUM, 70);
    EXPECT_EQ(L.st.noise.MAXNOISE, 50);
}

TEST_F(Mouse, RightButtonOnTheFitBoxFreezesTheMaximum) {
    cbLumResMouseDown(L, left());
    EXPECT_FALSE(L.st.fit.BOOLFREEZEMAX);
    cbLumResMouseDown(L, right());
    EXPECT_TRUE(L.st.fit.BOOLFREEZEMAX);
    cbLumResMouseDown(L, right());
    EXPECT_FALSE(L.st.fit.BOOLFREEZEMAX);
    EXPECT_FALSE(L.ui.cbLumRes.checked);
}

TEST_F(Mouse, HueBoxLaysTheStripsBesideThePlotAndTheSampleView) {
    struct Case {
        bool zone, hue;
        int hueLeft, plotLeft, sampleLeft;
    };
    const std::vector<Case> cases = {
        {false, true, 0, 8, 8},
        {true, true, 8, 16, 16},
        {true, false, 8, 8, 8},
        {false, false, 0, 0, 5},  // no strip: the sample view keeps its place
    };
    for (const auto& c : cases) {
        L.ui.Image7.visible = c.zone;
        L.ui.cbHUE.checked = !c.hue;
        L.ui.Image2.left = 5;
        L.ui.Image3.left = 5;
        L.st.log.BOOLWRITEHEAD = false;
        setCheckBox(L, L.ui.cbHUE, c.hue);
        EXPECT_TRUE(L.st.log.BOOLWRITEHEAD);
        EXPECT_EQ(L.ui.Image5a.visible, c.hue);
        EXPECT_EQ(L.ui.Image6.visible, c.hue);
        EXPECT_EQ(L.ui.Image5a.left, c.hueLeft);
        EXPECT_EQ(L.ui.Image3.left, c.plotLeft);
        EXPECT_EQ(L.ui.Image2.left, c.sampleLeft);
    }
}

TEST_F(Mouse, ZoneBoxShowsTheZoneStripOnlyInLineMode) {
    L.ui.Image3.left = 5;
    setCheckBox(L, L.ui.cbY, true);
    EXPECT_TRUE(L.ui.Image7.visible);
    EXPECT_EQ(L.ui.Image5a.left, 8);
    EXPECT_EQ(L.ui.Image3.left, 8);
    setCheckBox(L, L.ui.cbHUE, true);
    setCheckBox(L, L.ui.cbY, false);
    EXPECT_FALSE(L.ui.Image7.visible);
    EXPECT_EQ(L.ui.Image5a.left, 0);
    EXPECT_EQ(L.ui.Image3.left, 8);

    Timer2Timer(L);  // multi-patch mode
    L.st.log.BOOLWRITEHEAD = false;
    L.ui.Image3.left = 5;
    setCheckBox(L, L.ui.cbY, true);
    EXPECT_FALSE(L.ui.Image7.visible);
    EXPECT_EQ(L.ui.Image3.left, 0);
    EXPECT_TRUE(L.st.log.BOOLWRITEHEAD);
}

TEST_F(Mouse, CheckBoxRunsItsHandlerOnlyWhenItsStateChanges) {
    L.st.log.BOOLWRITEHEAD = false;
    setCheckBox(L, L.ui.cbRGB, true);  // already checked
    EXPECT_FALSE(L.st.log.BOOLWRITEHEAD);
    setCheckBox(L, L.ui.cbRGB, false);
    EXPECT_FALSE(L.ui.cbRGB.checked);
    EXPECT_TRUE(L.st.log.BOOLWRITEHEAD);
}

TEST_F(Mouse, EachCheckBoxReportsToItsOwnHandler) {
    // cbHUEChange is the only handler that moves the plot to the strips' edge.
    L.ui.Image7.visible = true;
    for (Control* box : {&L.ui.cbLumRes, &L.ui.cbCbNoise, &L.ui.cbHUENoise}) {
        L.ui.Image3.left = 3;
        setCheckBox(L, *box, true);
        EXPECT_EQ(L.ui.Image3.left, 8);
    }
    L.ui.Image3.left = 3;
    setCheckBox(L, L.ui.cbRGB, false);
    EXPECT_EQ(L.ui.Image3.left, 3);
}

TEST_F(Mouse, NoiseLabelFlipsItsHiddenBox) {
    const std::vector<const Control*> boxes = {&L.ui.cbLumNoise, &L.ui.cbRNoise,  &L.ui.cbGNoise,
                                               &L.ui.cbBNoise,   &L.ui.cbCbNoise, &L.ui.cbCrNoise,
                                               &L.ui.cbSATNoise, &L.ui.cbHUENoise};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        L.st.log.BOOLWRITEHEAD = false;
        noiseLabelClick(L, i);
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(boxes[j]->checked, j == i);
        }
        EXPECT_TRUE(L.st.log.BOOLWRITEHEAD);
        L.st.log.BOOLWRITEHEAD = false;
        noiseLabelClick(L, i);
        EXPECT_FALSE(boxes[i]->checked);
        EXPECT_TRUE(L.st.log.BOOLWRITEHEAD);
    }
}

TEST_F(Mouse, NoiseLabelIndexOutsideTheEightIsIgnored) {
    L.st.log.BOOLWRITEHEAD = false;
    noiseLabelClick(L, -1);
    noiseLabelClick(L, 8);
    EXPECT_FALSE(L.st.log.BOOLWRITEHEAD);
}

}  // namespace
}  // namespace hueloupe
