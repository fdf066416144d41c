// The real program in a headless GNOME session: its windows run through XWayland, its picture
// comes through the ScreenCast portal and PipeWire. A native Wayland window paints known
// colours; the pointer and keys are driven through the compositor; the share dialog is
// answered on the screen.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/app_state.h"
#include "e2e/wayland_session.h"

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

// Four vertical bands, 480 pixels wide each on the 1920-pixel monitor.
const std::vector<Rgb> kBands = {{200, 40, 40}, {40, 180, 60}, {30, 60, 220}, {230, 200, 60}};
constexpr int kBandWidth = 1920 / 4;
constexpr unsigned kKeyQ = 0x71;
constexpr unsigned kKeyW = 0x77;
constexpr unsigned kControl = 0xffe3;
constexpr unsigned kAlt = 0xffe9;
constexpr int kLeftButton = 0x110;

std::string hex(const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

bool inside(const ScreenRect& r, Pixel p, int margin) {
    return p.x >= r.x - margin && p.x < r.x + r.width + margin && p.y >= r.y - margin &&
           p.y < r.y + r.height + margin;
}

class PortalApp : public WaylandTest {
protected:
    explicit PortalApp(Desktop desktop) : WaylandTest(desktop) {}

    static constexpr std::chrono::milliseconds kWait{30000};

    std::string statePath() const { return tempPath("state.json"); }
    std::string tokenPath() {
        return session().homeDir() + "/.local/state/hueloupe/screencast-token";
    }

    ChildProcess startApp() {
        std::remove(statePath().c_str());
        return launch({HUELOUPE_BINARY, "--dump-state", statePath()}, {}, "hueloupe");
    }

    // The native window with the bands, shown once it has painted.
    ::testing::AssertionResult showBands() {
        std::vector<std::string> argv = {HUELOUPE_PAINT_WINDOW};
        for (const Rgb& c : kBands) {
            argv.push_back(hex(c));
        }
        bands_ = launch(argv, {"QT_QPA_PLATFORM=wayland"}, "bands");
        if (!waitUntil([&] { return bands_.output().find("shown") != std::string::npos; }, kWait)) {
            return ::testing::AssertionFailure()
                   << "the native window did not show: " << bands_.output();
        }
        return ::testing::AssertionSuccess();
    }

    // Shifts the bands' colours one band to the left (band i then shows colour i + 1).
    void shiftBands() { bands_.signal(SIGUSR1); }

    ::testing::AssertionResult waitForState(const std::function<bool(const AppState&)>& condition,
                                            const std::string& what, AppState* last = nullptr,
                                            std::chrono::milliseconds timeout = kWait) {
        return waitForAppState(statePath(), condition, what, last, timeout);
    }

    // A spot in the middle of band `band` that no window of the program covers, checked on
    // the screen itself to show the band's colour.
    ::testing::AssertionResult spotOnBand(std::size_t band, Pixel* spot) {
        AppState state;
        if (auto read = waitForState([](const AppState&) { return true; }, "a state", &state);
            !read) {
            return read;
        }
        // The compositor animates a window that appears: the screen is read until it settles.
        const int x = static_cast<int>(band) * kBandWidth + kBandWidth / 2 + 7;
        const bool found = waitUntil(
            [&] {
                const QImage screen = input().screenshot(session().runtimeDir(), 1920, 1080);
                if (screen.isNull()) {
                    return false;
                }
                for (int y : {150, 400, 650, 900, 1030}) {
                    const Pixel p{x, y};
                    if (inside(state.window("main"), p, 40) ||
                        (state.windowVisible("scope") && inside(state.window("scope"), p, 40))) {
                        continue;
                    }
                    if (Rgb::of(screen.pixel(p.x, p.y)) == kBands[band]) {
                        *spot = p;
                        return true;
                    }
                }
                return false;
            },
            kWait);
        if (found) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "band " << band << " shows nowhere free of the program's windows";
    }

    // Multi-patch mode with the picture coming: the readout at a spot of band 0 is its colour.
    ::testing::AssertionResult waitForMeasuring() {
        Pixel spot;
        if (auto found = spotOnBand(0, &spot); !found) {
            return found;
        }
        if (auto moved = input().moveTo(spot.x, spot.y); !moved) {
            return moved;
        }
        return waitForState(
            [&](const AppState& s) {
                return s.mode() == "multi patch" && !s.splash() && s.pointer() == spot &&
                       s.label("rgbReadout") == expectedRgbReadout(kBands[0]);
            },
            "the readout of band 0 under the pointer");
    }

    // Starts the program, answers the share dialog and shows the bands. (The compositor maps a
    // dialog that opens while another application's window has the focus below that window,
    // so the bands come after the dialog.)
    ::testing::AssertionResult startSharedApp(ChildProcess* app) {
        *app = startApp();
        if (!app->error().empty()) {
            return ::testing::AssertionFailure() << app->error();
        }
        ShareDialog dialog(session(), input());
        if (auto approved = dialog.approve(); !approved) {
            return approved << "\nprogram output:\n" << app->output();
        }
        if (auto shown = showBands(); !shown) {
            return shown;
        }
        return waitForMeasuring();
    }

    // Q held (through the compositor, so it reaches the focused window) until a point is
    // stored at the pointer.
    ::testing::AssertionResult pick(Pixel at, int pointsAfter) {
        if (auto moved = input().moveTo(at.x, at.y); !moved) {
            return moved;
        }
        if (auto seen = waitForState([&](const AppState& s) { return s.pointer() == at; },
                                     "the pointer at the pick position");
            !seen) {
            return seen;
        }
        if (auto down = input().key(kKeyQ, true); !down) {
            return down;
        }
        const ::testing::AssertionResult stored = waitForState(
            [&](const AppState& s) {
                const auto points = s.points();
                return s.numPoints() == pointsAfter && !points.empty() && points.back() == at;
            },
            "point " + std::to_string(pointsAfter) + " stored at the pointer");
        const ::testing::AssertionResult up = input().key(kKeyQ, false);
        return !stored ? stored : up;
    }

    ChildProcess bands_;
};

// What both desktops run.
class PortalAppE2E : public PortalApp, public ::testing::WithParamInterface<Desktop> {
protected:
    PortalAppE2E() : PortalApp(GetParam()) {}
};

// GNOME 43 only: the keys with the focus, a dialog hidden by another application's window, no
// portal at all.
class Gnome43PortalAppE2E : public PortalApp {
protected:
    Gnome43PortalAppE2E() : PortalApp(Desktop::Gnome43) {}
};

// GNOME 48 only: global shortcuts.
class Gnome48PortalAppE2E : public PortalApp {
protected:
    Gnome48PortalAppE2E() : PortalApp(Desktop::Gnome48) {}
};

TEST_P(PortalAppE2E, ReadoutsFollowThePointerOverANativeWindowAndKeepTheToken) {
    ASSERT_TRUE(startSession());
    ChildProcess app;
    ASSERT_TRUE(startSharedApp(&app));

    // The pointer rests on each band: the readouts are the band's colour, not the pointer's
    // own image, which the compositor draws at exactly that spot.
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        Pixel spot;
        ASSERT_TRUE(spotOnBand(band, &spot));
        ASSERT_TRUE(input().moveTo(spot.x, spot.y));
        AppState state;
        ASSERT_TRUE(waitForState(
            [&](const AppState& s) {
                return s.pointer() == spot &&
                       s.label("rgbReadout") == expectedRgbReadout(kBands[band]);
            },
            "the readout of band " + std::to_string(band), &state));
        EXPECT_EQ(state.label("colourReadout"), expectedYchReadout(kBands[band]));
    }
    // The permission is kept for the next start.
    std::ifstream token(tokenPath());
    std::string text;
    std::getline(token, text);
    EXPECT_FALSE(text.empty()) << "no restore token in " << tokenPath();
    EXPECT_TRUE(app.running());
}

