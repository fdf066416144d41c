// The tick leaves everything alone while nothing changed: no capture, no pass, no window
// update. The pointer, a handler, a key, a screen change each bring the pass back, and what it
// then shows is what running it every tick shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/sampling/pass_footprint.h"
#include "ui/state_dump.h"
#include "ui_test_support.h"

namespace hueloupe::test {
namespace {

// The synthetic screen behind a source that can tell when it changed, as the X11 source does
// with DAMAGE, and counts what the tick asks of it.
class WatchedSource final : public ScreenSource {
public:
    bool capture() override {
        ++fullCaptures;
        changed = false;
        return inner.capture();
    }
    bool captureRegion(const ScreenRegion& region) override {
        ++partCaptures;
        lastRegion = region;
        changed = false;
        return inner.capture();
    }
    bool contentChanged(const ScreenRegion&) override { return changed; }
    ScreenImage image() const override { return inner.image(); }
    int screenWidth() const override { return inner.screenWidth(); }
    int screenHeight() const override { return inner.screenHeight(); }
    bool pointer(int& x, int& y) override { return inner.pointer(x, y); }
    KeyState keyState(PolledKey key) override { return inner.keyState(key); }
    std::string name() const override { return "watched"; }

    ImageScreenSource inner{syntheticScreen()};
    bool changed = true;
    int fullCaptures = 0;
    int partCaptures = 0;
    ScreenRegion lastRegion;
};

struct SkippingFixture {
    Loupe L;
    WatchedSource source;
    std::unique_ptr<MainWindow> window;

    SkippingFixture() {
        window = std::make_unique<MainWindow>(L, source, MainWindow::Options{.driveTimers = false});
        window->show();
        window->sync();
        window->onSplashTimer();  // past the splash: multi-patch mode
    }
    // Ticks until a tick runs no pass; false when that does not happen within ten ticks.
    bool settle() {
        for (int i = 0; i < 10; ++i) {
            const auto before = window->passCount();
            window->onSamplingTimer();
            if (window->passCount() == before) {
                return true;
            }
        }
        return false;
    }
};

TEST(TickSkipping, StillScreenAndPointerRunNoPassAndNoCapture) {
    SkippingFixture f;
    ASSERT_TRUE(f.settle());
    const int captures = f.source.partCaptures + f.source.fullCaptures;
    const std::string caption = f.L.ui.mainWindow.caption;
    const auto passes = f.window->passCount();
    for (int i = 0; i < 20; ++i) {
        f.window->onSamplingTimer();
    }
    EXPECT_EQ(f.window->passCount(), passes);
    EXPECT_EQ(f.source.partCaptures + f.source.fullCaptures, captures);
    EXPECT_EQ(f.L.ui.mainWindow.caption, caption);
}

TEST(TickSkipping, PointerHandlerKeyAndScreenChangesBringThePassBack) {
    SkippingFixture f;
    struct Case {
        const char* what;
        void (*change)(SkippingFixture&);
    };
    const Case cases[] = {
        {"pointer moved", [](SkippingFixture& s) { s.source.inner.setPointer(120, 110); }},
        {"screen changed", [](SkippingFixture& s) { s.source.changed = true; }},
        {"a handler ran",
         [](SkippingFixture& s) {
             s.L.ui.luminanceBox.checked = !s.L.ui.luminanceBox.checked;
             s.window->sync();
         }},
        {"Q pressed",
         [](SkippingFixture& s) {
             s.source.inner.setKeyState(PolledKey::Q, KeyState::Down);
             s.window->onSamplingTimer();  // the key is polled after the pass: it acts here
             s.source.inner.setKeyState(PolledKey::Q, KeyState::Up);
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(f.settle()) << c.what;
        const auto before = f.window->passCount();
        c.change(f);
        f.window->onSamplingTimer();
        EXPECT_GT(f.window->passCount(), before) << c.what;
    }
    EXPECT_EQ(f.L.st.points.count, 1) << "the Q press placed a point";
}

TEST(TickSkipping, PassesCaptureOnlyTheFootprint) {
    SkippingFixture f;
    f.source.inner.setPointer(220, 120);
    f.window->onSamplingTimer();
    ASSERT_GT(f.source.partCaptures, 0);
    const FootprintInputs reads{.points = f.L.st.points,
                                .geometry = patchGeometry(f.L.magnifier.zoom()),
                                .magnifierShows = f.L.magnifier.shows(),
                                .lineMode = lineMode(f.L.ui)};
    EXPECT_EQ(f.source.lastRegion, passFootprint(reads, 220, 120, 640, 480));
    EXPECT_LT(totalArea(f.source.lastRegion), 640 * 480 / 100);
}

// The state file written only on ticks that may have changed it reads, after every tick, what
// writing it on every tick would give.
TEST(TickSkipping, StateFileFollowsEveryTickWithoutIdleWrites) {
    SkippingFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.json"));
    StateFileWriter writer(path);
    const auto tick = [&](const char* what) {
        f.window->onSamplingTimer();
        QString error;
        ASSERT_TRUE(writer.update(f.L, f.window->message(), f.window->shownChanges(), &error))
            << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), stateJson(f.L, f.window->message())) << what;
    };
    const auto idle = [&](const char* what) {
        for (int i = 0; i < 5; ++i) {
            tick(what);
        }
    };
    idle("after the splash");
    const auto writesWhenSettled = writer.writes();
    idle("still");
    EXPECT_EQ(writer.writes(), writesWhenSettled) << "idle ticks wrote the file";

    f.source.inner.setPointer(130, 140);
    idle("pointer moved");
    f.L.ui.luminanceBox.checked = !f.L.ui.luminanceBox.checked;
    f.window->sync();
    idle("a handler ran");
    f.source.inner.setKeyState(PolledKey::Q, KeyState::Down);
    tick("Q down");
    f.source.inner.setKeyState(PolledKey::Q, KeyState::Up);
    idle("Q up");
    f.window->showMessage(QStringLiteral("a passing note"));
    idle("a message shown");
    f.window->move(f.window->x() + 7, f.window->y());
    idle("the window moved");
    f.source.changed = true;
    idle("screen changed");
    EXPECT_EQ(f.L.st.points.count, 1);
    EXPECT_GT(writer.writes(), writesWhenSettled);
}

}  // namespace
}  // namespace hueloupe::test
