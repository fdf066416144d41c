// Mouse gestures: how Qt's mouse events become the handlers' presses, moves, clicks and double
// clicks, and that each control of both windows reaches its handler.
#include <QCheckBox>
#include <QDesktopServices>
#include <QSlider>
#include <QTextBrowser>
#include <QUrl>
#include <cstring>

#include "core/plot/noise_channels.h"
#include "core/shell/mouse.h"
#include "ui/caption_label.h"
#include "ui/image_view.h"
#include "ui/mouse_router.h"
#include "ui/ui_test_support.h"
#include "ui/up_down.h"

namespace hueloupe {
namespace {

using test::UiFixture;

// Sends synthetic Qt mouse events and checks what comes of them, first on a bare widget with a
// MouseRouter, then on the controls of the main window and the scope window. RouterLog counts the
// router's signals and keeps the latest press or move, so the router tests compare plain numbers
// and flags. The window tests build a UiFixture, look controls up by name and check both the
// widgets and the state under f.L that the handlers change. A new fixture is in line mode, and
// passSplash() takes it to multi-patch mode, so a test must call it before gestures that belong
// there.
struct RouterLog {
    int downs = 0, ups = 0, moves = 0, clicks = 0, doubles = 0;
    MouseInput last;

    // The lambdas hold the address of this log, so it must not be copied or moved while the router
    // can still emit. The router is also the context object, which ends the connections when it is
    // destroyed.
    explicit RouterLog(MouseRouter* r) {
        QObject::connect(r, &MouseRouter::mouseDown, r, [this](const MouseInput& m) {
            ++downs;
            last = m;
        });
        // A release is only counted: after a press and its release, last still describes the
        // press.
        QObject::connect(r, &MouseRouter::mouseUp, r, [this](const MouseInput&) { ++ups; });
        QObject::connect(r, &MouseRouter::mouseMove, r, [this](const MouseInput& m) {
            ++moves;
            last = m;
        });
        QObject::connect(r, &MouseRouter::clicked, r, [this] { ++clicks; });
        QObject::connect(r, &MouseRouter::doubleClicked, r, [this] { ++doubles; });
    }
};

class MouseRouterTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, not of this list: the widget must
    // come before the router built on it, and the router before the log that connects to it.
    MouseRouterTest() : widget(), router(new MouseRouter(&widget)), log(router) {
        // The size sets what counts as outside: x = 80 is past the width of 50, while y = 39.99 is
        // still in the last row, 39.
        widget.resize(50, 40);
    }
    QWidget widget;
    MouseRouter* router;
    RouterLog log;
};

TEST_F(MouseRouterTest, ClickIsAPressAReleaseAndOneClick) {
    test::click(&widget);
    EXPECT_EQ(std::tuple(log.downs, log.ups, log.clicks, log.doubles), std::tuple(1, 1, 1, 0));
}

// Qt delivers the second press of a double click as MouseButtonDblClick rather than
// MouseButtonPress. The router has to report it as a press too, hence two downs, while the second
// release must not add another click.
TEST_F(MouseRouterTest, DoubleClickPressesTwiceClicksOnceAndReportsTheDoubleClick) {
    test::doubleClick(&widget);
    EXPECT_EQ(std::tuple(log.downs, log.ups, log.clicks, log.doubles), std::tuple(2, 2, 1, 1));
}

TEST_F(MouseRouterTest, ReleaseOutsideOrOtherButtonIsNoClick) {
    test::press(&widget, Qt::LeftButton, {5, 5});
    // The press was inside at x = 5, but the release at x = 80 is beyond the 50 pixel wide widget,
    // which cancels the click.
    test::release(&widget, Qt::LeftButton, {80, 5});
    test::click(&widget, Qt::RightButton);
    test::click(&widget, Qt::MiddleButton);
    EXPECT_EQ(log.clicks, 0);
    // One press each of the left, right and middle button: a press is reported whatever the
    // button, a click only for the left one.
    EXPECT_EQ(log.downs, 3);
}

TEST_F(MouseRouterTest, PressNamesTheButtonModifiersAndPosition) {
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
    };
    // The last case holds two modifiers at once, so flags that exclude each other would fail.
    const Case cases[] = {{Qt::LeftButton, Qt::ShiftModifier},
                          {Qt::RightButton, Qt::ControlModifier},
                          {Qt::MiddleButton, Qt::AltModifier | Qt::ShiftModifier}};
    for (const Case& c : cases) {
        test::press(&widget, c.button, {7, 9}, c.mods);
        // A reference to the log's field, which the press just filled. All six flags are compared,
        // so one set by mistake fails as well as one left out.
        const MouseInput& m = log.last;
        EXPECT_EQ(m.left, c.button == Qt::LeftButton);
        EXPECT_EQ(m.right, c.button == Qt::RightButton);
        EXPECT_EQ(m.middle, c.button == Qt::MiddleButton);
        EXPECT_EQ(m.shift, c.mods.testFlag(Qt::ShiftModifier));
        EXPECT_EQ(m.ctrl, c.mods.testFlag(Qt::ControlModifier));
        EXPECT_EQ(m.alt, c.mods.testFlag(Qt::AltModifier));
        EXPECT_EQ(std::pair(m.x, m.y), std::pair(7, 9));
        test::release(&widget, c.button, {7, 9});
    }
}