TEST_F(Gnome43PortalAppE2E, PlacedPointsKeepMeasuringTheNativeWindowWhenThePointerLeaves) {
    ASSERT_TRUE(startSession());
    ChildProcess app;
    ASSERT_TRUE(startSharedApp(&app));
    AppState state;
    ASSERT_TRUE(waitForState([](const AppState&) { return true; }, "a state", &state));
    const ScreenRect main = state.window("main");
    // A click on the pointer's own column of the sample view gives the window the keyboard
    // focus: without global shortcuts on this desktop, Q and W work there.
    ASSERT_TRUE(input().click(main.x + 12, main.y + 100, kLeftButton));

    Pixel first;
    Pixel third;
    ASSERT_TRUE(spotOnBand(0, &first));
    ASSERT_TRUE(spotOnBand(2, &third));
    ASSERT_TRUE(pick(first, 1));
    ASSERT_TRUE(pick(third, 2));

    // The pointer leaves the native window for the program's own: column 2 selects the second
    // point, whose readout is the band under it.
    const Pixel column{main.x + 2 + 2 * 24 + 10, main.y + 100};
    ASSERT_TRUE(input().click(column.x, column.y, kLeftButton));
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) {
            return s.numSelect() == 2 && s.pointer() == column &&
                   s.label("rgbReadout") == expectedRgbReadout(kBands[2]);
        },
        "point 2 selected, reading band 2", &state));
    EXPECT_EQ(state.label("selection"), "2 of 2");

    // The native window changes while the pointer stays away: the point measures the new
    // colour (band 2 now shows the fourth colour).
    shiftBands();
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) {
            return s.numSelect() == 2 && s.label("rgbReadout") == expectedRgbReadout(kBands[3]);
        },
        "point 2 reading the changed band", &state));
    EXPECT_EQ(state.points(), (std::vector<Pixel>{first, third}));

    // W clears the points.
    ASSERT_TRUE(input().key(kKeyW, true));
    const ::testing::AssertionResult cleared = waitForState(
        [](const AppState& s) { return s.numPoints() == 0; }, "the points cleared by W");
    ASSERT_TRUE(input().key(kKeyW, false));
    EXPECT_TRUE(cleared);
}

