// Geometry in both directions: the model's sizes reach the windows, and what the user does to a
// window (resize, move, close) comes back into the model through the layout and snap rules.
#include <QScreen>
#include <string>

#include "core/layout/main_window_layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "ui/image_view.h"

#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

using test::UiFixture;

// Each test gets a fresh UiFixture, already past the splash. The tests act on the widgets and look
// for the result there and in the model, f.L.
class Geometry : public ::testing::Test {
protected:
    void SetUp() override { f.passSplash(); }

    // Opens the window as a user does, by a middle press on the readout, so its size and place
    // come from the program's own rules. A failed ASSERT ends this helper, not its caller.
    void openScope() {
        test::press(f.child("rgbReadoutLabel"), Qt::MiddleButton);
        ASSERT_TRUE(f.scope().isVisible());
    }
    UiFixture f;
};

TEST_F(Geometry, UserResizeLaysTheWindowOut) {
    f.w().resize(400, 500);
    EXPECT_EQ(f.L.ui.mainWindow.width, 400);
    EXPECT_EQ(f.L.ui.mainWindow.height, 500);
    // The lower panels start 84 above the window's bottom, 500 - 84 = 416, and the sample view is
    // given that same 416 as its height.
    EXPECT_EQ(f.child("readoutPanel")->y(), 416);
    EXPECT_EQ(f.child("magnifierPanel")->y(), 416);
    EXPECT_EQ(f.child("sampleView")->height(), 416);
}

TEST_F(Geometry, ResizeBelowTheMinimumWidthIsLimited) {
    f.w().resize(120, 300);
    EXPECT_EQ(f.w().width(), 200);
    // The limit has to reach the model as well, or it would lay out 120 in a window 200 wide.
    EXPECT_EQ(f.L.ui.mainWindow.width, 200);
}

TEST_F(Geometry, PicksWidenTheWindowForTheirColumns) {
    for (int i = 0; i < 12; ++i) {
        f.pointAt(120 + i, 120);
        f.tick();
        test::typeKey(&f.w(), Qt::Key_Q, QStringLiteral("q"));
    }
    // Twelve columns of 24 and 30 more make 318, above the minimum of 200. No tick follows the
    // last key, so the key press itself has to widen the window.
    EXPECT_EQ(f.w().width(), 12 * 24 + 30);
}

TEST_F(Geometry, MoveNearTheScreenTopSnapsToIt) {
    f.w().move(100, 20);
    // The top becomes 1, not 0, and the left side stays. The model must hold the snapped place,
    // not the 20 that was asked for.
    EXPECT_EQ(f.w().pos(), QPoint(100, 1));
    EXPECT_EQ(std::pair(f.L.ui.mainWindow.left, f.L.ui.mainWindow.top), std::pair(100, 1));
}

TEST_F(Geometry, MoveAwayFromEverythingStaysPut) {
    f.w().move(150, 120);
    EXPECT_EQ(f.w().pos(), QPoint(150, 120));
    EXPECT_EQ(std::pair(f.L.ui.mainWindow.left, f.L.ui.mainWindow.top), std::pair(150, 120));
}

TEST_F(Geometry, MainWindowDocksBelowTheScopeWindow) {
    openScope();
    const QRect o(f.scope().pos(), f.scope().size());
    // Asks for 10 right of the docking place and 20 below it, near enough for both directions to
    // snap.
    f.w().move(o.left() + 10, o.top() + o.height() + 32 + 20);
    EXPECT_EQ(f.w().pos(), QPoint(o.left(), o.top() + o.height() + 32));
}

TEST_F(Geometry, ScopeWindowDocksRightOfTheMainWindow) {
    openScope();
    f.w().move(150, 120);
    // Asks for 26 right of the docking place and 12 below it. That place is 16 past the main
    // window's right side and level with its top, so the main window has to be moved first.
    f.scope().move(150 + f.w().width() + 16 + 26, 120 + 12);
    EXPECT_EQ(f.scope().pos(), QPoint(150 + f.w().width() + 16, 120));
    EXPECT_EQ(std::pair(f.L.ui.overlayWindow.left, f.L.ui.overlayWindow.top),
              std::pair(f.scope().x(), 120));
}

