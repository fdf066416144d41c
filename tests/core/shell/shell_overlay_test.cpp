// The overlay window: opening, its resize rule, closing and its captions.
#include <gtest/gtest.h>

#include <string>

#include "core/loupe.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/overlay.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

struct Overlay : ::testing::Test {
    Loupe L;
    void SetUp() override {
        FormCreate(L, 1920, 1080);
        Timer2Timer(L);
    }
};

TEST_F(Overlay, OpensAsASquareOfTheMainWindowsHeightPlusTheLevelStrip) {
    ASSERT_EQ(L.ui.form1.height, 365);
    openOverlay(L);
    const auto& ui = L.ui;
    const auto& f = L.st.form;
    EXPECT_TRUE(f.BOOLFORM3ACTIVE);
    EXPECT_TRUE(ui.form3.visible);
    EXPECT_EQ(ui.form3.height, 365);
    EXPECT_EQ(ui.form3.width, 391);
    EXPECT_EQ(f.IMAGE8W, 391);
    EXPECT_EQ(f.IMAGE8H, 365);
    EXPECT_EQ(f.VSCOPEMIDPOS, 182);
    EXPECT_DOUBLE_EQ(f.RESIZEF2, 365.0 / 300.0);
    // The scope and its rotation control now live in the overlay.
    EXPECT_TRUE(ui.scopeInOverlay);
    EXPECT_EQ(ui.Image8.left, 0);
    EXPECT_EQ(ui.Image8.top, 0);
    EXPECT_EQ(ui.Image8.width, 391);
    EXPECT_EQ(ui.Image8.height, 365);
    EXPECT_TRUE(ui.Image8.visible);
    EXPECT_EQ(ui.UpDown1.left, 20);
    EXPECT_EQ(ui.UpDown1.top, 20);
    EXPECT_TRUE(ui.UpDown1.visible);
    // The graticule is redrawn at the new size.
    EXPECT_EQ(L.st.bmp.BMP9.width(), 391);
    EXPECT_EQ(L.st.bmp.BMP9.height(), 365);
    EXPECT_EQ(ui.form3.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
    EXPECT_EQ(ui.form1.caption, ui.form3.caption);
}

TEST_F(Overlay, WidthAlwaysFollowsTheHeight) {
    openOverlay(L);
    struct Case {
        int width, height, midpos;
    };
    for (const Case c :
         {Case{800, 200, 100}, Case{10, 301, 150}, Case{391, 1, 0}, Case{50, 0, 0}}) {
        L.ui.form3.width = c.width;
        L.ui.form3.height = c.height;
        Form3Resize(L);
        EXPECT_EQ(L.ui.form3.width, c.height + 26);
        EXPECT_EQ(L.st.form.IMAGE8W, c.height + 26);
        EXPECT_EQ(L.st.form.IMAGE8H, c.height);
        EXPECT_EQ(L.ui.Image8.width, c.height + 26);
        EXPECT_EQ(L.ui.Image8.height, c.height);
        EXPECT_EQ(L.st.form.VSCOPEMIDPOS, c.midpos);
        EXPECT_DOUBLE_EQ(L.st.form.RESIZEF2, c.height / 300.0);
        // A second resize notification for the width changes nothing further.
        Form3Resize(L);
        EXPECT_EQ(L.ui.form3.width, c.height + 26);
    }
}

TEST_F(Overlay, CloseClearsTheOpenFlagAndTheMiddleButtonReopens) {
    openOverlay(L);
    Form3Close(L);
    EXPECT_FALSE(L.st.form.BOOLFORM3ACTIVE);
    EXPECT_FALSE(L.ui.form3.visible);
    EXPECT_TRUE(L.ui.scopeInOverlay);
    Label2MouseDown(L, {.middle = true});
    EXPECT_TRUE(L.st.form.BOOLFORM3ACTIVE);
    EXPECT_TRUE(L.ui.form3.visible);
}

TEST_F(Overlay, CaptionFollowsModeSwitchesExceptTheDoubleClickIntoLineMode) {
    openOverlay(L);
    const std::string multi = "hueLOUPE: multi patch mode / YCbCr / YCH, REC709";
    Image2DblClick(L);
    EXPECT_EQ(L.ui.form1.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");
    EXPECT_EQ(L.ui.form3.caption, multi);
    Label2MouseDown(L, {.right = true});
    EXPECT_EQ(L.ui.form3.caption, "hueLOUPE: line mode / CIE-L*a*b* / CIE-L*C*H*, D65, 2deg");
    Image3DblClick(L);
    EXPECT_EQ(L.ui.form3.caption,
              "hueLOUPE: multi patch mode / CIE-L*a*b* / CIE-L*C*H*, D65, 2deg");
}

TEST_F(Overlay, ActivationShowsTheScopeAtTheCorner) {
    L.ui.Image8.left = 576;
    L.ui.Image8.top = 416;
    Form3Activate(L);
    EXPECT_EQ(L.ui.Image8.left, 0);
    EXPECT_EQ(L.ui.Image8.top, 0);
    EXPECT_TRUE(L.ui.Image8.visible);
}

}  // namespace
}  // namespace hueloupe