TEST_P(PortalAppE2E, SecondStartRestoresThePermissionWithoutTheDialog) {
    ASSERT_TRUE(startSession());
    {
        ChildProcess first;
        ASSERT_TRUE(startSharedApp(&first));
        first.terminate();
    }
    ASSERT_TRUE(std::filesystem::exists(tokenPath()));

    // Nothing answers a dialog now: measuring starts only if the token restored the share.
    ChildProcess second = startApp();
    ASSERT_TRUE(waitForMeasuring()) << second.output();
    ShareDialog dialog(session(), input());
    EXPECT_FALSE(dialog.waitShown(3s)) << "the share dialog came back";
}

TEST_P(PortalAppE2E, CancelledDialogLeavesTheProgramRunningAndSaysHowToAskAgain) {
    ASSERT_TRUE(startSession());
    ChildProcess app = startApp();
    ShareDialog dialog(session(), input());
    ASSERT_TRUE(dialog.cancel());
    ASSERT_TRUE(showBands());

    AppState state;
    ASSERT_TRUE(waitForState(
        [](const AppState& s) { return s.text("message").find("cancelled") != std::string::npos; },
        "the cancel message", &state));
    EXPECT_NE(state.text("message").find("restart hueLOUPE to be asked again"), std::string::npos)
        << state.text("message");

    // The pointer over the native window reads as outside: nothing is measured.
    Pixel spot;
    ASSERT_TRUE(spotOnBand(1, &spot));
    ASSERT_TRUE(input().moveTo(spot.x, spot.y));
    ASSERT_TRUE(waitForState([](const AppState& s) { return !s.splash(); }, "the splash gone"));
    EXPECT_TRUE(appStateHoldsFor(
        statePath(),
        [](const AppState& s) {
            return s.pointer().x == -100 && s.label("rgbReadout") != expectedRgbReadout(kBands[1]);
        },
        "the pointer outside, band 1 not read", 1s));
    EXPECT_TRUE(app.running()) << app.output();
}

// Another application's window has the focus before the program starts: the desktop may map
// the share dialog under it, so while no answer comes the window says where to look.
TEST_F(Gnome43PortalAppE2E, PendingShareSaysTheDialogMayBeBehindOtherWindows) {
    ASSERT_TRUE(startSession());
    ASSERT_TRUE(showBands());
    ChildProcess app = startApp();
    AppState state;
    ASSERT_TRUE(waitForState(
        [](const AppState& s) {
            return s.text("message").find(
                       "waiting for the screen share: the desktop's share "
                       "dialog may be behind other windows") != std::string::npos;
        },
        "the waiting message", &state))
        << app.output();
    EXPECT_TRUE(app.running()) << app.output();
}

TEST_P(PortalAppE2E, EndedShareDropsThePictureAndSaysSo) {
    ASSERT_TRUE(startSession());
    ChildProcess app;
    ASSERT_TRUE(startSharedApp(&app));

    // The share ends on the desktop's side: the portal backend that holds the compositor's
    // screen-cast session goes, and the compositor stops the stream.
    const std::vector<int> backend = session().processes("xdg-desktop-portal-gnome");
    ASSERT_EQ(backend.size(), 1u);
    kill(backend.front(), SIGKILL);

    AppState state;
    ASSERT_TRUE(waitForState(
        [](const AppState& s) {
            return s.text("message").find("restart hueLOUPE to share again") != std::string::npos;
        },
        "the end-of-share message", &state))
        << app.output();
    // No stale readout: the pointer, still over band 0, reads as outside (once the share's
    // end is said, and for a second of ticks after).
    ASSERT_TRUE(waitForState([](const AppState& s) { return s.pointer().x == -100; },
                             "the pointer outside", &state, 1s))
        << app.output();
    EXPECT_TRUE(appStateHoldsFor(
        statePath(),
        [](const AppState& s) {
            return s.pointer().x == -100 && s.label("rgbReadout") != expectedRgbReadout(kBands[0]);
        },
        "the pointer outside, band 0 not read", 1s));
    EXPECT_TRUE(app.running()) << app.output();
}

