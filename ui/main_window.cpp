#include "ui/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/sampling/averaging_set.h"
#include "core/sampling/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"
#include "platform/screen_source.h"
#include "ui/bitmap_image.h"
#include "ui/image_view.h"
#include "ui/resources_init.h"
#include "ui/scope_window.h"
#include "ui/splash.h"
#include "ui/up_down.h"

namespace hueloupe {

namespace {

constexpr int kSamplingIntervalMs = 100;
constexpr int kSplashMs = 3000;
constexpr int kOverlayFadeMs = 2000;
// A window manager that keeps answering a resize with another size must not hang the sync.
constexpr int kMaxSyncRounds = 4;

void followFlag(QTimer& timer, bool enabled) {
    if (enabled != timer.isActive()) {
        enabled ? timer.start() : timer.stop();
    }
}

double opacityOf(const TopLevelWindow& f) {
    return f.alphaBlend ? std::clamp(f.alphaBlendValue, 0, 255) / 255.0 : 1.0;
}

// The splash picture at the size of its image control.
void paintSplash(ImageControl& image) {
    const int w = image.width > 0 ? image.width : 300;
    const int h = image.height > 0 ? image.height : 300;
    assignFromQImage(image.canvas, makeSplashPicture(w, h));
    canvasChanged(image);
}

}  // namespace

MainWindow::MainWindow(Loupe& L, ScreenSource& source, Options options)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      L_(L),
      source_(source),
      options_(std::move(options)),
      scheduler_(options_.skipUnchangedPasses ? PassPolicy::SkipUnchanged : PassPolicy::EveryTick) {
    setObjectName(QStringLiteral("mainWindow"));
    setAttribute(Qt::WA_QuitOnClose);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, QColor(255, 128, 0));
    setPalette(palette);
    initUiResources();
    setWindowIcon(QIcon(QStringLiteral(":/hueloupe/hueloupe.png")));

    shell_.startUp(source_.screenWidth(), source_.screenHeight());
    followScreens();
    paintSplash(L_.ui.splashView);

    buildControls();
    scope_ = new ScopeWindow(L_, *this);
    wireHandlers();

    samplingTimer_ = new QTimer(this);
    samplingTimer_->setObjectName(QStringLiteral("samplingTimer"));
    samplingTimer_->setInterval(kSamplingIntervalMs);
    connect(samplingTimer_, &QTimer::timeout, this, &MainWindow::onSamplingTimer);
    splashTimer_ = new QTimer(this);
    splashTimer_->setObjectName(QStringLiteral("splashTimer"));
    splashTimer_->setInterval(kSplashMs);
    connect(splashTimer_, &QTimer::timeout, this, &MainWindow::onSplashTimer);
    fadeTimer_ = new QTimer(this);
    fadeTimer_->setObjectName(QStringLiteral("fadeTimer"));
    fadeTimer_->setInterval(kOverlayFadeMs);
    connect(fadeTimer_, &QTimer::timeout, this, &MainWindow::onFadeTimer);

    installKeyFilter();
    displayShown_ = L_.display.shown();
    followDisplayProfiles();
    sync();
}

MainWindow::~MainWindow() = default;

Desktop MainWindow::currentDesktop() {
    Desktop desktop;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect all = s->geometry();
        const QRect work = s->availableGeometry();
        desktop.monitors.push_back(
            Monitor{DesktopRect{all.x(), all.y(), all.width(), all.height()},
                    DesktopRect{work.x(), work.y(), work.width(), work.height()}});
    }
    return desktop;
}

