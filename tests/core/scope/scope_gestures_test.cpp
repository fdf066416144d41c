// Mouse gestures on the vectorscope image: trace zoom, fading and opacity of the overlay,
// rotation by right click and by Shift-drag, background grey by Alt-drag.
#include <gtest/gtest.h>

#include <cstring>

#include "core/scope/graticule.h"
#include "scope_test_support.h"

namespace hueloupe {
namespace {

using scope_test::makeScope300;

// A 300-pixel scope (centre (176, 150)) in a resting overlay: opacity 180, the fade timer off.
std::unique_ptr<Loupe> restingScope() {
    // The tests count on this start state: with rotation 0 and no picture drawn yet, a picture
    // found later must come from the handler under test.
    auto L = makeScope300();
    L->scope.overlayOpacity = 180;
    // Blending starts off so that a test can see a fade or a Ctrl-drag switch it on.
    L->ui.overlayWindow.alphaBlend = false;
    // Window value and stored opacity start equal, so a later 180 in both means that neither was
    // touched.
    L->ui.overlayWindow.alphaBlendValue = 180;
    L->ui.fadeTimerOn = false;
    return L;
}

// Only the button and position are set here. Callers add modifiers or a second button to the
// returned value.
MouseInput leftAt(int x, int y) {
    MouseInput m;
    m.left = true;
    m.x = x;
    m.y = y;
    return m;
}

MouseInput rightAt(int x, int y) {
    MouseInput m;
    m.right = true;
    m.x = x;
    m.y = y;
    return m;
}

// Tells whether the picture on hand is what the current state would draw, by drawing it again and
// comparing all bytes, alpha included. An empty picture counts as a mismatch, so a handler that
// changed the state but never drew fails. The call replaces the picture in L with the fresh one.
bool graticuleMatchesState(Loupe& L) {
    // This has to be a copy: drawGraticule writes into the same member, and a reference would
    // compare the new picture with itself.
    const BgraBitmap shown = L.scope.graticulePicture;
    drawGraticule(L.scope, scopeAxes(L.st.views.colourModel, L.ui));
    const BgraBitmap& fresh = L.scope.graticulePicture;
    // Sizes are compared first because memcmp below reads the same number of bytes from both
    // buffers.
    if (shown.width() != fresh.width() || shown.height() != fresh.height() || shown.empty()) {
        return false;
    }
    const auto bytes = static_cast<std::size_t>(shown.bytesPerLine()) * shown.height();
    return std::memcmp(shown.data(), fresh.data(), bytes) == 0;
}

TEST(ScopeZoom, DoubleClickCyclesOneToFour) {
    auto L = makeScope300();
    // Five steps go past the wrap: after 4 the zoom returns to 1, and the next double click counts
    // up again.
    for (const int expected : {2, 3, 4, 1, 2}) {
        L->scope.onDoubleClick();
        EXPECT_EQ(L->scope.zoom, expected);
    }
}

// Offsets are in pixels, with positive dy pointing down the image. The test looks at opaque only
// when fades is false, because the fade near the centre wins over the upper-half rule.
struct ClickCase {
    int dx;  // from the centre
    int dy;
    bool fades;
    bool opaque;
};

class ScopeLeftClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ScopeLeftClick, FadesNearTheCentreAndMakesOpaqueInTheUpperHalf) {
    const ClickCase c = GetParam();
    auto L = restingScope();
    onScopePress(L->scope, L->ui, L->st.views.colourModel, leftAt(176 + c.dx, 150 + c.dy));
    if (c.fades) {
        // A fade hides the window at once through the blend value alone. The stored opacity must
        // stay at 180, or there would be nothing to return to.
        EXPECT_TRUE(L->ui.overlayWindow.alphaBlend);
        EXPECT_EQ(L->ui.overlayWindow.alphaBlendValue, 0);
        EXPECT_TRUE(L->ui.fadeTimerOn);
        EXPECT_EQ(L->scope.overlayOpacity, 180);  // what the fade timer restores
    } else if (c.opaque) {
        // Going opaque writes both the window value and the stored opacity, so a later fade would
        // come back to 255 rather than 180.
        EXPECT_EQ(L->ui.overlayWindow.alphaBlendValue, 255);
        EXPECT_EQ(L->scope.overlayOpacity, 255);
        EXPECT_FALSE(L->ui.fadeTimerOn);
    } else {
        EXPECT_EQ(L->ui.overlayWindow.alphaBlendValue, 180);
        EXPECT_EQ(L->scope.overlayOpacity, 180);
        EXPECT_FALSE(L->ui.fadeTimerOn);
    }
    // Rotation belongs to the right button and must survive a left click in all three outcomes.
    EXPECT_EQ(L->ui.scopeRotationControl.position, 0);
}

// The fading zone is a square, with both offsets under 20: (19, -19) is about 27 pixels away and
// still fades, while (20, 0) does not. Outside it the sign of dy decides: -1 is already the upper
// half, and 0 counts as lower, so (20, 0) changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Positions, ScopeLeftClick,
    ::testing::Values(ClickCase{0, 0, true, false}, ClickCase{19, -19, true, false},
                      ClickCase{-19, 19, true, false}, ClickCase{20, 0, false, false},
                      ClickCase{0, -20, false, true}, ClickCase{-20, -1, false, true},
                      ClickCase{0, 20, false, false}, ClickCase{-100, 100, false, false},
                      ClickCase{150, -149, false, true}));