TEST_F(Gnome43PortalAppE2E, WithoutThePortalFallsBackToXWaylandAndSaysSo) {
    SessionOptions options;
    options.withPortal = false;
    ASSERT_TRUE(startSession(options));
    ChildProcess app = startApp();
    AppState state;
    ASSERT_TRUE(waitForState(
        [](const AppState& s) {
            return s.text("message").find("no screen-cast portal") != std::string::npos;
        },
        "the fallback notice", &state))
        << app.output();
    EXPECT_NE(state.text("message").find("only X11 windows can be measured"), std::string::npos);
    // The X11 path works: over the program's own window XWayland has the pointer.
    const ScreenRect main = state.window("main");
    const Pixel over{main.x + 12, main.y + 100};
    ASSERT_TRUE(input().moveTo(over.x, over.y));
    EXPECT_TRUE(waitForState([&](const AppState& s) { return s.pointer() == over; },
                             "the XWayland pointer over the program's window"));
    EXPECT_TRUE(app.running()) << app.output();
}

// The pick shortcuts bound in GNOME 48's dialog: the window names the triggers as the desktop
// describes them ("Press <Control><Alt>q", shown as Ctrl+Alt+Q), Ctrl+Alt+Q places a point while
// another application's window has the keyboard focus (the program's own windows see no key then),
// and Ctrl+Alt+W clears the points.
TEST_F(Gnome48PortalAppE2E, ShortcutsBoundInTheDialogWorkWhileAnotherApplicationHasTheFocus) {
    ASSERT_TRUE(startSession());
    ChildProcess app = startApp();
    ASSERT_TRUE(ShareDialog(session(), input()).approve()) << app.output();
    ASSERT_TRUE(ShortcutsDialog(session(), input()).add()) << app.output();
    AppState state;
    ASSERT_TRUE(waitForState(
        [](const AppState& s) {
            return s.text("message").find("Ctrl+Alt+Q places a point") != std::string::npos;
        },
        "the bound shortcuts named", &state))
        << app.output();
    EXPECT_NE(state.text("message").find("Ctrl+Alt+W clears the points from any application"),
              std::string::npos)
        << state.text("message");

    ASSERT_TRUE(showBands());
    ASSERT_TRUE(waitForMeasuring());
    // A click on the native window gives it the keyboard focus.
    Pixel spot;
    ASSERT_TRUE(spotOnBand(2, &spot));
    ASSERT_TRUE(input().click(spot.x, spot.y, kLeftButton));
    ASSERT_TRUE(waitForState([&](const AppState& s) { return s.pointer() == spot; },
                             "the pointer on band 2"));

    const auto chord = [&](unsigned key, const std::function<bool(const AppState&)>& done,
                           const std::string& what) {
        for (unsigned k : {kControl, kAlt, key}) {
            if (auto down = input().key(k, true); !down) {
                return down;
            }
        }
        const ::testing::AssertionResult seen = waitForState(done, what);
        for (unsigned k : {key, kAlt, kControl}) {
            if (auto up = input().key(k, false); !up) {
                return up;
            }
        }
        return seen;
    };
    ASSERT_TRUE(chord(
        kKeyQ,
        [&](const AppState& s) {
            return s.numPoints() == 1 && s.points() == std::vector<Pixel>{spot};
        },
        "a point placed at the pointer by Ctrl+Alt+Q"))
        << app.output();
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) { return s.label("rgbReadout") == expectedRgbReadout(kBands[2]); },
        "the point reading band 2"));
    EXPECT_TRUE(chord(
        kKeyW, [](const AppState& s) { return s.numPoints() == 0; },
        "the points cleared by Ctrl+Alt+W"));
    EXPECT_TRUE(app.running()) << app.output();
}

INSTANTIATE_TEST_SUITE_P(Gnome43, PortalAppE2E, ::testing::Values(Desktop::Gnome43));
INSTANTIATE_TEST_SUITE_P(Gnome48, PortalAppE2E, ::testing::Values(Desktop::Gnome48));

}  // namespace
}  // namespace hueloupe::e2e