void MainWindow::followScreens() {
    L_.ui.desktop = currentDesktop();
    const auto refresh = [this] {
        L_.ui.desktop = currentDesktop();
        ++shownChanges_;
    };
    const auto watch = [this, refresh](QScreen* s) {
        connect(s, &QScreen::geometryChanged, this, refresh);
        connect(s, &QScreen::availableGeometryChanged, this, refresh);
    };
    for (QScreen* s : QGuiApplication::screens()) {
        watch(s);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, [refresh, watch](QScreen* s) {
        watch(s);
        refresh();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, refresh);
}

void MainWindow::fitOnScreen() {
    fitWindowOnScreen(L_.ui.mainWindow, L_.ui.desktop);
    sync();
}

// --- ticks ---------------------------------------------------------------------------------

bool MainWindow::runPass() {
    followDisplayProfiles();
    scheduler_.setOwnWindows(ownWindows());
    return answer(scheduler_.passNow(L_, source_));
}

bool MainWindow::samplingTick() {
    followDisplayProfiles();
    scheduler_.setOwnWindows(ownWindows());
    return answer(scheduler_.tick(L_, source_));
}

// The tool's windows on the screen, in the screen's pixels (the toolkit's logical pixels times
// the device pixel ratio).
ScreenRegion MainWindow::ownWindows() const {
    ScreenRegion windows;
    for (const QWidget* w :
         {static_cast<const QWidget*>(this), static_cast<const QWidget*>(scope_)}) {
        if (w == nullptr || !w->isVisible()) {
            continue;
        }
        const QRect g = w->frameGeometry();
        const double r = w->devicePixelRatioF();
        const int left = static_cast<int>(std::floor(g.x() * r));
        const int top = static_cast<int>(std::floor(g.y() * r));
        windows.push_back(rectBetween(left, top,
                                      static_cast<int>(std::ceil((g.x() + g.width()) * r)),
                                      static_cast<int>(std::ceil((g.y() + g.height()) * r))));
    }
    return windows;
}

void MainWindow::raiseOnRequest() {
    L_.ui.showMainRequested = true;
    sync();
}

void MainWindow::takePointerForPick() {
    // The pass's position may be ticks old: a pointer warped by a program reports no motion.
    source_.pointerMayHaveMoved();
    int x = -1;
    int y = -1;
    if (!source_.pointer(x, y)) {
        x = -1;
        y = -1;
    }
    takePointerSample(L_.st.sample, L_.st.points, x, y, source_.screenWidth(),
                      source_.screenHeight());
}

void MainWindow::onSamplingTimer() {
    const bool passRan = samplingTick();
    const KeyState q = source_.keyState(PolledKey::Q);
    const KeyState w = source_.keyState(PolledKey::W);
    if (keyIsDown(q) && L_.st.points.pickKeyReleased) {
        takePointerForPick();
    }
    const bool keysActed = scheduler_.keysPolled(shell_, q, w);
    const bool messageShown = showLogMessage();
    const bool noticeShown = showSourceNotices();
    // A tick that changed nothing leaves the windows alone.
    const bool everyTick = scheduler_.policy() == PassPolicy::EveryTick;
    if (passRan || keysActed || messageShown || noticeShown || everyTick) {
        mirrorModel();
    }
    emit ticked();
}

void MainWindow::onSplashTimer() {
    shell_.endSplash();
    sync();
}

void MainWindow::onFadeTimer() {
    endOverlayFade(L_.ui, L_.scope);
    sync();
}

// --- buttons -------------------------------------------------------------------------------

void MainWindow::averageAdd() {
    onAverageAdd(L_.averaging, lineMode(L_.ui));
    // The pass runs at once so the snapshot shows this very measurement.
    runPass();
    sync();
    grabInto(L_.averaging.mainSnapshot, *this);
    grabInto(L_.averaging.overlaySnapshot, *scope_);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setImage(toQImage(L_.averaging.mainSnapshot));
    }
    finishAverageAdd(L_.averaging);
    sync();
}

// --- mirroring -----------------------------------------------------------------------------

void MainWindow::sync() {
    scheduler_.stateChanged();
    mirrorModel();
}

void MainWindow::mirrorModel() {
    ++shownChanges_;
    if (syncing_) {
        // A geometry change caused by this sync changed the model again: one more round.
        syncAgain_ = true;
        return;
    }
    syncing_ = true;
    int rounds = 0;
    do {
        syncAgain_ = false;
        syncOnce();
    } while (syncAgain_ && ++rounds < kMaxSyncRounds);
    syncing_ = false;
}

void MainWindow::syncOnce() {
    if (L_.display.shown() != displayShown_) {
        displayShown_ = L_.display.shown();
        if (displayShown_) {
            tellDisplayProfiles();
        }
    }
    adoptScopeControls();
    syncForm();
    scope_->syncForm();
    const MainWindowLayout layout = layoutMainWindow(L_.ui, L_.placement);
    for (ControlMirror& m : mirrors_) {
        applyControl(m, layout);
    }
    syncSnapshotCovers();
    syncTimers();
    serveRequests();
}

void MainWindow::syncForm() {
    TopLevelWindow& f = L_.ui.mainWindow;
    // Taken before the constraints change: a raised minimum resizes the window at once, and the
    // resize handler then writes that size into the model (unfolding a bar narrower than the
    // minimum would come back at the minimum width and the bar's height).
    const QSize wanted(f.width, f.height);
    if (minimumWidth() != f.minWidth || maximumWidth() != f.maxWidth ||
        minimumHeight() != f.minHeight) {
        setMinimumWidth(f.minWidth);
        setMaximumWidth(std::max(f.minWidth, f.maxWidth));
        setMinimumHeight(f.minHeight);
    }
    if (size() != wanted) {
        const QSize before = size();
        resize(wanted);
        // The size constraints may have limited the request: the model follows the window.
        f.width = width();
        f.height = height();
        if (isVisible()) {
            keepGrownWindowOnScreen(f, before.width(), before.height(), L_.ui.desktop);
        }
    }
    if (size() != laidOutSize_) {
        onSizeChanged();
    }
    if (pos() != QPoint(f.left, f.top)) {
        move(f.left, f.top);
    }
    // Compared with what was last set: the window keeps its opacity only to 1/255.
    const double opacity = opacityOf(f);
    if (opacity != shownOpacity_) {
        shownOpacity_ = opacity;
        setWindowOpacity(opacity);
    }
    updateTitle();
}