struct RightClickCase {
    int model;
    int before;
    int after;
};

class ScopeRightClick : public ::testing::TestWithParam<RightClickCase> {};

// A resting scope has no picture, so the match at the end also demands a redraw when the rotation
// goes from 0 to 0.
TEST_P(ScopeRightClick, ResetsOrTogglesTheRotationAndRedraws) {
    const RightClickCase c = GetParam();
    auto L = restingScope();
    L->st.views.colourModel = static_cast<ColourModel>(c.model);
    L->ui.scopeRotationControl.position = c.before;
    // The point (10, 10) is outside the fading square and in the upper half, where a left click
    // would set 255. The unchanged 180 below therefore shows that the left-button rule did not
    // run.
    onScopePress(L->scope, L->ui, L->st.views.colourModel, rightAt(10, 10));
    EXPECT_EQ(L->ui.scopeRotationControl.position, c.after);
    EXPECT_TRUE(graticuleMatchesState(*L));
    // A right click leaves the opacity alone.
    EXPECT_EQ(L->ui.overlayWindow.alphaBlendValue, 180);
    EXPECT_FALSE(L->ui.fadeTimerOn);
}

// Model 0 goes to 0 from every start value. Models 1 and 2 toggle: 0 becomes 281, and any other
// value in the table, even 15 or 200, becomes 0 rather than 281.
INSTANTIATE_TEST_SUITE_P(Models, ScopeRightClick,
                         ::testing::Values(RightClickCase{0, 200, 0}, RightClickCase{0, 0, 0},
                                           RightClickCase{0, 281, 0}, RightClickCase{1, 0, 281},
                                           RightClickCase{1, 281, 0}, RightClickCase{1, 200, 0},
                                           RightClickCase{2, 0, 281}, RightClickCase{2, 15, 0}));

TEST(ScopeRightClick, ResetsAShiftDragRotationInRec709) {
    auto L = restingScope();
    // With H = 360 the angle 360 * y / H equals y, so the drag at y = 200 gives 200.
    L->ui.overlayWindow.height = 360;
    MouseInput drag = leftAt(100, 200);
    drag.shift = true;
    onScopeMove(L->scope, L->ui, L->st.views.colourModel, drag);
    // Stops here if the drag did not turn the scope, since a reset from 0 to 0 would prove
    // nothing.
    ASSERT_EQ(L->ui.scopeRotationControl.position, 200);
    onScopePress(L->scope, L->ui, L->st.views.colourModel, rightAt(100, 200));
    EXPECT_EQ(L->ui.scopeRotationControl.position, 0);
}

