// The main window at start-up, after the splash timer, and through the close requests:
// the model's defaults must reach the real widgets, and the window must fold before it closes.
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <new>
#include <string>
#include <vector>

#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "ui/caption_label.h"
#include "ui/image_view.h"
#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

using test::UiFixture;

constexpr const char* kLineCaption = "hueLOUPE: line mode / YCbCr / YCH, REC709";
constexpr const char* kMultiCaption = "hueLOUPE: multi patch mode / YCbCr / YCH, REC709";

TEST(MainWindowStart, WindowIsAStayOnTopToolWindowOfTheStartSize) {
    UiFixture f;
    const Qt::WindowFlags flags = f.w().windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(f.w().size(), QSize(285, 365));
    EXPECT_EQ(f.w().pos(), QPoint(f.L.ui.mainWindow.left, f.L.ui.mainWindow.top));
    EXPECT_EQ(f.w().minimumWidth(), 200);
    EXPECT_EQ(f.w().maximumWidth(), 1920);
    EXPECT_EQ(f.w().palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(f.w().windowTitle(), QString::fromLatin1(kLineCaption));
}

// The layout in each state the window can show its panels in: line mode at start, multi-patch
// mode, the noise panel in place of the magnifier panel, and a window the user made taller.
struct LayoutScene {
    const char* name;
    void (*enter)(UiFixture&);
};

const LayoutScene kLayoutScenes[] = {
    {"LineModeAtStart", [](UiFixture&) {}},
    {"MultiPatchMode", [](UiFixture& f) { f.passSplash(); }},
    {"NoisePanel", [](UiFixture& f) { test::doubleClick(f.child("xCoordinatesLabel")); }},
    {"TallerWindow",
     [](UiFixture& f) {
         f.passSplash();
         f.w().resize(285, 520);
     }},
};

class MainWindowLayout : public ::testing::TestWithParam<LayoutScene> {
protected:
    void SetUp() override { GetParam().enter(f); }

    std::vector<QWidget*> shownPanels() {
        std::vector<QWidget*> panels;
        for (const char* name : {"readoutPanel", "magnifierPanel", "noisePanel"}) {
            QWidget* panel = f.child(name);
            if (panel != nullptr && !panel->isHidden()) {
                panels.push_back(panel);
            }
        }
        return panels;
    }

    // The controls of a panel that the user can see.
    static std::vector<QWidget*> shownControls(QWidget* panel) {
        std::vector<QWidget*> controls;
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden()) {
                controls.push_back(child);
            }
        }
        return controls;
    }

    UiFixture f;
};

TEST_P(MainWindowLayout, PanelsStandSideBySideOnTheBottomEdgeUnderTheSampleView) {
    const std::vector<QWidget*> panels = shownPanels();
    ASSERT_EQ(panels.size(), 2u);  // the readouts and one of the magnifier or noise panels
    QWidget* sampleView = f.child("sampleView");
    for (QWidget* panel : panels) {
        EXPECT_EQ(panel->parentWidget(), &f.w()) << panel->objectName().toStdString();
        EXPECT_EQ(panel->geometry().bottom(), f.w().height() - 1)
            << panel->objectName().toStdString();
        EXPECT_EQ(panel->y(), sampleView->geometry().bottom() + 1)
            << panel->objectName().toStdString();
    }
    EXPECT_EQ(sampleView->pos(), QPoint(0, 0));
    EXPECT_GE(sampleView->width(), f.w().width());
    // The readouts keep the bottom-left corner; the other panel starts right of them.
    EXPECT_EQ(panels[0]->objectName(), QLatin1String("readoutPanel"));
    EXPECT_EQ(panels[0]->x(), 0);
    EXPECT_GT(panels[1]->x(), panels[0]->geometry().right());
}

TEST_P(MainWindowLayout, EveryShownControlLiesInsideItsPanel) {
    for (QWidget* panel : shownPanels()) {
        const std::vector<QWidget*> controls = shownControls(panel);
        EXPECT_FALSE(controls.empty()) << panel->objectName().toStdString();
        for (QWidget* control : controls) {
            EXPECT_TRUE(panel->rect().contains(control->geometry()))
                << control->objectName().toStdString() << " in "
                << panel->objectName().toStdString();
        }
    }
}