// On a screen with two device pixels per logical pixel a position has a half: device pixel 43
// is 21.5, inside picture pixel 21, which the gesture must name (rounding would give 22).
TEST_F(MouseRouterTest, FractionalPositionNamesThePicturePixelUnderIt) {
    struct Case {
        QPointF at;
        int x, y;
    };
    // The whole position 22.0 must stay 22, so cutting off the fraction may not lose a pixel.
    // Rounding would turn 0.75 into 1 and 39.99 into 40, a row the widget does not have.
    const Case cases[] = {{{21.5, 9.5}, 21, 9}, {{22.0, 10.0}, 22, 10}, {{0.75, 39.99}, 0, 39}};
    for (const Case& c : cases) {
        // The event is built here so that it carries the fractional QPointF unchanged. sendEvent()
        // delivers it before it returns, so the log can be read at once.
        QMouseEvent e(QEvent::MouseButtonPress, c.at, widget.mapToGlobal(c.at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &e);
        EXPECT_EQ(std::pair(log.last.x, log.last.y), std::pair(c.x, c.y))
            << c.at.x() << "," << c.at.y();
    }
}

// Qt tells the button that changed apart from the buttons held. A press has to be read from the
// first, or a right press during a left drag would also count as a left press.
TEST_F(MouseRouterTest, PressWhileAnotherButtonIsHeldNamesOnlyTheNewButton) {
    test::sendMouse(&widget, QEvent::MouseButtonPress, Qt::RightButton, {3, 3}, Qt::NoModifier,
                    Qt::LeftButton);
    EXPECT_TRUE(log.last.right);
    EXPECT_FALSE(log.last.left);
}

// The opposite of the rule for presses: a move has no button that changed, so the held buttons are
// the only source for the flags.
TEST_F(MouseRouterTest, MoveNamesEveryHeldButton) {
    test::sendMouse(&widget, QEvent::MouseMove, Qt::NoButton, {4, 30}, Qt::ControlModifier,
                    Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(log.moves, 1);
    EXPECT_TRUE(log.last.left && log.last.right && log.last.ctrl);
    EXPECT_EQ(log.last.y, 30);
}

// --- the controls of the windows reach their handlers ----------------------------------------

TEST(MouseOnReadouts, RightPressCyclesTheColourModelInBothCaptions) {
    UiFixture f;
    f.passSplash();
    test::press(f.child("colourReadoutLabel"), Qt::RightButton);
    EXPECT_EQ(f.w().windowTitle(),
              QStringLiteral("hueLOUPE: multi patch mode / CIE-L*a*b* / CIE-L*C*H*, D65, 2deg"));
    // The second caption cycles the same model: YCbCr at the start, CIE-L*a*b* after the press
    // above, Lsh after this one.
    test::press(f.child("rgbReadoutLabel"), Qt::RightButton);
    EXPECT_EQ(f.L.st.views.colourModel, ColourModel::Lsh);
    test::press(f.child("rgbReadoutLabel"), Qt::LeftButton);  // the left button does not cycle
    EXPECT_EQ(f.L.st.views.colourModel, ColourModel::Lsh);
}

TEST(MouseOnReadouts, MiddlePressOpensTheScopeWindowWithTheVectorscope) {
    UiFixture f;
    f.passSplash();
    test::press(f.child("rgbReadoutLabel"), Qt::MiddleButton);
    ScopeWindow& scope = f.scope();
    ASSERT_TRUE(scope.isVisible());
    // A square of the main window's height, widened by the resize rule.
    EXPECT_EQ(scope.size(), QSize(365 + 26, 365));
    EXPECT_EQ(scope.windowTitle(),
              QStringLiteral("hueLOUPE: multi patch mode / YCbCr / YCH, REC709"));
    EXPECT_TRUE(scope.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(scope.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The main window hands out the view and the rotation control, but both must by now be
    // children of the scope window, or they would appear in the wrong window. The view fills the
    // window's 391 x 365 pixels and the control lies over its top left corner.
    QWidget* scopeImage = f.w().vectorscopeView();
    EXPECT_EQ(scopeImage->parentWidget(), &scope);
    EXPECT_EQ(scopeImage->geometry(), QRect(0, 0, 391, 365));
    EXPECT_FALSE(scopeImage->isHidden());
    UpDown* rotation = f.w().rotationControl();
    EXPECT_EQ(rotation->parentWidget(), &scope);
    EXPECT_EQ(rotation->geometry(), QRect(20, 20, 17, 36));
    EXPECT_FALSE(rotation->isHidden());
}

TEST(MouseOnReadouts, DoubleClickClearsThePointsInMultiPatchMode) {
    UiFixture f;
    f.passSplash();
    f.tick();
    test::typeKey(&f.w(), Qt::Key_Q, QStringLiteral("q"));
    // Asserted because without a recorded point the count of 0 below would prove nothing about the
    // double click.
    ASSERT_EQ(f.L.st.points.count, 1);
    test::doubleClick(f.child("colourReadoutLabel"));
    EXPECT_EQ(f.L.st.points.count, 0);
}

// A round trip from line mode. The plot view is hidden in multi-patch mode, so the way back has to
// start from another control, the sample view.
TEST(MouseOnViews, DoubleClicksSwitchTheModes) {
    UiFixture f;
    test::doubleClick(f.child("plotView"));
    EXPECT_TRUE(f.child("plotView")->isHidden());
    EXPECT_TRUE(f.w().windowTitle().startsWith(QStringLiteral("hueLOUPE: multi patch mode")));
    test::doubleClick(f.child("sampleView"));
    EXPECT_FALSE(f.child("plotView")->isHidden());
    EXPECT_TRUE(f.w().windowTitle().startsWith(QStringLiteral("hueLOUPE: line mode")));
}

TEST(MouseOnViews, ShiftClickOnTheSampleViewCyclesTheWindowHeight) {
    UiFixture f;
    f.passSplash();
    QWidget* sampleBars = f.child("sampleView");
    // Starting from 365, three Shift presses go through the whole cycle and end where they began.
    // The readout panel begins where the sample view ends, 84 pixels above the window's bottom: at
    // 645 that is row 561, at 106 row 22. The press at y = 5 therefore still hits the view at its
    // smallest.
    const int expected[] = {645, 106, 365};
    for (int h : expected) {
        test::press(sampleBars, Qt::LeftButton, {5, 5}, Qt::ShiftModifier);
        test::release(sampleBars, Qt::LeftButton, {5, 5});
        EXPECT_EQ(f.w().height(), h);
        // The window was laid out again for its new height.
        EXPECT_EQ(f.child("readoutPanel")->y(), h - 84);
        EXPECT_EQ(sampleBars->height(), h - 84);
    }
}

TEST(MouseOnViews, LeftClickOnTheSampleViewSelectsAPatch) {
    UiFixture f;
    f.passSplash();
    // Two points are recorded, so with the first column starting at x = 22 patch 1 covers 22 to 45
    // and patch 2 covers 46 to 69. The click at 200 is well past both.
    for (QPoint p : {QPoint(120, 120), QPoint(220, 120)}) {
        f.pointAt(p.x(), p.y());
        f.tick();
        test::typeKey(&f.w(), Qt::Key_Q, QStringLiteral("q"));
    }
    QWidget* sampleBars = f.child("sampleView");
    // Patch columns are 24 pixels wide: x = 21 in the view is the live sample, x = 22 selects
    // patch 1, a click past the last one selects the last.
    test::click(sampleBars, Qt::LeftButton, {21, 10});
    EXPECT_EQ(f.L.st.points.selected, 0);
    test::click(sampleBars, Qt::LeftButton, {22, 10});
    EXPECT_EQ(f.L.st.points.selected, 1);
    test::click(sampleBars, Qt::LeftButton, {200, 10});
    EXPECT_EQ(f.L.st.points.selected, 2);
    // The selection is in the model right after the click; the label is compared after one more
    // tick.
    f.tick();
    EXPECT_EQ(f.child<CaptionLabel>("selectionLabel")->text(), QStringLiteral("2 of 2"));
}

TEST(MouseOnPanels, CheckBoxClickGoesThroughTheChangeHandler) {
    UiFixture f;  // line mode: luminanceBox shows the zone strip
    // Cleared first, so that finding it true afterwards shows that the change handler ran.
    f.L.log.writeHeader = false;
    auto* luminanceBox = f.child<QCheckBox>("luminanceBox");
    luminanceBox->click();
    EXPECT_TRUE(f.L.ui.luminanceBox.checked);
    EXPECT_TRUE(f.L.log.writeHeader);
    EXPECT_FALSE(f.child("zoneStripView")->isHidden());
    // The plot view starts at x = 8 while the zone strip is shown.
    EXPECT_EQ(f.child("plotView")->x(), 8);
    luminanceBox->click();
    EXPECT_FALSE(f.L.ui.luminanceBox.checked);
    EXPECT_TRUE(f.child("zoneStripView")->isHidden());
}

// The events go to the check box itself, so its own button logic sees them as well as the handler.
// QAbstractButton toggles on the left button only.
TEST(MouseOnPanels, RightPressOnTheFitCheckBoxFreezesTheMaximum) {
    UiFixture f;
    auto* box = f.child<QCheckBox>("fitCurveBox");
    test::press(box, Qt::RightButton, {5, 5});
    test::release(box, Qt::RightButton, {5, 5});
    EXPECT_TRUE(f.L.plot.fit.referenceFrozen);
    EXPECT_FALSE(box->isChecked());  // the right button does not toggle the box
}

TEST(MouseOnPanels, NoisePanelLabelsToggleTheirCurvesAndSwitchBack) {
    UiFixture f;  // the noise panel exists in line mode only
    test::doubleClick(f.child("xCoordinatesLabel"));
    ASSERT_FALSE(f.child("noisePanel")->isHidden());
    EXPECT_TRUE(f.child("magnifierPanel")->isHidden());
    // Both panels have the same place in the window, so showing one has to hide the other.
    EXPECT_EQ(f.child("noisePanel")->x(), f.child("magnifierPanel")->x());
    EXPECT_FALSE(f.child("noiseAveragingBar")->isHidden());
    // The labels take their curves' colours: red for R.
    EXPECT_EQ(f.child<CaptionLabel>("noiseRedLabel")->palette().color(QPalette::WindowText),
              QColor(255, 0, 0));

    QWidget* red = f.child("noiseRedLabel");
    test::click(red);
    EXPECT_TRUE(f.L.plot.noiseCurves[plot::kNoiseRed]);
    test::click(red);
    EXPECT_FALSE(f.L.plot.noiseCurves[plot::kNoiseRed]);

    // A single click on a label switches a curve, a double click leaves the panel and brings the
    // magnifier back.
    test::doubleClick(f.child("noiseLuminanceLabel"));
    EXPECT_TRUE(f.child("noisePanel")->isHidden());
    EXPECT_FALSE(f.child("magnifierPanel")->isHidden());
}

TEST(MouseOnPanels, NoiseImageClickSwitchesTheHistogramAndTrackBars) {
    UiFixture f;
    test::doubleClick(f.child("xCoordinatesLabel"));
    // Checked before the click, so that the bars found hidden below were hidden by the click and
    // not missing from the start.
    ASSERT_FALSE(f.child("noiseScaleBar")->isHidden());
    test::click(f.child("noiseView"));
    EXPECT_TRUE(f.L.plot.noise.showHistogram);
    EXPECT_TRUE(f.child("noiseAveragingBar")->isHidden());
    EXPECT_TRUE(f.child("noiseScaleBar")->isHidden());
}

TEST(MouseOnPanels, TrackBarStepsSetTheNoiseParameters) {
    UiFixture f;
    test::doubleClick(f.child("xCoordinatesLabel"));
    auto* t1 = f.child<QSlider>("noiseAveragingBar");
    auto* t2 = f.child<QSlider>("noiseScaleBar");
    // triggerAction() moves the bar as a key step would, with the slider's signals. The two bars
    // go in opposite directions and end at different values, 6 with a window of 60 and 9 with a
    // limit of 18, so handlers connected to the wrong bar would show.
    t1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    t2->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(f.L.ui.noiseAveragingBar.position, 6);
    EXPECT_EQ(f.L.plot.noise.noiseWindow, 60);
    EXPECT_EQ(f.L.ui.noiseScaleBar.position, 9);
    EXPECT_EQ(f.L.plot.noise.noiseLimit, 18);
}

TEST(MouseOnPanels, MagnifierDoubleClickCyclesItsZoomInMultiPatchMode) {
    UiFixture f;
    f.passSplash();
    ASSERT_EQ(f.L.magnifier.zoom(), 10);
    test::doubleClick(f.child("magnifierView"));
    EXPECT_EQ(f.L.magnifier.zoom(), kOnePixelZoom);
    test::doubleClick(f.child("magnifierView"));
    EXPECT_EQ(f.L.magnifier.zoom(), 1);
    // The right press is a separate gesture: it changes what the magnifier shows.
    test::press(f.child("magnifierView"), Qt::RightButton);
    EXPECT_EQ(f.L.magnifier.shows(), MagnifierShows::Swatches);
}

// Opening a URL is intercepted: a text browser takes the file URLs the window opens (its
// setSource slot has the signature the URL handler needs).
class HelpLabel : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the file scheme is redirected; QDesktopServices would still pass other schemes to
        // the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "setSource");
    }
    // The handler is registered for the whole process and points at this fixture's browser, so it
    // has to go before the browser is destroyed.
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QTextBrowser browser;
};

TEST_F(HelpLabel, ClickOpensTheHelpPage) {
    UiFixture f;
    // A plain path is set here, while the browser must receive a file URL, so the conversion is
    // tested too.
    f.L.helpUrl = HUELOUPE_SOURCE_DIR "/resources/help.html";
    test::click(f.child("helpLabel"));
    EXPECT_EQ(browser.source(),
              QUrl::fromLocalFile(QStringLiteral(HUELOUPE_SOURCE_DIR "/resources/help.html")));
}

TEST_F(HelpLabel, MissingPageIsReportedWithoutBlocking) {
    UiFixture f;
    f.L.helpUrl = "no-such-help-page.html";
    test::click(f.child("helpLabel"));
    EXPECT_TRUE(browser.source().isEmpty());
    // The failure is told in the window's title. A modal message box would hold up the click, and
    // with it the test.
    EXPECT_TRUE(f.w().windowTitle().contains(QStringLiteral("no-such-help-page.html")));
    // The caption itself is untouched in the model.
    EXPECT_EQ(f.L.ui.mainWindow.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");
}

// --- the scope window ------------------------------------------------------------------------

class ScopeMouse : public ::testing::Test {
protected:
    void SetUp() override {
        f.passSplash();
        test::press(f.child("rgbReadoutLabel"), Qt::MiddleButton);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests below can
        // rely on an open scope window.
        ASSERT_TRUE(f.scope().isVisible());
    }
    UiFixture f;
};

TEST_F(ScopeMouse, RotationControlStepsBy15WithoutWrapping) {
    UpDown* rotation = f.w().rotationControl();
    // Kept as a value: a reference would follow the redraw, and the comparison below would find no
    // difference.
    const BgraBitmap before = f.L.scope.graticulePicture;
    rotation->stepUp();
    EXPECT_EQ(f.L.ui.scopeRotationControl.position, 15);
    // The graticule was drawn again at the new angle.
    EXPECT_NE(std::memcmp(before.data(), f.L.scope.graticulePicture.data(),
                          static_cast<std::size_t>(before.bytesPerLine() * before.height())),
              0);
    rotation->stepDown();
    // From 15 the first step reaches 0 and the second stays there instead of going round to 345.
    rotation->stepDown();
    EXPECT_EQ(f.L.ui.scopeRotationControl.position, 0);

    f.L.ui.scopeRotationControl.position = 360;
    // The angle was written straight to the model; sync() brings it to the control, so that the
    // step starts from 360 and not from the control's earlier 0.
    f.w().sync();
    rotation->stepUp();
    EXPECT_EQ(f.L.ui.scopeRotationControl.position, 360);
}

TEST_F(ScopeMouse, DoubleClickZoomsTheTraces) {
    test::doubleClick(f.w().vectorscopeView(), {300, 300});
    EXPECT_EQ(f.L.scope.zoom, 2);
}

TEST_F(ScopeMouse, CentreClickFadesTheWindowUntilTheFadeTimer) {
    // The view is 26 pixels wider than it is high, and the centre lies that much further right
    // than down.
    const int cx = f.L.scope.centreRow + 26;
    const int cy = f.L.scope.centreRow;
    test::click(f.w().vectorscopeView(), Qt::LeftButton, {cx, cy});
    EXPECT_EQ(f.L.ui.overlayWindow.alphaBlendValue, 0);
    EXPECT_TRUE(f.L.ui.fadeTimerOn);
    // The timer's handler is called directly, so the test does not wait for real time to pass. It
    // brings the blend value back from 0 to 180.
    f.w().onFadeTimer();
    EXPECT_EQ(f.L.ui.overlayWindow.alphaBlendValue, 180);
}

TEST_F(ScopeMouse, ShiftDragTurnsTheScope) {
    QWidget* scopeImage = f.w().vectorscopeView();
    const int h = f.scope().height();  // 365: y = 73 is a fifth of the way down
    ASSERT_EQ(h, 365);
    // A single move with the left button and Shift held is enough, without a press before it. The
    // height stands for a full turn: 73 / 365 * 360 = 72 degrees.
    test::sendMouse(scopeImage, QEvent::MouseMove, Qt::NoButton, {100, 73}, Qt::ShiftModifier,
                    Qt::LeftButton);
    EXPECT_EQ(f.L.ui.scopeRotationControl.position, 72);
    // The rotation control shows the angle the drag set, and steps on from it.
    EXPECT_EQ(f.w().rotationControl()->position(), 72);
    // The step adds 15 to the dragged angle, 72 + 15 = 87, and does not snap to a multiple of 15.
    f.w().rotationControl()->stepUp();
    EXPECT_EQ(f.L.ui.scopeRotationControl.position, 87);
}

}  // namespace
}  // namespace hueloupe