// The two buttons are handled independently. A click on the centre fades through the left button,
// and the same event toggles 0 to 281 through the right one.
TEST(ScopeLeftClick, LeftAndRightTogetherDoBoth) {
    auto L = restingScope();
    L->st.views.colourModel = ColourModel::Lch;
    MouseInput m = leftAt(176, 150);
    m.right = true;
    onScopePress(L->scope, L->ui, L->st.views.colourModel, m);
    EXPECT_EQ(L->ui.overlayWindow.alphaBlendValue, 0);
    EXPECT_EQ(L->ui.scopeRotationControl.position, 281);
}

// Shared by three drag suites; expected is the rotation for Shift, the opacity for Ctrl and the
// background grey for Alt.
struct DragCase {
    int height;  // overlay height H
    int y;
    int expected;
};

class ScopeShiftDrag : public ::testing::TestWithParam<DragCase> {};

// Only the row matters for the angle: y = 10 at H = 700 is 5.14 and is stored as 5. Unlike the
// rotation control, which limits its steps to 0 to 360, the drag keeps -1 and 540, and the
// graticule must still be drawn for them.
TEST_P(ScopeShiftDrag, TurnsTheScopeByTruncatedAngleWithoutClamping) {
    const DragCase c = GetParam();
    auto L = restingScope();
    L->ui.overlayWindow.height = c.height;
    MouseInput m = leftAt(50, c.y);
    m.shift = true;
    onScopeMove(L->scope, L->ui, L->st.views.colourModel, m);
    EXPECT_EQ(L->ui.scopeRotationControl.position, c.expected);
    EXPECT_TRUE(graticuleMatchesState(*L));
}

// 360 * y / H, truncated toward zero: -1.2 gives -1, 358.8 gives 358, below the bottom 540.
INSTANTIATE_TEST_SUITE_P(Heights, ScopeShiftDrag,
                         ::testing::Values(DragCase{300, 0, 0}, DragCase{300, 150, 180},
                                           DragCase{300, 299, 358}, DragCase{300, 450, 540},
                                           DragCase{300, -1, -1}, DragCase{700, 10, 5}));

class ScopeCtrlDrag : public ::testing::TestWithParam<DragCase> {};

// The value is 360 * y / H truncated, accepted from 51 to 255. At H = 720, y = 103 gives 51.5,
// which is stored as 51. A value outside the range is dropped, not clamped: 256 leaves 180.
TEST_P(ScopeCtrlDrag, SetsOpacityOnlyAbove50UpTo255) {
    const DragCase c = GetParam();
    auto L = restingScope();
    L->ui.overlayWindow.height = c.height;
    MouseInput m = leftAt(50, c.y);
    m.ctrl = true;
    onScopeMove(L->scope, L->ui, L->st.views.colourModel, m);
    // Holds for the refused rows too: a Ctrl-drag switches blending on even when it leaves the
    // opacity as it was.
    EXPECT_TRUE(L->ui.overlayWindow.alphaBlend);
    EXPECT_EQ(L->ui.overlayWindow.alphaBlendValue, c.expected);
    EXPECT_EQ(L->scope.overlayOpacity, c.expected);
    EXPECT_EQ(L->ui.scopeRotationControl.position, 0);
}

// With H = 360, v = y. The resting opacity is 180.
INSTANTIATE_TEST_SUITE_P(Heights, ScopeCtrlDrag,
                         ::testing::Values(DragCase{360, 40, 180}, DragCase{360, 50, 180},
                                           DragCase{360, 51, 51}, DragCase{360, 255, 255},
                                           DragCase{360, 256, 180}, DragCase{360, -100, 180},
                                           DragCase{720, 103, 51}));

class ScopeAltDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(ScopeAltDrag, SetsBackgroundGreyFromTopWhiteToBottomBlack) {
    const DragCase c = GetParam();
    auto L = restingScope();
    // 77 marks an untouched grey. None of the accepted rows gives it, so finding it again means
    // the drag was refused.
    L->scope.backgroundGrey = 77;
    L->ui.overlayWindow.height = c.height;
    MouseInput m = leftAt(50, c.y);
    m.alt = true;
    onScopeMove(L->scope, L->ui, L->st.views.colourModel, m);
    EXPECT_EQ(L->scope.backgroundGrey, c.expected);
    // A refused drag promises no redraw, so the picture is read only after an accepted one. Pixel
    // (0, 0) is clear of the outline and shows the plain background.
    if (c.expected != 77) {
        const int g = c.expected;
        EXPECT_EQ(L->scope.graticulePicture.getPixel(0, 0), BGRA(g, g, g, 255));
    }
}

