// The portal screen source against a fake desktop portal on a private session bus: what the
// window is told about the pick shortcuts for each way desktops answer, the application id
// registered first, the main window given as the dialogs' parent, and a share dialog that is
// never answered.
#include "platform/portal_screen_source.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake_desktop_portal.h"

namespace hueloupe {
namespace {

using namespace std::chrono_literals;
using testing_portal::boundShortcut;
using testing_portal::FakeDesktopPortal;
using testing_portal::PortalBehaviour;
using testing_portal::PortalShortcut;
using testing_portal::PrivateSessionBus;

// The XWayland side: no picture, no keys, nothing to say.
class QuietX11Source final : public ScreenSource {
public:
    // With no picture and a size of 0 by 0, this side offers nothing that could stand in for the
    // screen share.
    bool capture() override { return false; }
    ScreenImage image() const override { return {}; }
    int screenWidth() const override { return 0; }
    int screenHeight() const override { return 0; }
    bool pointer(int&, int&) override { return false; }
    KeyState keyState(PolledKey) override { return KeyState::Up; }
    std::string name() const override { return "x11"; }
};

// The whole notice for a desktop without global shortcuts.
const char* kFocusOnly =
    "Wayland session: Q and W work while a hueLOUPE window has the keyboard focus";
// Only the beginning of the notice; each case adds its reason and the closing bracket.
const char* kNoneBoundHead = "Wayland session: no global shortcut is bound (";

// One private bus and one application for the whole run: the session bus connection of Qt is
// made once per process.
class PortalTestEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        // The bus starts before the application exists, since Qt's session bus connection stays
        // with the bus it was first made to. A failure is kept as text for the fixture to report.
        problem = bus.start();
        // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are
        // static and not locals of this function.
        static int argc = 1;
        static char name[] = "portal_screen_source_test";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
        // The registration test expects this same id as the first argument of the Register call.
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.hueloupe.HueLoupe"));
    }

    // The application is destroyed while the private bus is still there.
    void TearDown() override { app.reset(); }

    PrivateSessionBus bus;
    std::string problem;
    std::unique_ptr<QGuiApplication> app;
};

// This runs during static initialisation, before any test. GoogleTest takes ownership of the
// environment and deletes it, so the pointer kept here must not be deleted.
auto* const environment = static_cast<PortalTestEnvironment*>(
    testing::AddGlobalTestEnvironment(new PortalTestEnvironment));

class PortalScreenSourceTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so each test reports why the bus did not
        // start instead of running without one.
        if (!environment->problem.empty()) {
            GTEST_FAIL() << environment->problem;
        }
        ASSERT_TRUE(tokens_.isValid());
    }

    // Serves the fake portal and opens the source; its first capture starts the handshake.
    void open(PortalBehaviour behaviour, std::chrono::milliseconds answerTimeout = 60s,
              std::uint64_t parentWindow = 0) {
        // The fake has to be serving before the source makes its first call. The default answer
        // timeout of 60 s is longer than two full waits of await(), so it does not run out in
        // tests that do not shorten it.
        portal_ = std::make_unique<FakeDesktopPortal>(std::move(behaviour));
        const std::string problem = portal_->serve(environment->bus.address());
        ASSERT_EQ(problem, "");
        source_ = openPortalScreenSource(std::make_unique<QuietX11Source>(),
                                         tokens_.path().toStdString(), answerTimeout);
        // The parent window is set before the first capture, because that capture starts the
        // handshake in which the dialogs are requested.
        source_->setParentWindow(parentWindow);
        source_->capture();
    }

    // Runs the event loop until `done` holds; false when it did not within a generous limit.
    template <class Condition>
    static bool await(Condition done) {
        const QDeadlineTimer limit(15s);
        // The condition is tested before the limit, so one that already holds returns true without
        // processing any events.
        while (!done()) {
            if (limit.hasExpired()) {
                return false;
            }
            // Qt delivers bus messages and timers through the event loop. Without this call no
            // answer would arrive and the condition could not change.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }

    // The notices taken so far, and whether one about the pick keys came.
    void takeNotices() {
        // takeNotice() hands over one text at a time and an empty one when none is left. What is
        // taken is stored, since the tests look through it later.
        for (std::string text = source_->takeNotice(); !text.empty();
             text = source_->takeNotice()) {
            notices_.push_back(text);
        }
    }

    // Picks the notices about the pick keys and keeps their order, so back() is the latest.
    std::vector<std::string> keyNotices() const {
        std::vector<std::string> result;
        for (const std::string& text : notices_) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (text.rfind("Wayland session:", 0) == 0) {
                result.push_back(text);
            }
        }
        return result;
    }

    // `count` is the total since the test began, not the number of new notices: a test that has
    // seen one waits for 2 to get the next.
    bool awaitKeyNotices(std::size_t count) {
        return await([&] {
            takeNotices();
            return keyNotices().size() >= count;
        });
    }

    // Destroyed before the fake portal: the source closes its sessions there.
    void TearDown() override {
        source_.reset();
        portal_.reset();
    }

    QTemporaryDir tokens_;
    std::unique_ptr<FakeDesktopPortal> portal_;
    std::unique_ptr<ScreenSource> source_;
    // Grows through the whole test and also holds notices that are not about the keys, such as a
    // refused registration.
    std::vector<std::string> notices_;
};