// The overlaps the window is built with: the noise panel's track bars stand on its picture, the
// log buttons of multi-patch mode lie over the Help label, neighbouring buttons share their
// one-pixel borders, and the boxes of text lines set close together overlap by a few pixels.
bool intendedOverlap(const QWidget* a, const QWidget* b, const QRect& overlap) {
    const auto pair = [a, b](const char* x, const char* y) {
        return (a->objectName() == QLatin1String(x) && b->objectName() == QLatin1String(y)) ||
               (a->objectName() == QLatin1String(y) && b->objectName() == QLatin1String(x));
    };
    if (pair("noiseView", "noiseAveragingBar") || pair("noiseView", "noiseScaleBar") ||
        pair("helpLabel", "logAppendButton") || pair("helpLabel", "logSaveButton")) {
        return true;
    }
    if (qobject_cast<const QPushButton*>(a) != nullptr &&
        qobject_cast<const QPushButton*>(b) != nullptr) {
        return overlap.width() <= 2;
    }
    if (qobject_cast<const CaptionLabel*>(a) != nullptr &&
        qobject_cast<const CaptionLabel*>(b) != nullptr) {
        return overlap.height() <= 4;
    }
    return false;
}

TEST_P(MainWindowLayout, ShownControlsDoNotCoverEachOther) {
    for (QWidget* panel : shownPanels()) {
        const std::vector<QWidget*> controls = shownControls(panel);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const QRect overlap = controls[i]->geometry() & controls[j]->geometry();
                EXPECT_TRUE(overlap.isEmpty() || intendedOverlap(controls[i], controls[j], overlap))
                    << controls[i]->objectName().toStdString() << " and "
                    << controls[j]->objectName().toStdString() << " in "
                    << panel->objectName().toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, MainWindowLayout, ::testing::ValuesIn(kLayoutScenes),
                         [](const auto& scene) { return std::string(scene.param.name); });

// The start layout as the user first sees it: the readouts in the bottom-left corner of the
// 365-pixel window, the sample view above them, the splash picture over it.
TEST(MainWindowStart, ReadoutsSitBottomLeftUnderTheSampleViewAndTheSplash) {
    UiFixture f;
    EXPECT_EQ(f.child("readoutPanel")->geometry(), QRect(0, 281, 200, 84));
    EXPECT_EQ(f.child("magnifierPanel")->geometry(), QRect(201, 281, 265, 84));
    // The sample bars are as wide as the window.
    EXPECT_EQ(f.child("sampleView")->geometry(), QRect(0, 0, f.w().width(), 281));
    EXPECT_EQ(f.w().width(), 285);
    EXPECT_EQ(f.child("splashView")->geometry(), QRect(0, -12, 300, 300));
}

// The controls are drawn into their window, not given windows of their own: a platform window
// per control would send each of them to the display server on its own on every repaint. The
// scope window, a window of its own, and both windows' key preview must not change that.
TEST(MainWindowStart, ControlsAreDrawnIntoTheWindowNotGivenWindowsOfTheirOwn) {
    UiFixture f;
    f.passSplash();
    ASSERT_NE(f.w().windowHandle(), nullptr);
    const QWidget* scope = f.child("overlayWindow");
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(scope->isWindow());
    EXPECT_NE(scope->windowHandle(), nullptr);
    int controls = 0;
    for (const QWidget* control : f.w().findChildren<QWidget*>()) {
        if (control->isWindow()) {
            continue;
        }
        ++controls;
        EXPECT_FALSE(control->testAttribute(Qt::WA_NativeWindow))
            << control->objectName().toStdString();
        EXPECT_EQ(control->windowHandle(), nullptr) << control->objectName().toStdString();
    }
    EXPECT_GT(controls, 20);
}

TEST(MainWindowStart, FontsAndColoursOfTheLabels) {
    UiFixture f;
    auto* help = f.child<CaptionLabel>("helpLabel");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("Help"));
    EXPECT_EQ(help->font().pixelSize(), 15);
    EXPECT_TRUE(help->font().underline());
    EXPECT_EQ(help->palette().color(QPalette::WindowText), QColor(64, 150, 255));

    for (const char* name : {"rgbReadoutLabel", "colourReadoutLabel", "xCoordinatesLabel"}) {
        auto* label = f.child<CaptionLabel>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->font().pixelSize(), 14) << name;
        EXPECT_TRUE(label->font().fixedPitch()) << name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 128, 0)) << name;
    }
    EXPECT_EQ(f.child<CaptionLabel>("selectionLabel")->font().pixelSize(), 15);
    EXPECT_EQ(f.child<CaptionLabel>("noiseLuminanceLabel")->font().pixelSize(), 12);
}

