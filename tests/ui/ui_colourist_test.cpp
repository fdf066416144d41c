// What the windows add for colourists: the readouts' colour difference in their tooltip and in
// the scope window's title, Ctrl+C copying the readouts as text, the gesture that switches
// the vectorscope's targets and the shortcut of the line plot's level scale.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "core/colour/ciede2000.h"
#include "core/scope/graticule.h"
#include "core/scope/scope_targets.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "core/text/number_text.h"
#include "ui_test_support.h"

namespace hueloupe {
namespace {

using test::UiFixture;

// Multi-patch mode with point 1 on the red square and point 2 on the green one of the
// synthetic screen, the scope window open.
struct TwoPoints : UiFixture {
    TwoPoints() {
        passSplash();
        for (const QPoint at : {QPoint(120, 120), QPoint(220, 120)}) {
            pointAt(at.x(), at.y());
            tick();
            test::typeKey(&w(), Qt::Key_Q, QStringLiteral("q"));
            tick();
        }
        Shell(L).onReadoutPress(MouseInput{.middle = true});  // opens the scope window
        w().sync();
        pointAt(400, 300);  // grey
    }
    void select(int point) {
        test::click(child("sampleView"), Qt::LeftButton, QPoint(point * 24 + 4, 100));
        tick();
    }
};

std::string deltaEText(Rgb8 reference, Rgb8 sample) {
    return "\u0394E00 " + fixedText(ciede2000(labOf(reference), labOf(sample)), 1);
}

TEST(ColourDifferenceShown, InTheReadoutsTooltipAndTheScopeTitle) {
    TwoPoints f;
    ASSERT_EQ(f.L.st.points.count, 2);
    f.select(2);
    ASSERT_EQ(f.L.st.points.selected, 2);
    const QString text = QString::fromStdString(deltaEText({255, 0, 0}, {0, 255, 0}));
    const QString tip = f.child("rgbReadoutLabel")->toolTip();
    EXPECT_EQ(tip, QStringLiteral("multi patch mode\nYCbCr / YCH, REC709\n") + text +
                       QStringLiteral(": point 2 against point 1"));
    EXPECT_EQ(f.scope().windowTitle(),
              QStringLiteral("hueLOUPE: multi patch mode / YCbCr / YCH, REC709  \u2014  ") + text);
    // The model's caption stays the design's own text.
    EXPECT_EQ(f.L.ui.overlayWindow.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");

    // Point 1 has no reference: neither place says anything.
    f.select(1);
    EXPECT_EQ(f.child("rgbReadoutLabel")->toolTip(),
              QStringLiteral("multi patch mode\nYCbCr / YCH, REC709"));
    EXPECT_EQ(f.scope().windowTitle(),
              QStringLiteral("hueLOUPE: multi patch mode / YCbCr / YCH, REC709"));
}

// Ctrl+C in either window puts the readouts' line on the clipboard, the difference included; it
// places no point and leaves the picture "+" copies alone.
TEST(CopyReadouts, CtrlCInEitherWindowCopiesTheLine) {
    TwoPoints f;
    f.select(2);
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    const std::string expected = "0 255 0  #00FF00  Y71.5 Cb-100.5 Cr-118.3 C100.0 H229.7  " +
                                 deltaEText({255, 0, 0}, {0, 255, 0});
    for (QWidget* window : {static_cast<QWidget*>(&f.w()), static_cast<QWidget*>(&f.scope())}) {
        clipboard->setText(QStringLiteral("before"));
        test::typeKey(window, Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
        EXPECT_EQ(clipboard->text().toStdString(), expected) << window->objectName().toStdString();
        EXPECT_EQ(f.L.st.points.count, 2);
    }
    // The pointer's patch on the grey background, against point 1.
    f.select(0);
    test::typeKey(&f.w(), Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(),
              "128 128 128  #808080  Y50.2 Cb0.0 Cr0.0 C0.0 H-1.0  " +
                  deltaEText({255, 0, 0}, {128, 128, 128}));
}

// A middle click on the vectorscope switches its targets; the picture the next pass shows has
// them (the 75 % red box's left edge, worked out for the scope's scale, is no longer black).
TEST(ScopeTargetsGesture, MiddleClickOnTheScope) {
    TwoPoints f;
    f.tick();
    QWidget* scope = f.w().vectorscopeView();
    const ScopePixel centre = scopeCentre(f.L.scope);
    const double k = 1.02 * f.L.scope.scale;
    const ScopePixel red75{centre.x + static_cast<int>(k * -22.347),
                           centre.y - static_cast<int>(k * 97.601)};
    const int half =
        targetBoxHalfSide(f.L.scope, scopeAxes(f.L.st.views.colourModel, f.L.ui), kBarLevel75);
    const BgraPixel before = f.L.ui.scopeView.canvas.getPixel(red75.x - half, red75.y + 2);
    test::click(scope, Qt::MiddleButton, QPoint(scope->width() - 5, scope->height() - 5));
    EXPECT_TRUE(f.L.scope.targetsShown);
    f.tick();
    EXPECT_NE(f.L.ui.scopeView.canvas.getPixel(red75.x - half, red75.y + 2), before);
    test::click(scope, Qt::MiddleButton, QPoint(scope->width() - 5, scope->height() - 5));
    EXPECT_FALSE(f.L.scope.targetsShown);
    f.tick();
    EXPECT_EQ(f.L.ui.scopeView.canvas.getPixel(red75.x - half, red75.y + 2), before);
}

// Ctrl+L in the main window switches the level scale; the plain L is a typed key as before
// and leaves it alone.
TEST(LevelScaleShortcut, CtrlLInTheMainWindow) {
    UiFixture f;
    f.passSplash();
    EXPECT_FALSE(f.L.plot.levelScaleShown);
    test::typeKey(&f.w(), Qt::Key_L, QStringLiteral("\x0c"), Qt::ControlModifier);
    EXPECT_TRUE(f.L.plot.levelScaleShown);
    test::typeKey(&f.w(), Qt::Key_L, QStringLiteral("l"));
    EXPECT_TRUE(f.L.plot.levelScaleShown);
    test::typeKey(&f.w(), Qt::Key_L, QStringLiteral("\x0c"), Qt::ControlModifier);
    EXPECT_FALSE(f.L.plot.levelScaleShown);
}

}  // namespace
}  // namespace hueloupe