// Both shortcuts with the triggers asked for. Cases where the desktop reports other triggers can
// thus be told apart by the notice.
const QList<PortalShortcut> kAsAsked{boundShortcut("place-point", "Ctrl+Alt+Q"),
                                     boundShortcut("clear-points", "Ctrl+Alt+W")};

struct DesktopCase {
    const char* what;
    PortalBehaviour behaviour;
    std::string notice;  // a notice that begins with this, and no other about the keys
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for a failing
// parameter in place of its raw bytes.
void PrintTo(const DesktopCase& c, std::ostream* out) {
    *out << c.what;
}

// An unset list is kept apart from an empty one: KdeEmptyList passes a list without entries, while
// SuccessWithResults leaves `listed` unset.
PortalBehaviour behaviour(uint bindResponse, std::optional<QList<PortalShortcut>> bound,
                          std::optional<QList<PortalShortcut>> listed = std::nullopt) {
    PortalBehaviour b;
    b.bindResponse = bindResponse;
    b.boundShortcuts = std::move(bound);
    b.listedShortcuts = std::move(listed);
    return b;
}

PortalBehaviour malformedAnswer() {
    PortalBehaviour b;
    // A plain string stands where the other cases give a list of shortcuts.
    b.malformedShortcuts = QStringLiteral("Ctrl+Alt+Q");
    return b;
}

// Takes its argument by value and returns the changed copy, so it can wrap any other behaviour.
PortalBehaviour withoutRegistry(PortalBehaviour b) {
    b.registry = false;
    return b;
}

PortalBehaviour withoutGlobalShortcuts() {
    PortalBehaviour b;
    b.globalShortcuts = false;
    return b;
}

class PortalShortcutAnswers : public PortalScreenSourceTest,
                              public testing::WithParamInterface<DesktopCase> {};

TEST_P(PortalShortcutAnswers, WindowNamesOnlyTheShortcutsTheDesktopBound) {
    open(GetParam().behaviour);
    ASSERT_TRUE(awaitKeyNotices(1)) << "no notice about the pick keys";
    const std::vector<std::string> said = keyNotices();
    // Exactly one notice may have come; if there were more, the last is printed.
    ASSERT_EQ(said.size(), 1u) << said.back();
    // Only as many characters are compared as the case gives, so a case may state just the
    // beginning of the notice.
    EXPECT_EQ(said.front().substr(0, GetParam().notice.size()), GetParam().notice) << said.front();
}

// What the desktop lists afterwards wins over what it answered to the bind. Gnome48 binds
// Ctrl+Alt+Q but lists Shift+Ctrl+Q, and the notice must name the latter; BoundButListedEmpty
// binds both and lists none, so none is named. Cancelled must not name the shortcuts that came
// along with response 1. The lambda turns each case's name into the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Desktops, PortalShortcutAnswers,
    testing::Values(
        // GNOME 48: response 2 with the bound shortcuts; the list has the triggers as bound.
        DesktopCase{"Gnome48",
                    behaviour(2, kAsAsked,
                              QList<PortalShortcut>{boundShortcut("place-point", "Shift+Ctrl+Q"),
                                                    boundShortcut("clear-points", "Shift+Ctrl+W")}),
                    "Wayland session: Shift+Ctrl+Q places a point and Shift+Ctrl+W clears the "
                    "points from any application"},
        DesktopCase{"SuccessWithResults", behaviour(0, kAsAsked),
                    "Wayland session: Ctrl+Alt+Q places a point and Ctrl+Alt+W clears the "
                    "points from any application"},
        // KDE Plasma: success with an empty list.
        DesktopCase{"KdeEmptyList", behaviour(0, QList<PortalShortcut>{}),
                    std::string(kNoneBoundHead) + "the desktop bound none of them)"},
        DesktopCase{"Cancelled", behaviour(1, kAsAsked),
                    std::string(kNoneBoundHead) + "the desktop's shortcut dialog was cancelled)"},
        DesktopCase{"MalformedResults", malformedAnswer(),
                    std::string(kNoneBoundHead) + "the desktop's answer listed no shortcuts)"},
        DesktopCase{"BoundButListedEmpty", behaviour(0, kAsAsked, QList<PortalShortcut>{}),
                    std::string(kNoneBoundHead) + "the desktop bound none of them)"},
        // An older portal without the host Registry binds as before.
        DesktopCase{"NoRegistry", withoutRegistry(behaviour(0, kAsAsked)),
                    "Wayland session: Ctrl+Alt+Q places a point and Ctrl+Alt+W clears the "
                    "points from any application"},
        DesktopCase{"NoGlobalShortcuts", withoutGlobalShortcuts(), kFocusOnly}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(PortalScreenSourceTest, ShortcutsBoundLaterInTheDesktopsSettingsAreNamedThen) {
    open(behaviour(0, QList<PortalShortcut>{}));
    ASSERT_TRUE(awaitKeyNotices(1));
    EXPECT_EQ(keyNotices().front().rfind(kNoneBoundHead, 0), 0u) << keyNotices().front();
    // Only one of the two shortcuts is bound now, so the new notice has to mix both forms: Meta+P
    // from anywhere, and W only with the focus.
    ASSERT_TRUE(portal_->changeShortcuts({boundShortcut("place-point", "Meta+P")}));
    ASSERT_TRUE(awaitKeyNotices(2));
    EXPECT_EQ(keyNotices().back(),
              "Wayland session: Meta+P places a point from any application; W clears the points "
              "while a hueLOUPE window has the keyboard focus");
}

TEST_F(PortalScreenSourceTest, RegistersTheApplicationIdBeforeAnyOtherPortalCall) {
    open(behaviour(0, kAsAsked));
    ASSERT_TRUE(awaitKeyNotices(1));
    const auto& calls = portal_->calls();
    ASSERT_FALSE(calls.empty());
    // Calls are recorded in the order they arrive, so the front one shows that nothing was called
    // before the registration.
    EXPECT_EQ(calls.front().method, "org.freedesktop.host.portal.Registry.Register");
    ASSERT_GE(calls.front().arguments.size(), 1);
    EXPECT_EQ(calls.front().arguments.at(0).toString(), "io.github.hueloupe.HueLoupe");
    // Starts at 1 because entry 0 is the registration itself; any later call of the same name
    // would be a second one.
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_NE(calls[i].method, calls.front().method) << "registered once";
    }
}

TEST_F(PortalScreenSourceTest, RefusedRegistrationIsSaidAndThePortalIsUsedAsBefore) {
    PortalBehaviour refusing = behaviour(0, kAsAsked);
    // The refusal is the only difference from a desktop that binds everything, so the key notice
    // must read just as it does there.
    refusing.registryRefuses = true;
    open(refusing);
    ASSERT_TRUE(awaitKeyNotices(1));
    EXPECT_EQ(keyNotices().front(),
              "Wayland session: Ctrl+Alt+Q places a point and Ctrl+Alt+W clears the points from "
              "any application");
    // This notice does not begin with "Wayland session:", so keyNotices() leaves it out and the
    // full list is searched for the exact text.
    EXPECT_NE(std::find(notices_.begin(), notices_.end(),
                        "the desktop portal did not register hueLOUPE: Could not register app ID"),
              notices_.end());
}

// One kind of session together with the parent the share dialog is expected to get; an empty
// parent means that no window is named.
struct ParentCase {
    const char* what;
    const char* sessionType;  // XDG_SESSION_TYPE
    uint screenCastVersion;
    const char* shareParent;  // what Start is given
};

void PrintTo(const ParentCase& c, std::ostream* out) {
    *out << c.what;
}

class PortalDialogParent : public PortalScreenSourceTest,
                           public testing::WithParamInterface<ParentCase> {
protected:
    void SetUp() override {
        PortalScreenSourceTest::SetUp();
        // The environment belongs to the whole process, so the old values are saved before they
        // are changed and put back for the tests that follow.
        savedType_ = qgetenv("XDG_SESSION_TYPE");
        savedDisplay_ = qgetenv("WAYLAND_DISPLAY");
        qputenv("XDG_SESSION_TYPE", GetParam().sessionType);
        // With this variable gone, XDG_SESSION_TYPE is the only one of the two that tells the kind
        // of session, whatever desktop the tests run on.
        qunsetenv("WAYLAND_DISPLAY");
    }

    void TearDown() override {
        // The source is destroyed first, so it sees the same environment from opening to closing.
        PortalScreenSourceTest::TearDown();
        restore("XDG_SESSION_TYPE", savedType_);
        restore("WAYLAND_DISPLAY", savedDisplay_);
    }

private:
    static void restore(const char* name, const QByteArray& value) {
        // qgetenv returns a null array for a variable that was not set. Testing for null rather
        // than for empty restores a variable that was set to nothing as set, not as missing.
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    QByteArray savedType_;
    QByteArray savedDisplay_;
};

TEST_P(PortalDialogParent, DialogsGetTheMainWindowWhereTheDesktopCanTakeIt) {
    PortalBehaviour b = behaviour(0, kAsAsked);
    b.screenCastVersion = GetParam().screenCastVersion;
    // The window id is passed as a number and expected in the dialogs' arguments as "x11:"
    // followed by its hexadecimal digits without 0x.
    open(b, 60s, 0x1c00007);
    // Both requests have to have arrived before their arguments are read; waiting for one alone
    // would depend on which comes first.
    ASSERT_TRUE(await([&] {
        return portal_->argumentsOf("org.freedesktop.portal.ScreenCast.Start") &&
               portal_->argumentsOf("org.freedesktop.portal.GlobalShortcuts.BindShortcuts");
    }));
    const QVariantList start = *portal_->argumentsOf("org.freedesktop.portal.ScreenCast.Start");
    const QVariantList bind =
        *portal_->argumentsOf("org.freedesktop.portal.GlobalShortcuts.BindShortcuts");
    // The counts are asserted before at() is used, since an index out of range is not allowed
    // there. The parent window is the second argument of Start and the third of BindShortcuts.
    ASSERT_EQ(start.size(), 3);
    ASSERT_EQ(bind.size(), 4);
    EXPECT_EQ(start.at(1).toString(), GetParam().shareParent);
    // Desktops with global shortcuts are all recent enough to take it.
    EXPECT_EQ(bind.at(2).toString(), "x11:1c00007");
}

// The first and third cases differ only in the session type, the second and third only in the
// ScreenCast version. The window is withheld only when Wayland and version 4 come together.
INSTANTIATE_TEST_SUITE_P(
    Sessions, PortalDialogParent,
    testing::Values(ParentCase{"X11Session", "x11", 4, "x11:1c00007"},
                    ParentCase{"WaylandRecentPortal", "wayland", 5, "x11:1c00007"},
                    // GNOME 43's backend would draw the dialog through XWayland, unseen.
                    ParentCase{"WaylandGnome43Portal", "wayland", 4, ""}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(PortalScreenSourceTest, UnansweredShareDialogIsSaidToBeMaybeBehindOtherWindows) {
    PortalBehaviour silent = behaviour(0, kAsAsked);
    // The fake takes the Start call but does not answer it, as when a user never sees the dialog.
    silent.answerStart = false;
    // A timeout of 200 ms lets the wait run out within the test, well inside the 15 s limit of
    // await().
    open(silent, 200ms);
    // Read before await() has run the event loop, so the first text has to be there as soon as the
    // handshake starts.
    EXPECT_EQ(source_->status(),
              "waiting for the screen share: the desktop's share dialog may be behind other "
              "windows");
    const std::string unanswered =
        "the desktop has not answered the screen share: its share dialog may be hidden behind "
        "other windows (bring it to the front and share), or restart hueLOUPE to be asked again";
    ASSERT_TRUE(await([&] { return source_->status() == unanswered; })) << source_->status();
    // Start must really have been called; a handshake stuck at an earlier step would time out as
    // well.
    EXPECT_TRUE(portal_->argumentsOf("org.freedesktop.portal.ScreenCast.Start"))
        << "the wait is for the dialog, after the handshake's first steps";
}

TEST_F(PortalScreenSourceTest, RefusedShareIsSaidWithWhatToDo) {
    PortalBehaviour refusing = behaviour(0, kAsAsked);
    // This is the response to Start alone; binding the shortcuts still succeeds.
    refusing.startResponse = 2;
    // The timeout is as short as in the unanswered case, yet the status has to give the refusal as
    // its reason and not the missing answer.
    open(refusing, 200ms);
    const std::string refused =
        "no screen share (the desktop refused the screen share): nothing is measured; restart "
        "hueLOUPE to be asked again";
    ASSERT_TRUE(await([&] { return source_->status() == refused; })) << source_->status();
}

}  // namespace
}  // namespace hueloupe