TEST(MainWindowStart, ButtonsCheckBoxesAndTrackBarsShowTheirStartState) {
    UiFixture f;
    EXPECT_EQ(f.child<QPushButton>("averageAddButton")->text(), QStringLiteral("+"));
    EXPECT_EQ(f.child<QPushButton>("averageDeleteButton")->text(), QStringLiteral("X"));
    EXPECT_EQ(f.child<QPushButton>("logAppendButton")->text(), QStringLiteral("Add"));
    EXPECT_FALSE(f.child<QPushButton>("logAppendButton")->isEnabled());
    // Line mode at start: the log buttons are hidden.
    EXPECT_TRUE(f.child("logAppendButton")->isHidden());
    EXPECT_TRUE(f.child("logSaveButton")->isHidden());
    EXPECT_TRUE(f.child<QCheckBox>("rgbBox")->isChecked());
    EXPECT_FALSE(f.child<QCheckBox>("luminanceBox")->isChecked());

    auto* t1 = f.child<QSlider>("noiseAveragingBar");
    auto* t2 = f.child<QSlider>("noiseScaleBar");
    EXPECT_EQ(std::tuple(t1->minimum(), t1->maximum(), t1->value()), std::tuple(1, 10, 5));
    EXPECT_EQ(std::tuple(t2->minimum(), t2->maximum(), t2->value()), std::tuple(1, 25, 10));
}

TEST(MainWindowStart, SplashPictureIsShownOverTheViews) {
    UiFixture f;
    QWidget* splash = f.child("splashView");
    ASSERT_FALSE(splash->isHidden());
    // The wordmark is orange: the picture on screen carries orange pixels.
    const QImage shown = splash->grab().toImage();
    bool orange = false;
    for (int y = 0; y < shown.height() && !orange; ++y) {
        for (int x = 0; x < shown.width() && !orange; ++x) {
            orange = shown.pixelColor(x, y) == QColor(255, 128, 0);
        }
    }
    EXPECT_TRUE(orange);
}

TEST(MainWindowTimers, SplashTimerSwitchesToMultiPatchMode) {
    UiFixture f;
    f.passSplash();
    EXPECT_EQ(f.w().windowTitle(), QString::fromLatin1(kMultiCaption));
    EXPECT_TRUE(f.child("splashView")->isHidden());
    EXPECT_TRUE(f.child("plotView")->isHidden());
    EXPECT_FALSE(f.child("logAppendButton")->isHidden());
    EXPECT_FALSE(f.child("logAppendButton")->isEnabled());
}

TEST(MainWindowTimers, QTimersFollowTheModel) {
    UiFixture f(/*show=*/true, /*driveTimers=*/true);
    auto* t1 = f.w().findChild<QTimer*>(QStringLiteral("samplingTimer"));
    auto* t2 = f.w().findChild<QTimer*>(QStringLiteral("splashTimer"));
    auto* t3 = f.w().findChild<QTimer*>(QStringLiteral("fadeTimer"));
    ASSERT_TRUE(t1 && t2 && t3);
    EXPECT_EQ(std::tuple(t1->interval(), t2->interval(), t3->interval()),
              std::tuple(100, 3000, 2000));
    EXPECT_TRUE(t1->isActive());
    EXPECT_TRUE(t2->isActive());
    EXPECT_FALSE(t3->isActive());

    f.passSplash();
    EXPECT_FALSE(t2->isActive());
    f.L.ui.fadeTimerOn = true;
    f.w().sync();
    EXPECT_TRUE(t3->isActive());
    f.w().onFadeTimer();
    EXPECT_FALSE(t3->isActive());
}

TEST(MainWindowTimers, RealSplashTimerFiresAfterThreeSeconds) {
    UiFixture f(/*show=*/true, /*driveTimers=*/true);
    QTimer* t1 = f.w().findChild<QTimer*>(QStringLiteral("samplingTimer"));
    t1->stop();  // only the splash timer matters here
    test::SignalCounter fired(f.w().findChild<QTimer*>(QStringLiteral("splashTimer")),
                              &QTimer::timeout);
    ASSERT_TRUE(test::waitUntil([&] { return fired.count > 0; }, 10000));
    EXPECT_EQ(f.w().windowTitle(), QString::fromLatin1(kMultiCaption));
}

// A screen that cannot be captured: every capture fails, keys still read.
class FailingSource final : public ScreenSource {
public:
    bool capture() override { return false; }
    ScreenImage image() const override { return {}; }
    int screenWidth() const override { return 640; }
    int screenHeight() const override { return 480; }
    bool pointer(int& x, int& y) override {
        x = 10;
        y = 10;
        return true;
    }
    KeyState keyState(PolledKey key) override {
        return key == PolledKey::W ? KeyState::Down : KeyState::Up;
    }
    std::string name() const override { return "failing"; }
};