TEST_F(Geometry, ScopeWindowKeepsItsWidthAtHeightPlus26) {
    openScope();
    const QSize asked[] = {{500, 300}, {100, 300}, {326, 300}, {200, 120}};
    // The height decides and the asked width is dropped: 500 x 300 and 100 x 300 both end as 326 x
    // 300, and 200 x 120 ends as 146 x 120. Window, view and model must agree straight after the
    // resize, before a pass runs.
    for (const QSize& s : asked) {
        f.scope().resize(s);
        const int h = s.height();
        EXPECT_EQ(f.scope().size(), QSize(h + 26, h));
        EXPECT_EQ(f.w().vectorscopeView()->size(), QSize(h + 26, h));
        EXPECT_EQ(f.L.scope.width, h + 26);
        EXPECT_EQ(f.L.scope.height, h);
        EXPECT_EQ(f.L.scope.centreRow, h / 2);
    }
    // The next pass draws the scope at the new size.
    f.tick();
    EXPECT_EQ(f.L.ui.scopeView.canvas.width(), 146);
    EXPECT_EQ(f.L.ui.scopeView.canvas.height(), 120);
}

TEST_F(Geometry, ScopeWindowOpensDockedRightOfTheMainWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    f.w().move(screen.left() + 40, screen.top() + 100);
    // Makes sure the snap rules left this place alone, since the scope window's expected position
    // is reckoned from it.
    ASSERT_EQ(f.w().pos(), QPoint(screen.left() + 40, screen.top() + 100));
    openScope();
    EXPECT_EQ(f.scope().pos(), QPoint(f.w().x() + f.w().width() + 16, f.w().y()));
    EXPECT_EQ(f.scope().size(), QSize(f.w().height() + 26, f.w().height()));
    EXPECT_TRUE(screen.contains(QRect(f.scope().pos(), f.scope().size())));
}

// Made taller at the screen's right edge, the window widens by the resize rule and stays on the
// screen, flush with the edge.
TEST_F(Geometry, ScopeWindowWidenedByItsResizeRuleStaysOnTheScreen) {
    openScope();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is left + width - 1, so the edge itself is at right() + 1.
    f.scope().move(screen.right() + 1 - f.scope().width(), screen.top() + 100);
    ASSERT_EQ(f.scope().x() + f.scope().width(), screen.right() + 1);
    // The height grows by 60 and the rule adds 60 to the width, so the left side must move 60 to
    // the left to keep the right side on the edge.
    f.scope().resize(f.scope().width(), f.scope().height() + 60);
    EXPECT_EQ(f.scope().width(), f.scope().height() + 26);
    EXPECT_EQ(f.scope().x() + f.scope().width(), screen.right() + 1);
    EXPECT_EQ(f.scope().y(), screen.top() + 100);
    EXPECT_EQ(std::pair(f.L.ui.overlayWindow.left, f.L.ui.overlayWindow.top),
              std::pair(f.scope().x(), f.scope().y()));
}

TEST_F(Geometry, ClosedScopeStaysClosedThroughFoldAndUnfold) {
    openScope();
    f.scope().close();
    EXPECT_FALSE(f.scope().isVisible());
    // Closing by hand clears overlayOpen, and that must outlast the fold: unfolding brings back a
    // scope window that the fold hid, as in the next test, but not one the user closed.
    EXPECT_FALSE(f.L.ui.overlayOpen);
    f.w().close();  // fold
    test::click(f.child("foldedBar"));
    EXPECT_FALSE(f.scope().isVisible());
}

TEST_F(Geometry, FoldHidesAnOpenScopeAndUnfoldBringsItBack) {
    openScope();
    f.w().close();
    EXPECT_FALSE(f.scope().isVisible());
    test::click(f.child("foldedBar"));
    EXPECT_TRUE(f.scope().isVisible());
}

TEST_F(Geometry, ControlDragOnTheSampleViewFadesTheWindow) {
    QWidget* sampleBars = f.child("sampleView");
    const int h = f.w().height();  // 365: y = 219 gives v = 216
    // A move event has NoButton as its own button; the left button held during the drag goes in
    // the last argument.
    test::sendMouse(sampleBars, QEvent::MouseMove, Qt::NoButton, {10, 219}, Qt::ControlModifier,
                    Qt::LeftButton);
    // Guards the worked value: at another window height y = 219 would give another v, and the
    // opacity expected below would not apply.
    ASSERT_EQ(static_cast<int>(219.0 / h * 360), 216);
    EXPECT_NEAR(f.w().windowOpacity(), 216 / 255.0, 0.01);
    // Too high up: unchanged.
    test::sendMouse(sampleBars, QEvent::MouseMove, Qt::NoButton, {10, 10}, Qt::ControlModifier,
                    Qt::LeftButton);
    // y = 10 gives v = 9, which must leave the earlier opacity in place.
    EXPECT_NEAR(f.w().windowOpacity(), 216 / 255.0, 0.01);
}

// Every widget of the two windows by name, with its rectangle in the layout; labels take the
// size their text asks for, so only their place is the layout's.
struct LaidOutWidget {
    const char* name;
    // A pointer to member rather than a rectangle, so one row serves the layout of any state.
    ControlRect MainWindowLayout::*rect;
    bool sizedByText = false;
};

