// Keys through the window: the polled Q and W keys on every tick, and characters
// typed in either window, whichever control has the focus.
#include <QKeyEvent>

#include "ui/caption_label.h"
#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

using test::UiFixture;

constexpr KeyState kDown = KeyState::Down;
constexpr KeyState kUp = KeyState::Up;

QPoint point(const Loupe& L, int i) {
    return {L.st.points.x[static_cast<std::size_t>(i)], L.st.points.y[static_cast<std::size_t>(i)]};
}

QString selectionLabel(UiFixture& f) {
    return f.child<CaptionLabel>("selectionLabel")->text();
}

void sendKey(QWidget* window, QEvent::Type type, int key, const QString& text,
             bool autoRepeat = false) {
    QKeyEvent e(type, key, Qt::NoModifier, text, autoRepeat);
    QCoreApplication::sendEvent(window->windowHandle(), &e);
}

void sendKeyWithCode(QWidget* window, QEvent::Type type, int key, const QString& text,
                     quint32 nativeCode) {
    QKeyEvent e(type, key, Qt::NoModifier, nativeCode, 0, 0, text);
    QCoreApplication::sendEvent(window->windowHandle(), &e);
}

// A pointer warped by a program reports no motion, so the last pass may have seen it ticks
// ago: a pick stores where the pointer is when the key goes down, on every key path.
TEST(PickPosition, EveryPickKeyPathStoresThePointerWhereItIsWhenTheKeyGoesDown) {
    struct Path {
        const char* name;
        void (*press)(UiFixture&);
    };
    const Path paths[] = {
        {"typed q in the main window",
         [](UiFixture& f) { sendKey(&f.w(), QEvent::KeyPress, Qt::Key_Q, QStringLiteral("q")); }},
        {"typed a in the scope window",
         [](UiFixture& f) {
             f.scope().show();
             sendKey(&f.scope(), QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
         }},
        {"polled Q",
         [](UiFixture& f) {
             f.source.setKeyState(PolledKey::Q, kDown);
             f.tick();
         }},
    };
    for (const Path& path : paths) {
        UiFixture f;
        f.passSplash();
        f.pointAt(120, 120);
        f.tick();
        ASSERT_EQ(f.L.st.sample.pointerX, 120) << path.name;
        // Moved without a tick in between.
        f.pointAt(310, 205);
        path.press(f);
        ASSERT_EQ(f.L.st.points.count, 1) << path.name;
        EXPECT_EQ(point(f.L, 1), QPoint(310, 205)) << path.name;
    }
}

TEST(PickPosition, APointerOffTheScreenAtTheKeyStoresTheOutsidePosition) {
    UiFixture f;
    f.passSplash();
    f.pointAt(120, 120);
    f.tick();
    f.pointAt(0, 50);  // column 0 counts as outside
    sendKey(&f.w(), QEvent::KeyPress, Qt::Key_Q, QStringLiteral("q"));
    ASSERT_EQ(f.L.st.points.count, 1);
    EXPECT_EQ(point(f.L, 1), QPoint(-100, -100));
}

// XWayland repeats a held key as release / press pairs without the auto-repeat flag: a
// release that comes while the key is still down does not re-arm the pick latch.
TEST(TypedKeys, ReleaseWhileTheKeyIsStillDownIsARepeatNotARelease) {
    UiFixture f;
    f.passSplash();
    constexpr quint32 kQCode = 24;
    f.source.setHeldKeyCode(kQCode);
    for (int repeat = 0; repeat < 10; ++repeat) {
        sendKeyWithCode(&f.w(), QEvent::KeyPress, Qt::Key_Q, QStringLiteral("q"), kQCode);
        sendKeyWithCode(&f.w(), QEvent::KeyRelease, Qt::Key_Q, QStringLiteral("q"), kQCode);
    }
    EXPECT_EQ(f.L.st.points.count, 1);
    // The real release: the key is up.
    f.source.setHeldKeyCode(0);
    sendKeyWithCode(&f.w(), QEvent::KeyRelease, Qt::Key_Q, QStringLiteral("q"), kQCode);
    sendKeyWithCode(&f.w(), QEvent::KeyPress, Qt::Key_Q, QStringLiteral("q"), kQCode);
    EXPECT_EQ(f.L.st.points.count, 2);
}

// Every typed key reaches the handlers once: a key that switches something (d: signal or
// display values) must switch it, not switch it twice.
TEST(TypedKeys, EachTypedKeyReachesTheHandlersOnce) {
    UiFixture f;
    f.passSplash();
    ASSERT_FALSE(f.L.display.shown());
    sendKey(&f.w(), QEvent::KeyPress, Qt::Key_D, QStringLiteral("d"));
    EXPECT_TRUE(f.L.display.shown());
    EXPECT_TRUE(f.w().windowTitle().startsWith(
        QStringLiteral("hueLOUPE: multi patch mode / YCbCr / YCH, REC709 / display")))
        << f.w().windowTitle().toStdString();
    sendKey(&f.scope(), QEvent::KeyPress, Qt::Key_D, QStringLiteral("d"));
    EXPECT_FALSE(f.L.display.shown());
    EXPECT_EQ(f.w().windowTitle().toStdString().find("/ display"), std::string::npos);
}

TEST(PolledKeys, HeldQPicksOnceAndReleaseRearms) {
    UiFixture f;
    f.passSplash();  // multi-patch mode: points accumulate
    f.pointAt(120, 120);
    f.source.setKeyState(PolledKey::Q, kDown);
    f.tick();
    ASSERT_EQ(f.L.st.points.count, 1);
    EXPECT_EQ(point(f.L, 1), QPoint(120, 120));

    // Still held, the pointer on another square: no second point.
    f.pointAt(220, 120);
    f.tick();
    f.tick();
    EXPECT_EQ(f.L.st.points.count, 1);

    f.source.setKeyState(PolledKey::Q, kUp);
    f.tick();
    f.source.setKeyState(PolledKey::Q, kDown);
    f.tick();
    ASSERT_EQ(f.L.st.points.count, 2);
    EXPECT_EQ(point(f.L, 2), QPoint(220, 120));
    EXPECT_EQ(selectionLabel(f), QStringLiteral("0 of 2"));
    // The pick enabled "Add", and the window shows it.
    EXPECT_TRUE(f.child("logAppendButton")->isEnabled());
}

TEST(PolledKeys, HeldWRepeatsEveryTick) {
    UiFixture f;  // line mode: W toggles dots and lines
    f.source.setKeyState(PolledKey::W, kDown);
    const bool start = f.L.plot.plotDots;
    f.tick();
    EXPECT_NE(f.L.plot.plotDots, start);
    f.tick();
    EXPECT_EQ(f.L.plot.plotDots, start);
    f.tick();
    EXPECT_NE(f.L.plot.plotDots, start);
}

TEST(PolledKeys, HeldWClearsThePointsInMultiPatchMode) {
    UiFixture f;
    f.passSplash();
    f.pointAt(120, 120);
    f.source.setKeyState(PolledKey::Q, kDown);
    f.tick();
    ASSERT_EQ(f.L.st.points.count, 1);
    f.source.setKeyState(PolledKey::Q, kUp);
    f.source.setKeyState(PolledKey::W, kDown);
    f.tick();
    EXPECT_EQ(f.L.st.points.count, 0);
    EXPECT_EQ(selectionLabel(f), QStringLiteral("0 of 0"));
    EXPECT_FALSE(f.child("logAppendButton")->isEnabled());
}

struct TypedKey {
    int key;
    const char* text;
    int picks;
};

class TypedKeys : public ::testing::TestWithParam<TypedKey> {};

TEST_P(TypedKeys, OnlyLowerCaseQAndAPick) {
    UiFixture f;
    f.passSplash();
    f.pointAt(310, 110);
    f.tick();  // the pass reads the pointer
    test::typeKey(&f.w(), GetParam().key, QString::fromLatin1(GetParam().text));
    EXPECT_EQ(f.L.st.points.count, GetParam().picks) << GetParam().text;
    if (GetParam().picks == 1) {
        EXPECT_EQ(point(f.L, 1), QPoint(310, 110));
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, TypedKeys,
                         ::testing::Values(TypedKey{Qt::Key_Q, "q", 1}, TypedKey{Qt::Key_A, "a", 1},
                                           TypedKey{Qt::Key_Q, "Q", 0}, TypedKey{Qt::Key_A, "A", 0},
                                           TypedKey{Qt::Key_X, "x", 0}));

TEST(TypedKeys, TypedQAndThePollOfTheSamePressPickOnce) {
    UiFixture f;
    f.passSplash();
    f.pointAt(120, 120);
    f.tick();
    sendKey(&f.w(), QEvent::KeyPress, Qt::Key_Q, QStringLiteral("q"));
    f.source.setKeyState(PolledKey::Q, kDown);
    f.tick();
    f.tick();
    EXPECT_EQ(f.L.st.points.count, 1);
}

TEST(TypedKeys, AutoRepeatDoesNotReleaseTheKey) {
    UiFixture f;
    f.passSplash();
    f.pointAt(120, 120);
    f.tick();
    sendKey(&f.w(), QEvent::KeyPress, Qt::Key_Q, QStringLiteral("q"));
    // The key repeat of a held q: release and press marked as repeats.
    sendKey(&f.w(), QEvent::KeyRelease, Qt::Key_Q, QStringLiteral("q"), true);
    sendKey(&f.w(), QEvent::KeyPress, Qt::Key_Q, QStringLiteral("q"), true);
    EXPECT_EQ(f.L.st.points.count, 1);
    // The real release re-arms the latch.
    sendKey(&f.w(), QEvent::KeyRelease, Qt::Key_Q, QStringLiteral("q"));
    sendKey(&f.w(), QEvent::KeyPress, Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(f.L.st.points.count, 2);
}

TEST(TypedKeys, KeysReachTheHandlersWhateverControlHasTheFocus) {
    UiFixture f;
    f.passSplash();
    f.tick();
    QWidget* focus = f.child("averageAddButton");
    focus->setFocusPolicy(Qt::StrongFocus);
    focus->setFocus();
    test::typeKey(&f.w(), Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(f.L.st.points.count, 1);
}

class ScopeWindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        f.passSplash();
        f.pointAt(220, 120);
        f.tick();
        test::press(f.child("colourReadoutLabel"), Qt::MiddleButton);  // open the scope window
        ASSERT_TRUE(f.scope().isVisible());
        f.w().hide();
    }
    UiFixture f;
};

TEST_F(ScopeWindowKeys, TypedABringsTheMainWindowBack) {
    test::typeKey(&f.scope(), Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(f.L.st.points.count, 1);
    EXPECT_EQ(point(f.L, 1), QPoint(220, 120));
    EXPECT_TRUE(f.w().isVisible());
}

TEST_F(ScopeWindowKeys, TypedQOnlyPicks) {
    test::typeKey(&f.scope(), Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(f.L.st.points.count, 1);
    EXPECT_FALSE(f.w().isVisible());
}

TEST_F(ScopeWindowKeys, UpperCaseAIsForwardedWithoutShowingTheMainWindow) {
    test::typeKey(&f.scope(), Qt::Key_A, QStringLiteral("A"));
    EXPECT_EQ(f.L.st.points.count, 0);
    EXPECT_FALSE(f.w().isVisible());
}

}  // namespace
}  // namespace hueloupe