TEST(MainWindowTimers, FailedCaptureSkipsThePassButNotTheKeys) {
    Loupe L;
    FailingSource source;
    MainWindow window(L, source, MainWindow::Options{.driveTimers = false});
    const bool dots = L.plot.plotDots;
    window.onSamplingTimer();
    window.onSamplingTimer();
    window.onSamplingTimer();
    // No pass: the readouts stay empty; the held W still toggled on every tick.
    EXPECT_TRUE(L.ui.rgbReadoutLabel.caption.empty());
    EXPECT_NE(L.plot.plotDots, dots);
}

// The synthetic screen, whose picture throws while armed: the pass fails half-way, as on an
// allocation failure.
class ThrowingSource final : public ScreenSource {
public:
    bool capture() override { return inner.capture(); }
    ScreenImage image() const override {
        if (throwing) {
            throw std::bad_alloc();
        }
        return inner.image();
    }
    int screenWidth() const override { return inner.screenWidth(); }
    int screenHeight() const override { return inner.screenHeight(); }
    bool pointer(int& x, int& y) override { return inner.pointer(x, y); }
    KeyState keyState(PolledKey key) override { return inner.keyState(key); }
    std::string name() const override { return "throwing"; }

    ImageScreenSource inner{test::syntheticScreen()};
    bool throwing = false;
};

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(MainWindowTimers, ThrowingPassIsReportedOnceAndTheNextTickRuns) {
    Loupe L;
    ThrowingSource source;
    MainWindow window(L, source, MainWindow::Options{.driveTimers = false});
    window.onSplashTimer();
    source.inner.setPointer(320, 300);  // grey ground
    window.onSamplingTimer();
    ASSERT_EQ(L.ui.rgbReadoutLabel.caption, "R 128\nG 128\nB 128");

    testing::internal::CaptureStderr();
    source.throwing = true;
    source.inner.setPointer(120, 120);  // the red square, not reached while the pass throws
    window.onSamplingTimer();
    window.onSamplingTimer();
    window.onSamplingTimer();
    const std::string firstRun = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(firstRun, "sampling pass failed"), 1) << firstRun;
    EXPECT_NE(firstRun.find("std::bad_alloc"), std::string::npos) << firstRun;
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("sampling pass failed")));
    EXPECT_TRUE(window.windowTitle().startsWith(QLatin1String(kMultiCaption)));
    EXPECT_EQ(L.ui.rgbReadoutLabel.caption, "R 128\nG 128\nB 128");

    // The next tick measures normally.
    source.throwing = false;
    testing::internal::CaptureStderr();
    window.onSamplingTimer();
    EXPECT_EQ(L.ui.rgbReadoutLabel.caption, "R 255\nG 0\nB 0");
    // The condition the message told of has ended: the caption is the mode's again.
    EXPECT_EQ(window.windowTitle(), QLatin1String(kMultiCaption));
    source.inner.setPointer(220, 120);
    window.onSamplingTimer();
    EXPECT_EQ(L.ui.rgbReadoutLabel.caption, "R 0\nG 255\nB 0");
    // A later failure is a new event and is told again.
    source.throwing = true;
    window.onSamplingTimer();
    const std::string secondRun = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(secondRun, "sampling pass failed"), 1) << secondRun;
}

