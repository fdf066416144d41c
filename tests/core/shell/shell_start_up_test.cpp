// Start-up state, the timers' handlers, the key poll and the close behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/overlay.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

constexpr KeyState kDown = -128;
constexpr KeyState kDownToggled = -127;
constexpr KeyState kUp = 0;
constexpr KeyState kUpToggled = 1;

struct Started : ::testing::Test {
    Loupe L;
    void SetUp() override { FormCreate(L, 1920, 1080); }
};

struct ControlCase {
    const char* name;
    const Control* control;
    int left, top, width, height;
    bool visible;
};

TEST_F(Started, ControlsStandWhereTheWindowDefinitionPutsThem) {
    const std::vector<ControlCase> cases = {
        {"Image1", &L.ui.Image1, 0, -12, 300, 300, true},
        {"Image6", &L.ui.Image6, 464, 368, 16, 255, false},
        {"Image8", &L.ui.Image8, 576, 416, 300, 300, false},
        {"Chart1", &L.ui.Chart1, 288, 144, 1, 1, true},
        {"cbLumNoise", &L.ui.cbLumNoise, 352, 408, 13, 19, false},
        {"cbRNoise", &L.ui.cbRNoise, 352, 420, 13, 19, false},
        {"cbGNoise", &L.ui.cbGNoise, 352, 437, 13, 19, false},
        {"cbBNoise", &L.ui.cbBNoise, 352, 452, 13, 19, false},
        {"cbSATNoise", &L.ui.cbSATNoise, 384, 423, 13, 19, false},
        {"cbHUENoise", &L.ui.cbHUENoise, 384, 437, 13, 19, false},
        {"cbCbNoise", &L.ui.cbCbNoise, 368, 437, 13, 19, false},
        {"cbCrNoise", &L.ui.cbCrNoise, 368, 452, 13, 19, false},
        {"Panel1", &L.ui.Panel1, 201, 281, 265, 84, true},
        {"Label4", &L.ui.Label4, 85, 4, 50, 14, true},
        {"Label5", &L.ui.Label5, 85, 18, 50, 14, true},
        {"Label6", &L.ui.Label6, 85, 33, 50, 14, true},
        {"lbNum", &L.ui.lbNum, 85, 56, 81, 15, true},
        {"Image12", &L.ui.Image12, 0, 2, 80, 80, true},
        {"Panel2", &L.ui.Panel2, 0, 281, 200, 84, true},
        {"Label2", &L.ui.Label2, 4, 5, 50, 14, true},
        {"Label1", &L.ui.Label1, 128, 5, 50, 14, true},
        {"btAverageAdd", &L.ui.btAverageAdd, 76, 50, 24, 23, true},
        {"btAverageDelete", &L.ui.btAverageDelete, 98, 50, 24, 23, true},
        {"btAppend", &L.ui.btAppend, 128, 49, 35, 24, false},
        {"btSave", &L.ui.btSave, 161, 49, 35, 24, false},
        {"cbY", &L.ui.cbY, 78, 2, 13, 19, true},
        {"cbHUE", &L.ui.cbHUE, 79, 24, 13, 19, true},
        {"cbLumRes", &L.ui.cbLumRes, 92, 2, 13, 19, true},
        {"cbRGB", &L.ui.cbRGB, 178, 2, 13, 19, true},
        {"Label3", &L.ui.Label3, 136, 47, 25, 17, true},
        {"Panel3", &L.ui.Panel3, 464, 281, 555, 84, false},
        {"Image4", &L.ui.Image4, 101, 3, 400, 69, true},
        {"TrackBar1", &L.ui.TrackBar1, 302, 32, 100, 18, false},
        {"TrackBar2", &L.ui.TrackBar2, 190, 32, 100, 18, false},
        {"UpDown1", &L.ui.UpDown1, 848, 424, 17, 36, false},
        {"lbTime", &L.ui.lbTime, 504, 176, 43, 16, false},
        {"Panel_Minimize", &L.ui.Panel_Minimize, 624, 40, 200, 72, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Control& ctl = *c.control;
        EXPECT_EQ(ctl.left, c.left);
        EXPECT_EQ(ctl.top, c.top);
        EXPECT_EQ(ctl.width, c.width);
        EXPECT_EQ(ctl.height, c.height);
        EXPECT_EQ(ctl.visible, c.visible);
    }
}

TEST_F(Started, NoiseLabelsStandInTwoColumnsOfTheNoisePanel) {
    const auto& ui = L.ui;
    const std::vector<std::pair<const Control*, std::pair<int, int>>> cases = {
        {&ui.lbNoiseY, {6, 4}},     {&ui.lbNoiseR, {6, 18}},    {&ui.lbNoiseG, {5, 32}},
        {&ui.lbNoiseB, {6, 47}},    {&ui.lbNoiseCb, {47, 4}},   {&ui.lbNoiseCr, {46, 18}},
        {&ui.lbNoiseSat, {46, 32}}, {&ui.lbNoiseHUE, {46, 47}},
    };
    for (const auto& [label, pos] : cases) {
        EXPECT_EQ(label->left, pos.first);
        EXPECT_EQ(label->top, pos.second);
        EXPECT_EQ(label->fontColor, kOrange);
    }
}

TEST_F(Started, ControlsStartWithTheirCaptionsStatesAndRanges) {
    const auto& ui = L.ui;
    EXPECT_EQ(ui.btAverageAdd.caption, "+");
    EXPECT_EQ(ui.btAverageDelete.caption, "X");
    EXPECT_EQ(ui.btAppend.caption, "Add");
    EXPECT_FALSE(ui.btAppend.enabled);
    EXPECT_EQ(ui.btSave.caption, "Save");
    EXPECT_FALSE(ui.btSave.enabled);
    EXPECT_EQ(ui.Label3.caption, "Help");
    EXPECT_EQ(ui.Label3.fontColor, 0x00FF9640u);  // 64, 150, 255
    EXPECT_EQ(ui.cbY.fontColor, kOrange);
    // The start-up's switch to line mode writes the (empty) pick count over "pixel no.".
    EXPECT_EQ(ui.lbNum.caption, "0 of 0");
    EXPECT_TRUE(ui.Label1.caption.empty());
    EXPECT_TRUE(ui.Label4.caption.empty());

    EXPECT_FALSE(ui.cbY.checked);
    EXPECT_FALSE(ui.cbHUE.checked);
    EXPECT_FALSE(ui.cbLumRes.checked);
    EXPECT_TRUE(ui.cbRGB.checked);
    for (const Control* box : {&ui.cbLumNoise, &ui.cbRNoise, &ui.cbGNoise, &ui.cbBNoise,
                               &ui.cbSATNoise, &ui.cbHUENoise, &ui.cbCbNoise, &ui.cbCrNoise}) {
        EXPECT_FALSE(box->checked);
    }

    EXPECT_EQ(ui.TrackBar1.minPosition, 1);
    EXPECT_EQ(ui.TrackBar1.maxPosition, 10);
    EXPECT_EQ(ui.TrackBar1.position, 5);
    EXPECT_EQ(ui.TrackBar2.minPosition, 1);
    EXPECT_EQ(ui.TrackBar2.maxPosition, 25);
    EXPECT_EQ(ui.TrackBar2.position, 10);
    EXPECT_EQ(ui.UpDown1.minPosition, 0);
    EXPECT_EQ(ui.UpDown1.maxPosition, 360);
    EXPECT_EQ(ui.UpDown1.position, 0);

    EXPECT_TRUE(ui.Timer1Enabled);
    EXPECT_TRUE(ui.Timer2Enabled);
    EXPECT_FALSE(ui.Timer3Enabled);
    EXPECT_FALSE(ui.scopeInOverlay);
}

TEST_F(Started, StateStartsWithItsDefaults) {
    const auto& s = L.st;
    EXPECT_EQ(s.views.BACKCOLORVSCOPE, 0);
    EXPECT_EQ(s.views.FORM3ALPHABLENDVALUE, 180);
    EXPECT_EQ(s.views.IMG2VIEW, 1);
    EXPECT_EQ(s.views.IMG12VIEW, 1);
    EXPECT_EQ(s.views.ZOOM12, 10);
    EXPECT_EQ(s.form.IMAGE8W, 1200);
    EXPECT_EQ(s.form.IMAGE8H, 1200);
    EXPECT_DOUBLE_EQ(s.form.RESIZEF2, 4.0);
    EXPECT_EQ(s.form.VSCOPEMIDPOS, 150);
    EXPECT_EQ(s.views.RESIZEF, 1);
    EXPECT_EQ(s.views.INDCOLORSPACE, 0);
    EXPECT_EQ(s.views.INDVIS1, 0);
    EXPECT_EQ(s.points.NUMSELECT1, 1);
    EXPECT_EQ(s.points.NUMSELECT2, 2);
    EXPECT_EQ(s.points.NUMPOINTS, 0);
    EXPECT_TRUE(s.points.BOOLNEXT);
    EXPECT_FALSE(s.log.BOOLSAVE);
    EXPECT_TRUE(s.log.BOOLSTARTFILE);
    EXPECT_TRUE(s.log.BOOLWRITEHEAD);
    EXPECT_FALSE(s.line.BOOLCOLAREA);
    EXPECT_TRUE(s.line.BOOLCUR);
    EXPECT_FALSE(s.log.BOOLNEWIMAGECOPY);
    EXPECT_FALSE(s.log.BOOLSHOWIMAGECOPY);
    EXPECT_FALSE(s.fit.BOOLFREEZEMAX);
    EXPECT_EQ(s.noise.MAXNOISE, 20);
    EXPECT_EQ(s.noise.AVNUM, 50);
    EXPECT_FALSE(s.form.BOOLFORM3ACTIVE);
    EXPECT_EQ(s.trace.COLORB, BGRA(80, 80, 255, 200));
    EXPECT_EQ(s.trace.COLORCR, BGRA(255, 128, 255, 200));
    // The graticule is drawn at the start size of the scope bitmap.
    EXPECT_EQ(s.bmp.BMP9.width(), 1200);
    EXPECT_EQ(s.bmp.BMP9.height(), 1200);
}

TEST_F(Started, WindowsHaveTheirStartGeometry) {
    const auto& f = L.ui.form1;
    EXPECT_EQ(f.width, 285);
    EXPECT_EQ(f.height, 365);
    EXPECT_EQ(f.left, 880);
    EXPECT_EQ(f.top, 300);
    EXPECT_EQ(f.maxWidth, 1920);
    EXPECT_EQ(f.minWidth, 200);
    EXPECT_EQ(f.minHeight, 0);
    EXPECT_TRUE(f.visible);
    EXPECT_TRUE(f.alphaBlend);

    const auto& o = L.ui.form3;
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 289);
    EXPECT_EQ(o.left, 279);
    EXPECT_EQ(o.top, 207);
    EXPECT_FALSE(o.visible);
    EXPECT_TRUE(o.alphaBlend);
    EXPECT_EQ(o.alphaBlendValue, 180);
}

