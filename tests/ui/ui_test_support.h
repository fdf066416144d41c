// Shared pieces of the window tests: the Qt application (offscreen), a small synthetic screen,
// the main window on a still-picture source, and events sent the way the platform sends them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "core/sampling/loupe.h"
#include "platform/image_screen_source.h"
#include "support/synthetic_screen.h"
#include "ui/main_window.h"
#include "ui/scope_window.h"

namespace hueloupe::test {

// One QApplication for the whole test program, on the offscreen platform unless the
// environment asks for another.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        previous_ = qInstallMessageHandler(&QtEnvironment::quietPlatformNotes);
        static int argc = 1;
        static char name[] = "hueloupe-ui-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    // The offscreen platform notes every window feature it lacks; that is noise here.
    static void quietPlatformNotes(QtMsgType type, const QMessageLogContext& context,
                                   const QString& message) {
        if (message.startsWith(QLatin1String("This plugin does not support"))) {
            return;
        }
        if (previous_ != nullptr) {
            previous_(type, context, message);
        }
    }

    static inline QtMessageHandler previous_ = nullptr;
    std::unique_ptr<QApplication> app_;
};

inline const bool kQtEnvironmentRegistered =
    (::testing::AddGlobalTestEnvironment(new QtEnvironment), true);

// The shared synthetic screen at 640 x 480: mid grey with a pure red square at (100..139,
// 100..139), a pure green one at (200..239, 100..139) and a pure blue one at (300..339,
// 100..139). Its words are the layout of QImage::Format_RGB32.
inline QImage syntheticScreen() {
    SyntheticScreen screen(640, 480, 128, 128, 128);
    screen.fillRect(100, 100, 140, 140, 255, 0, 0);
    screen.fillRect(200, 100, 240, 140, 0, 255, 0);
    screen.fillRect(300, 100, 340, 140, 0, 0, 255);
    return QImage(reinterpret_cast<const uchar*>(screen.words.data()), screen.width, screen.height,
                  screen.width * 4, QImage::Format_RGB32)
        .copy();
}

// The main window on the synthetic screen. The QTimers stay idle: a test runs the ticks
// itself, so nothing happens behind its back.
struct UiFixture {
    Loupe L;
    ImageScreenSource source{syntheticScreen()};
    std::unique_ptr<MainWindow> window;

    explicit UiFixture(bool show = true, bool driveTimers = false) {
        window = std::make_unique<MainWindow>(L, source,
                                              MainWindow::Options{.driveTimers = driveTimers});
        if (show) {
            window->show();
            window->sync();
        }
    }
    ~UiFixture() { window.reset(); }

    MainWindow& w() { return *window; }
    ScopeWindow& scope() { return window->scopeWindow(); }
    template <typename T = QWidget>
    T* child(const char* name) {
        return window->findChild<T*>(QLatin1String(name));
    }
    // The state three seconds after start: splash gone, multi-patch mode.
    void passSplash() { window->onSplashTimer(); }
    void tick() { window->onSamplingTimer(); }
    void pointAt(int x, int y) { source.setPointer(x, y); }
};

// Runs the event loop until done() holds or the time is up; returns done().
template <typename Done>
bool waitUntil(Done done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// Counts the emissions of a signal.
struct SignalCounter {
    int count = 0;
    template <typename Sender, typename Signal>
    SignalCounter(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, sender, [this] { ++count; });
    }
};

// Mouse events as the platform delivers them to a widget.
inline void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint pos,
                      Qt::KeyboardModifiers mods = Qt::NoModifier,
                      Qt::MouseButtons held = Qt::NoButton) {
    Qt::MouseButtons buttons = held;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        buttons |= button;
    }
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}

inline void press(QWidget* w, Qt::MouseButton b, QPoint pos = {2, 2},
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    sendMouse(w, QEvent::MouseButtonPress, b, pos, mods);
}

inline void release(QWidget* w, Qt::MouseButton b, QPoint pos = {2, 2}) {
    sendMouse(w, QEvent::MouseButtonRelease, b, pos);
}

inline void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton, QPoint pos = {2, 2}) {
    press(w, b, pos);
    release(w, b, pos);
}

// Press, release, double-click press, release: the sequence of a real double click.
inline void doubleClick(QWidget* w, QPoint pos = {2, 2}) {
    click(w, Qt::LeftButton, pos);
    sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, pos);
    release(w, Qt::LeftButton, pos);
}

// A typed key, sent to the platform window as the window system does, so it reaches whichever
// control has the focus through the window's key preview.
inline void typeKey(QWidget* window, int key, const QString& text,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(handle, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(handle, &up);
}

}  // namespace hueloupe::test