// g = Trunc(255 - 260 * y / H). At H = 520, y = 511 the value -0.5 truncates to grey 0 (floor
// would refuse it); y = -1 gives 260 * y / H = -0.5, which truncates to 0 and still counts.
INSTANTIATE_TEST_SUITE_P(Heights, ScopeAltDrag,
                         ::testing::Values(DragCase{300, 0, 255}, DragCase{300, 150, 125},
                                           DragCase{300, 299, 77}, DragCase{520, 511, 0},
                                           DragCase{520, 512, 77}, DragCase{520, -1, 255},
                                           DragCase{520, -2, 77}));

// All modifiers are down but the only button is the right one, so no drag action may run. The
// empty picture shows that nothing was redrawn either.
TEST(ScopeDrag, NeedsTheLeftButton) {
    auto L = restingScope();
    MouseInput m;
    m.shift = m.ctrl = m.alt = true;
    m.right = true;
    m.y = 150;
    onScopeMove(L->scope, L->ui, L->st.views.colourModel, m);
    EXPECT_EQ(L->ui.scopeRotationControl.position, 0);
    EXPECT_EQ(L->ui.overlayWindow.alphaBlendValue, 180);
    EXPECT_FALSE(L->ui.overlayWindow.alphaBlend);
    EXPECT_EQ(L->scope.backgroundGrey, 0);
    EXPECT_TRUE(L->scope.graticulePicture.empty());
}

TEST(ScopeDrag, AllModifiersActIndependently) {
    auto L = restingScope();
    // At H = 360 and y = 90 the three actions give distinct, exact results: angle 90, opacity 90
    // and grey 255 - 65 = 190.
    L->ui.overlayWindow.height = 360;
    MouseInput m = leftAt(0, 90);
    m.shift = m.ctrl = m.alt = true;
    onScopeMove(L->scope, L->ui, L->st.views.colourModel, m);
    EXPECT_EQ(L->ui.scopeRotationControl.position, 90);
    EXPECT_EQ(L->ui.overlayWindow.alphaBlendValue, 90);
    EXPECT_EQ(L->scope.backgroundGrey, 190);  // Trunc(255 - 65)
    // The picture must hold both the new angle and the new grey; a draw made before the last of
    // them was stored would not match.
    EXPECT_TRUE(graticuleMatchesState(*L));
}

TEST(ScopeDrag, WithoutOverlayHeightChangesNothing) {
    auto L = restingScope();
    // The height is the divisor in the drag formulas, so at zero the handler has to leave angle,
    // opacity and grey alone.
    L->ui.overlayWindow.height = 0;
    MouseInput m = leftAt(0, 90);
    m.shift = m.ctrl = m.alt = true;
    onScopeMove(L->scope, L->ui, L->st.views.colourModel, m);
    EXPECT_EQ(L->ui.scopeRotationControl.position, 0);
    EXPECT_EQ(L->ui.overlayWindow.alphaBlendValue, 180);
    EXPECT_EQ(L->scope.backgroundGrey, 0);
}

TEST(ScopeDrag, FarOutsideDragDoesNotOverflow) {
    auto L = restingScope();
    L->ui.overlayWindow.height = 1;
    // 360 * 2000000000 is 720000000000, far above the 32-bit limit of 2147483647, and a height of
    // 1 does not bring it down. The product and the conversion to the stored position both have to
    // cope with that.
    MouseInput m = leftAt(0, 2000000000);
    m.shift = true;
    onScopeMove(L->scope, L->ui, L->st.views.colourModel, m);
    // Far beyond any real drag; stored saturated, still a valid angle to draw with.
    EXPECT_GT(L->ui.scopeRotationControl.position, 360);
    EXPECT_FALSE(L->scope.graticulePicture.empty());
}

}  // namespace
}  // namespace hueloupe