TEST_F(Started, CaptureSizeIsTheScreenSize) {
    Loupe small;
    FormCreate(small, 1366, 768);
    EXPECT_EQ(small.st.capture.SCREENBITMAPWIDTH, 1366);
    EXPECT_EQ(small.st.capture.SCREENBITMAPHEIGHT, 768);
}

TEST(StartUp, WindowStaysOnAScreenSmallerThanItsStartPosition) {
    struct Case {
        int screenW, screenH, left, top;
    };
    const std::vector<Case> cases = {
        {1920, 1080, 880, 300},  // room enough: the start position
        {1165, 665, 880, 300},   // exactly enough
        {1024, 600, 739, 235},   // moved left and up to the edges
        {250, 300, 0, 0},        // smaller than the window: its top-left corner stays visible
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        Loupe L;
        FormCreate(L, c.screenW, c.screenH);
        EXPECT_EQ(L.ui.form1.left, c.left);
        EXPECT_EQ(L.ui.form1.top, c.top);
    }
}

TEST_F(Started, LayoutFitsTheStartHeight) {
    const auto& ui = L.ui;
    EXPECT_EQ(ui.Image2.width, 1920);
    EXPECT_EQ(ui.Image2.height, 281);
    EXPECT_EQ(ui.Image3.width, 1920);
    EXPECT_EQ(ui.Image3.height, 281);
    EXPECT_EQ(ui.Panel1.top, 281);
    EXPECT_EQ(ui.Panel2.top, 281);
    EXPECT_EQ(ui.Panel3.top, 281);
    // s = 281 / 280: hue strips Trunc(255 s) = 255, zone strip Trunc(281 - 23 s) = 257.
    EXPECT_EQ(ui.Image5a.height, 255);
    EXPECT_EQ(ui.Image7.height, 257);
}