// Window managers cut a long caption, and a message that vanished after a few seconds could
// not be read: the readouts' tooltip says the mode, the model and the message in full, and the
// message stays until another replaces it.
TEST(MainWindowMessages, StayUntilReplacedAndTheReadoutsTooltipSaysModeModelAndMessage) {
    UiFixture f;
    f.passSplash();
    auto* readout = f.child("rgbReadoutLabel");
    EXPECT_EQ(readout->toolTip(), QStringLiteral("multi patch mode\nYCbCr / YCH, REC709"));

    testing::internal::CaptureStderr();
    f.w().showMessage(QStringLiteral("the log went to /home/someone/Data_MultPatchMode.txt"));
    f.w().showMessage(QStringLiteral("the log went to /home/someone/Data_MultPatchMode.txt"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(err, "the log went to"), 1) << err;
    for (int i = 0; i < 150; ++i) {  // fifteen seconds of ticks
        f.tick();
    }
    const QString tip = QStringLiteral(
        "multi patch mode\nYCbCr / YCH, REC709\nthe log went to /home/someone/"
        "Data_MultPatchMode.txt");
    EXPECT_EQ(readout->toolTip(), tip);
    EXPECT_EQ(f.child("colourReadoutLabel")->toolTip(), tip);
    EXPECT_TRUE(f.w().windowTitle().endsWith(QLatin1String("Data_MultPatchMode.txt")));

    // The mode and the model follow the switches; a new message replaces the old one.
    test::doubleClick(f.child("sampleView"));
    Shell(f.L).onReadoutPress({.right = true});  // a right click on the readouts: the next model
    f.w().sync();
    f.w().showMessage(QStringLiteral("second"));
    EXPECT_EQ(readout->toolTip(),
              QStringLiteral("line mode\nCIE-L*a*b* / CIE-L*C*H*, D65, 2deg\nsecond"));
    EXPECT_EQ(f.scope().windowTitle(),
              QStringLiteral("hueLOUPE: line mode / CIE-L*a*b* / CIE-L*C*H*, D65, 2deg"));
}

TEST(MainWindowClose, RefusedDuringSplashThenFoldsThenCloses) {
    UiFixture f;
    test::SignalCounter closed(&f.w(), &MainWindow::closed);

    f.w().close();
    EXPECT_TRUE(f.w().isVisible());
    EXPECT_EQ(f.w().height(), 365);
    EXPECT_EQ(closed.count, 0);

    f.passSplash();
    f.w().close();
    EXPECT_TRUE(f.w().isVisible());
    EXPECT_EQ(f.w().height(), 23);
    QWidget* bar = f.child("foldedBar");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->geometry(), QRect(0, 0, f.w().width(), 40));
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_EQ(closed.count, 0);

    f.w().close();
    EXPECT_FALSE(f.w().isVisible());
    EXPECT_EQ(closed.count, 1);
    EXPECT_FALSE(f.L.ui.samplingTimerOn);
}

TEST(MainWindowClose, ClickOnTheFoldedBarUnfolds) {
    UiFixture f;
    f.passSplash();
    const QSize before = f.w().size();
    f.w().close();
    ASSERT_EQ(f.w().height(), 23);

    test::click(f.child("foldedBar"));
    EXPECT_EQ(f.w().size(), before);
    EXPECT_TRUE(f.child("foldedBar")->isHidden());
    EXPECT_EQ(f.child("readoutPanel")->y(), before.height() - 84);
}

TEST(MainWindowClose, RightPressOnTheFoldedBarNarrowsIt) {
    UiFixture f;
    f.passSplash();
    f.w().close();
    test::press(f.child("foldedBar"), Qt::RightButton);
    EXPECT_EQ(f.w().width(), 100);
    EXPECT_EQ(f.w().height(), 23);
}

// Whatever happened to the folded bar's size, unfolding brings back the whole window as it was
// before folding. A bar narrower than the unfolded window's minimum width is the hard case: the
// minimum comes back first and must not decide the size.
TEST(MainWindowClose, UnfoldAfterTheBarWasNarrowedOrResizedRestoresTheWholeWindow) {
    struct Case {
        const char* what;
        bool narrow;      // right press on the bar
        QSize resizedTo;  // then resized by the user (empty: not resized)
    };
    const Case cases[] = {
        {"narrowed by a right press", true, {}},
        {"narrowed, then resized a little wider", true, {150, 23}},
        {"narrowed, then resized taller", true, {100, 60}},
        {"resized wider", false, {500, 23}},
        {"not changed", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture f;
        f.passSplash();
        f.w().resize(420, 500);
        const QSize before = f.w().size();
        ASSERT_EQ(before, QSize(420, 500));
        f.w().close();
        ASSERT_EQ(f.w().height(), 23);
        if (c.narrow) {
            test::press(f.child("foldedBar"), Qt::RightButton);
            ASSERT_EQ(f.w().width(), 100);
        }
        if (!c.resizedTo.isEmpty()) {
            f.w().resize(c.resizedTo);
            ASSERT_EQ(f.w().size(), c.resizedTo);
        }
        test::click(f.child("foldedBar"));
        EXPECT_EQ(f.w().size(), before) << f.w().width() << "x" << f.w().height();
        EXPECT_EQ(f.L.ui.mainWindow.width, 420);
        EXPECT_EQ(f.L.ui.mainWindow.height, 500);
        EXPECT_EQ(f.w().minimumWidth(), 200);
        EXPECT_EQ(f.child("readoutPanel")->y(), 500 - 84);
        EXPECT_TRUE(f.child("foldedBar")->isHidden());
    }
}

}  // namespace
}  // namespace hueloupe