void MainWindow::onSizeChanged() {
    laidOutSize_ = size();
    L_.ui.mainWindow.width = width();
    L_.ui.mainWindow.height = height();
    onMainWindowResize(L_.ui, L_.placement, L_.strips, L_.st.views.colourModel);
    cover_->setGeometry(rect());
    syncAgain_ = true;
}

void MainWindow::adoptScopeControls() {
    if (L_.ui.scopeInOverlay && scopeView_->parentWidget() != scope_) {
        scope_->adopt(scopeView_, scopeRotationControl_);
    }
}

void MainWindow::syncSnapshotCovers() {
    const bool show = L_.averaging.showingSnapshot;
    if (show && cover_->isHidden()) {
        cover_->setGeometry(rect());
        cover_->raise();
        cover_->show();
        cover_->refresh();
    } else if (!show && !cover_->isHidden()) {
        cover_->hide();
    }
    scope_->showSnapshot(show);
}

void MainWindow::syncTimers() {
    if (!options_.driveTimers) {
        return;
    }
    followFlag(*samplingTimer_, L_.ui.samplingTimerOn);
    followFlag(*splashTimer_, L_.ui.splashTimerOn);
    followFlag(*fadeTimer_, L_.ui.fadeTimerOn);
}

void MainWindow::serveRequests() {
    WindowModel& ui = L_.ui;
    if (ui.showMainRequested) {
        ui.showMainRequested = false;
        show();
        raise();
        activateWindow();
    }
    if (ui.focusMainRequested) {
        ui.focusMainRequested = false;
        // Focus moves between our own windows only: a pick made with the global key while
        // another application is in front must not take the keyboard away from it.
        if (QApplication::activeWindow() != nullptr && QApplication::activeWindow() != this) {
            activateWindow();
        }
    }
}

// --- window events -------------------------------------------------------------------------

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() != laidOutSize_) {
        onSizeChanged();
        sync();
    }
}

// The desktop's dialogs for the screen source (the share dialog of a Wayland session) belong
// to this window, so they are stacked above it. Only an X11 window id means anything there.
void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        source_.setParentWindow(static_cast<std::uint64_t>(winId()));
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    TopLevelWindow& f = L_.ui.mainWindow;
    if (pos() == QPoint(f.left, f.top)) {
        return;  // where the model put it: our own move
    }
    f.left = x();
    f.top = y();
    noteStateChange();
    onMainWindowMove(L_.ui);
    if (QPoint(f.left, f.top) != pos()) {
        sync();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!onCloseRequest(L_.ui)) {
        event->ignore();
        sync();
        return;
    }
    onMainWindowClose(L_.ui);
    sync();
    scope_->hide();
    event->accept();
    emit closed();
}

void MainWindow::installKeyFilter() {
    // Key preview: the platform window sees every key before the focused control does, so
    // typed characters reach the handlers whichever control has the focus.
    // One filter on the application sees those keys and the pointer over the tool's own
    // windows (the toolkit hears of every move there, the screen source may not: see
    // ScreenSource::pointerMayHaveMoved). A second filter on the window itself would hand every
    // key to the handlers twice.
    create();
    keyFilterInstalled_ = windowHandle() != nullptr;
    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Enter:
        case QEvent::Leave:
            // Seen by the application's filter for every window of the tool.
            source_.pointerMayHaveMoved();
            break;
        default:
            break;
    }
    if (keyFilterInstalled_ && watched == windowHandle()) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            // The shortcuts are consumed here: their control characters are no typed keys.
            if (key->matches(QKeySequence::Copy)) {
                copyReadouts();
                return true;
            }
            if (key->key() == Qt::Key_L && key->modifiers() == Qt::ControlModifier) {
                onLevelScaleShortcut(L_.plot);
                sync();
                return true;
            }
            if (!key->text().isEmpty()) {
                takePointerForPick();
                shell_.onMainKeyPress(key->text().toStdString());
                sync();
            }
        } else if (event->type() == QEvent::KeyRelease) {
            // Auto-repeat releases are not releases of the key; nor is a release while the key
            // is still down (XWayland repeats a held key as unflagged release / press pairs).
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!key->isAutoRepeat() && !source_.keyHeld(key->nativeScanCode())) {
                onMainKeyRelease(L_.st.points);
                sync();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hueloupe