TEST_F(Started, OpensInLineModeAndTurnsIntoMultiPatchModeAfterTheSplash) {
    EXPECT_TRUE(lineMode(L.ui));
    EXPECT_TRUE(L.ui.Panel1.visible);
    EXPECT_EQ(L.ui.form1.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");

    Timer2Timer(L);
    EXPECT_FALSE(L.ui.Timer2Enabled);
    EXPECT_FALSE(L.ui.Image1.visible);
    EXPECT_FALSE(lineMode(L.ui));
    EXPECT_EQ(L.ui.form1.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
    EXPECT_EQ(L.ui.form3.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
}

TEST_F(Started, FadeTickRestoresTheOverlaysRestingOpacityAsAByte) {
    struct Case {
        int resting, expected;
    };
    for (const Case c : {Case{180, 180}, Case{255, 255}, Case{300, 44}}) {
        L.st.views.FORM3ALPHABLENDVALUE = c.resting;
        L.ui.form3.alphaBlendValue = 0;
        L.ui.Timer3Enabled = true;
        Timer3Timer(L);
        EXPECT_EQ(L.ui.form3.alphaBlendValue, c.expected);
        EXPECT_FALSE(L.ui.Timer3Enabled);
    }
}

TEST_F(Started, CloseIsRefusedDuringTheSplashThenFoldsThenCloses) {
    EXPECT_FALSE(FormCloseQuery(L));
    EXPECT_EQ(L.ui.form1.height, 365);
    EXPECT_FALSE(L.ui.Panel_Minimize.visible);

    Timer2Timer(L);
    L.ui.form1.width = 500;
    L.ui.form3.visible = true;
    EXPECT_FALSE(FormCloseQuery(L));
    EXPECT_EQ(L.ui.form1.height, 23);
    EXPECT_EQ(L.ui.form1.width, 500);
    EXPECT_EQ(L.st.views.FORM1H, 365);
    EXPECT_EQ(L.st.views.FORM1W, 500);
    EXPECT_EQ(L.st.form.FORM3H, 23);
    EXPECT_FALSE(L.ui.form3.visible);
    const Control& bar = L.ui.Panel_Minimize;
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.width, 500);
    EXPECT_EQ(bar.height, 40);

    EXPECT_TRUE(FormCloseQuery(L));
    EXPECT_EQ(L.st.views.FORM1H, 365);  // the second request does not fold again
}

TEST_F(Started, WindowOfTwentyFourPixelsStillFolds) {
    Timer2Timer(L);
    L.ui.form1.height = 24;
    EXPECT_FALSE(FormCloseQuery(L));
    EXPECT_EQ(L.ui.form1.height, 23);
    L.ui.form1.height = 10;
    EXPECT_TRUE(FormCloseQuery(L));
}

TEST_F(Started, CloseStopsTheSamplingTimer) {
    FormClose(L);
    EXPECT_FALSE(L.ui.Timer1Enabled);
}

TEST_F(Started, HeldQPlacesOnePointPerPress) {
    Timer2Timer(L);
    struct Poll {
        KeyState q;
        int mouseX;
        int expectedPoints;
    };
    const std::vector<Poll> polls = {
        {kDown, 10, 1},        {kDown, 20, 1}, {kDownToggled, 30, 1}, {kUp, 40, 1},
        {kDownToggled, 50, 2}, {kDown, 60, 2}, {kUpToggled, 70, 2},   {kDown, 80, 3},
    };
    for (const auto& p : polls) {
        L.st.sample.MOUSEPOSX = p.mouseX;
        pollKeys(L, p.q, kUp);
        EXPECT_EQ(L.st.points.NUMPOINTS, p.expectedPoints) << "pointer at " << p.mouseX;
    }
    EXPECT_EQ(L.st.points.ARRPX[1], 10);
    EXPECT_EQ(L.st.points.ARRPX[2], 50);
    EXPECT_EQ(L.st.points.ARRPX[3], 80);
}

TEST_F(Started, KeyStatesOtherThanUpDoNotRearmTheLatch) {
    Timer2Timer(L);
    pollKeys(L, kDown, kUp);
    pollKeys(L, 2, kUp);
    pollKeys(L, kDown, kUp);
    EXPECT_EQ(L.st.points.NUMPOINTS, 1);
}

TEST_F(Started, HeldWRepeatsItsCommandOnEveryPoll) {
    // Line mode: every poll with W down flips the dot mode, a poll with W up does not.
    const std::vector<std::pair<KeyState, bool>> polls = {{kDown, true},        {kDown, false},
                                                          {kDownToggled, true}, {kUp, true},
                                                          {kUpToggled, true},   {kDown, false}};
    for (const auto& [w, dots] : polls) {
        pollKeys(L, kUp, w);
        EXPECT_EQ(L.st.line.BOOLPLOTPOINTS, dots);
        EXPECT_EQ(L.ui.lbTime.caption, std::to_string(w));
    }
}

TEST_F(Started, WInMultiPatchModeClearsThePoints) {
    Timer2Timer(L);
    for (int i = 0; i < 3; ++i) {
        pollKeys(L, kDown, kUp);
        pollKeys(L, kUp, kUp);
    }
    ASSERT_EQ(L.st.points.NUMPOINTS, 3);
    pollKeys(L, kUp, kDownToggled);
    EXPECT_EQ(L.st.points.NUMPOINTS, 0);
    EXPECT_EQ(L.ui.lbNum.caption, "0 of 0");
}

TEST_F(Started, PollReadsQBeforeW) {
    // Q and W held together in multi-patch mode: the new point is placed and then cleared.
    Timer2Timer(L);
    pollKeys(L, kDown, kDown);
    EXPECT_EQ(L.st.points.NUMPOINTS, 0);
    EXPECT_FALSE(L.ui.btAppend.enabled);
}

}  // namespace
}  // namespace hueloupe