// One name gives both the object name to look up and the layout member, so a widget's objectName
// must be spelled like its ControlRect.
#define WIDGET(name)                   \
    LaidOutWidget {                    \
#name, &MainWindowLayout::name \
    }
#define LABEL(name)                          \
    LaidOutWidget {                          \
#name, &MainWindowLayout::name, true \
    }
const LaidOutWidget kWidgets[] = {
    WIDGET(splashView),
    WIDGET(sampleView),
    WIDGET(plotView),
    WIDGET(noiseView),
    WIDGET(hueStripView),
    WIDGET(scaledHueStripView),
    WIDGET(saturationStripView),
    WIDGET(zoneStripView),
    WIDGET(scopeView),
    WIDGET(magnifierView),
    WIDGET(fitChart),
    WIDGET(magnifierPanel),
    LABEL(xCoordinatesLabel),
    LABEL(yCoordinatesLabel),
    LABEL(segmentLabel),
    LABEL(selectionLabel),
    WIDGET(readoutPanel),
    LABEL(rgbReadoutLabel),
    LABEL(colourReadoutLabel),
    LABEL(helpLabel),
    WIDGET(averageAddButton),
    WIDGET(averageDeleteButton),
    WIDGET(logAppendButton),
    WIDGET(logSaveButton),
    WIDGET(luminanceBox),
    WIDGET(hueBox),
    WIDGET(fitCurveBox),
    WIDGET(rgbBox),
    WIDGET(noisePanel),
    WIDGET(noiseAveragingBar),
    WIDGET(noiseScaleBar),
    LABEL(noiseLuminanceLabel),
    LABEL(noiseRedLabel),
    LABEL(noiseGreenLabel),
    LABEL(noiseBlueLabel),
    LABEL(noiseCbLabel),
    LABEL(noiseCrLabel),
    LABEL(noiseSaturationLabel),
    LABEL(noiseHueLabel),
    WIDGET(scopeRotationControl),
    WIDGET(foldedBar),
};
#undef WIDGET
#undef LABEL

// In multi-patch mode with a strip beside the sample bars and a point picked, in line mode with
// the noise panel, with the scope window open and folded: each widget stands where the layout
// puts its control.
TEST_F(Geometry, EveryWidgetStandsWhereTheLayoutPutsIt) {
    // Works the layout out afresh from the model at each call. The calls build on one another, so
    // their order matters. Hidden widgets are compared too, not just those on show.
    const auto check = [this](const std::string& state) {
        SCOPED_TRACE(state);
        const MainWindowLayout l = layoutMainWindow(f.L.ui, f.L.placement);
        for (const LaidOutWidget& c : kWidgets) {
            SCOPED_TRACE(c.name);
            QWidget* widget = f.child(c.name);
            if (widget == nullptr) {
                widget = f.scope().findChild<QWidget*>(QLatin1String(c.name));
            }
            ASSERT_NE(widget, nullptr);
            // Reads as l.*(c.rect). A child widget's pos() is relative to its parent, so the
            // rectangle has to be as well.
            const ControlRect& r = l.*c.rect;
            EXPECT_EQ(widget->pos(), QPoint(r.left, r.top));
            if (!c.sizedByText) {
                EXPECT_EQ(widget->size(), QSize(r.width, r.height));
            }
        }
    };
    check("multi-patch mode");
    setCheckBox(f.L.ui, f.L.placement, f.L.log, f.L.ui.hueBox, true);
    // The box was switched in the model, so sync has to carry the change to the widgets before
    // they are compared.
    f.w().sync();
    // The sample view's left side tells the states apart, 8 with the strip and 2 once a point is
    // picked; without such an ASSERT a check could pass in the wrong state.
    ASSERT_EQ(layoutMainWindow(f.L.ui, f.L.placement).sampleView.left, 8);
    check("hue strip beside the sample bars");
    f.pointAt(120, 120);
    f.tick();
    test::typeKey(&f.w(), Qt::Key_Q, QStringLiteral("q"));
    ASSERT_EQ(layoutMainWindow(f.L.ui, f.L.placement).sampleView.left, 2);
    check("a point picked");
    Shell(f.L).switchToLineMode();
    Shell(f.L).switchLowerPanel();
    f.w().sync();
    ASSERT_TRUE(f.L.ui.noisePanel.visible);
    check("line mode with the noise panel");
    openScope();
    check("scope window open");
    f.w().close();
    ASSERT_TRUE(f.L.ui.foldedBar.visible);
    check("folded");
}

}  // namespace
}  // namespace hueloupe
