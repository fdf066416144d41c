// The vectorscope's targets on a 300-pixel overlay (one pixel per scope unit, centre (176, 150)):
// the boxes of the 75 % and 100 % bars where the model's conversion puts them, the I and Q axes
// of the Rec. 709 model, the switch, and a graticule without them as before. The positions are
// worked out by hand: X = 176 + Trunc(F * u), Y = 150 - Trunc(F * v).
#include <gtest/gtest.h>

#include "core/sampling/loupe.h"
#include "core/scope/graticule.h"
#include "core/scope/scope_targets.h"
#include "scope_test_support.h"
#include "support/same_bitmap.h"

namespace hueloupe {
namespace {

using scope_test::blendOver;
using scope_test::makeScope300;

const BgraPixel kBlack = BGRA(0, 0, 0, 255);
const BgraPixel kGrey = blendOver(BGRA(255, 255, 255, 96), kBlack);

struct Box {
    int x, y, half;
};

// The graticule without targets, for the pixels the targets blend over.
BgraBitmap plainGraticule(const Loupe& L) {
    ScopeView scope = L.scope;
    scope.targetsShown = false;
    drawGraticule(scope, scopeAxes(L.st.views.colourModel, L.ui));
    return scope.graticulePicture;
}

// Every pixel of the box's outline is the target grey blended over what the graticule has
// there (black, or where it crosses them the gamut outline and the target lines); the pixels
// just inside and outside its left edge are the graticule's own.
void expectBox(const BgraBitmap& bmp, const BgraBitmap& plain, Box b, const char* what) {
    const BgraPixel grey = BGRA(255, 255, 255, 96);
    for (int d = -b.half; d <= b.half; ++d) {
        for (const auto& [x, y] :
             {std::pair{b.x + d, b.y - b.half}, std::pair{b.x + d, b.y + b.half},
              std::pair{b.x - b.half, b.y + d}, std::pair{b.x + b.half, b.y + d}}) {
            EXPECT_EQ(bmp.getPixel(x, y), blendOver(grey, plain.getPixel(x, y)))
                << what << " at " << x << "," << y;
        }
    }
    for (const int x : {b.x - b.half + 1, b.x - b.half - 1}) {
        EXPECT_EQ(bmp.getPixel(x, b.y + 2), plain.getPixel(x, b.y + 2)) << what << " beside " << x;
    }
}

TEST(ScopeTargets, OffAtStartAndTheGraticuleAsBefore) {
    auto L = makeScope300();
    EXPECT_FALSE(L->scope.targetsShown);
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    const BgraBitmap plain = L->scope.graticulePicture;
    EXPECT_EQ(plain.getPixel(148, 51), kBlack);  // where the 75 % red box would be
    L->scope.targetsShown = true;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    EXPECT_EQ(L->scope.graticulePicture.getPixel(148, 51), kGrey);
    L->scope.targetsShown = false;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    EXPECT_TRUE(test::sameBitmap(L->scope.graticulePicture, plain));
}

// Model 0: 75 % red (191, 0, 0) has Cb = -0.117 * 191 = -22.347 and Cr = 0.511 * 191 = 97.601,
// so its box centre is (176 - 22, 150 - 99); 75 % cyan mirrors it through the centre
// (Cb 22.347, Cr -97.601): (176 + 22, 150 + 99). The 100 % boxes sit on the corners of the
// gamut outline.
TEST(ScopeTargets, BoxesOfTheBarsInRec709) {
    auto L = makeScope300();
    L->scope.targetsShown = true;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    const BgraBitmap& bmp = L->scope.graticulePicture;
    const BgraBitmap plain = plainGraticule(*L);
    EXPECT_EQ(targetBoxHalfSide(L->scope, scopeAxes(L->st.views.colourModel, L->ui), kBarLevel75),
              6);  // Trunc(6 * 1.02)
    EXPECT_EQ(targetBoxHalfSide(L->scope, scopeAxes(L->st.views.colourModel, L->ui), kBarLevel100),
              4);
    expectBox(bmp, plain, {154, 51, 6}, "75 % red");
    expectBox(bmp, plain, {198, 249, 6}, "75 % cyan");
    // The red target line crosses the 75 % red box: there the grey goes over the line's.
    EXPECT_NE(plain.getPixel(152, 45), kBlack);
    // 100 % red: centred on the corner of the red outline dot, crossing the outline (which is
    // why the targets are off at start); its top edge lies clear of everything.
    const ScopePixel red =
        gamutDotCorner(L->scope, scopeAxes(L->st.views.colourModel, L->ui), {255, 0, 0});
    ASSERT_EQ(red, (ScopePixel{146, 18}));
    expectBox(bmp, plain, {146, 18, 4}, "100 % red");
    EXPECT_NE(plain.getPixel(142, 20), kBlack);
    for (int d = -4; d <= 4; ++d) {
        EXPECT_EQ(bmp.getPixel(146 + d, 14), kGrey) << d;
    }
}

// The I axis at 123 degrees and the Q axis at 33 degrees, each through the centre, out to the
// largest chroma (155.22 levels) on both sides: I ends at (176 - 86, 150 - 132) and (176 + 86,
// 150 + 132), Q at (176 + 132, 150 - 86) and (176 - 132, 150 + 86).
TEST(ScopeTargets, IAndQAxesInRec709Only) {
    auto L = makeScope300();
    L->scope.targetsShown = true;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    for (const auto& [x, y] :
         {std::pair{90, 18}, std::pair{262, 282}, std::pair{308, 64}, std::pair{44, 236}}) {
        EXPECT_EQ(L->scope.graticulePicture.getPixel(x, y), kGrey) << x << "," << y;
    }
    EXPECT_EQ(L->scope.graticulePicture.getPixel(89, 17), kBlack);

    L->st.views.colourModel = ColourModel::Lch;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    for (const auto& [x, y] : {std::pair{90, 18}, std::pair{262, 282}, std::pair{308, 64}}) {
        EXPECT_EQ(L->scope.graticulePicture.getPixel(x, y), kBlack) << x << "," << y;
    }
}

// In the CIE model the bar colours are placed by their a*, b* at the model's factor 1.12:
// 75 % red has a* 64.447, b* 54.076, 75 % blue a* 63.719, b* -86.791 (box half side
// Trunc(6 * 1.12) = 6).
TEST(ScopeTargets, BoxesFollowTheModelsConversion) {
    auto L = makeScope300();
    L->scope.targetsShown = true;
    L->st.views.colourModel = ColourModel::Lch;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    const BgraBitmap plain = plainGraticule(*L);
    expectBox(L->scope.graticulePicture, plain, {248, 90, 6}, "75 % red in L*a*b*");
    expectBox(L->scope.graticulePicture, plain, {247, 247, 6}, "75 % blue in L*a*b*");
}

// A rotation of 90 degrees turns 75 % red from (-22.347, 97.601) to (97.601, 22.347): its box
// moves to (176 + 99, 150 - 22).
TEST(ScopeTargets, TurnWithTheScope) {
    auto L = makeScope300();
    L->scope.targetsShown = true;
    L->ui.scopeRotationControl.position = 90;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    expectBox(L->scope.graticulePicture, plainGraticule(*L), {275, 128, 6},
              "75 % red turned by 90 degrees");
}

// A middle click switches them and rebuilds the graticule at once; the left and right buttons
// leave them alone.
TEST(ScopeTargets, MiddleClickSwitchesThem) {
    auto L = makeScope300();
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    onScopePress(L->scope, L->ui, ColourModel::Ych, MouseInput{.middle = true, .x = 300, .y = 280});
    EXPECT_TRUE(L->scope.targetsShown);
    EXPECT_EQ(L->scope.graticulePicture.getPixel(148, 51), kGrey);
    onScopePress(L->scope, L->ui, ColourModel::Ych, MouseInput{.right = true, .x = 300, .y = 280});
    onScopePress(L->scope, L->ui, ColourModel::Ych, MouseInput{.left = true, .x = 300, .y = 280});
    EXPECT_TRUE(L->scope.targetsShown);
    onScopePress(L->scope, L->ui, ColourModel::Ych, MouseInput{.middle = true, .x = 300, .y = 280});
    EXPECT_FALSE(L->scope.targetsShown);
    EXPECT_EQ(L->scope.graticulePicture.getPixel(148, 51), kBlack);
}

}  // namespace
}  // namespace hueloupe
