// The running program in an end-to-end test: started against the test's X server with its
// state file, that state read back, its windows as the server sees them, real pointer and key
// input, screenshots, and a chart on the root window. What the views should show is in
// app_expectations.h.
//
//   class PicksE2E : public hueloupe::e2e::AppSession {};
//
//   TEST_F(PicksE2E, ...) {
//       ASSERT_TRUE(startXvfb(1280, 800));
//       ASSERT_TRUE(showChart(chart));
//       ChildProcess app = startApp();
//       ASSERT_TRUE(waitForMultiPatchMode());
//       ASSERT_TRUE(pick({100, 100}, 1));
//       ...
//   }
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app_expectations.h"
#include "app_state.h"
#include "xvfb_fixture.h"

namespace hueloupe::e2e {

// --- the running program -------------------------------------------------------------------

class AppSession : public XvfbTest {
protected:
    static constexpr std::chrono::milliseconds kWait{20000};
    // The readout panel readoutPanel sits at the main window's bottom-left, this tall.
    static constexpr int kPanelHeight = 84;

    std::string statePath() const { return tempPath("state.json"); }

    // A D-Bus daemon of the test's own, of the given type ("session" or "system"), that can
    // activate nothing (no service folder holds any service). Its address goes into `address`;
    // it runs as long as `bus` lives.
    testing::AssertionResult startPrivateBus(const std::string& type, ChildProcess& bus,
                                             std::string& address) {
        const std::string services = tempPath("no-services");
        std::filesystem::create_directories(services);
        const std::string socket = tempPath(type + "-bus");
        const std::string config = tempPath(type + "-bus.conf");
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>"
            << type << "</type><listen>unix:path=" << socket << "</listen><servicedir>" << services
            << "</servicedir><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        bus = launch({"dbus-daemon", "--nofork", "--config-file=" + config});
        if (!waitUntil([&] { return std::filesystem::exists(socket); }, std::chrono::seconds(10))) {
            return testing::AssertionFailure() << "dbus-daemon did not start: " << bus.output();
        }
        address = "unix:path=" + socket;
        return testing::AssertionSuccess();
    }

    // Writes the chart into the test directory and shows it on the root window.
    testing::AssertionResult showChart(const QImage& chart) {
        chart_ = chart.convertToFormat(QImage::Format_RGB32);
        const std::string path = tempPath("chart.png");
        if (!chart_.save(QString::fromStdString(path), "PNG")) {
            return testing::AssertionFailure() << "cannot write " << path;
        }
        return paintRoot(path);
    }
    const QImage& chart() const { return chart_; }
    Rgb chartColour(Pixel p) const { return Rgb::of(chart_.pixel(p.x, p.y)); }

    // Starts the program on the test's server, measuring the real screen and writing its
    // state file whenever it changes; its working directory is tempDir() unless given.
    ChildProcess startApp(const std::string& workingDirectory = {},
                          const std::vector<std::string>& extraArguments = {}) {
        std::remove(statePath().c_str());
        LaunchOptions options;
        options.extraEnvironment = {"HUELOUPE_SCREEN_SOURCE=x11"};
        options.workingDirectory = workingDirectory;
        std::vector<std::string> argv{HUELOUPE_BINARY, "--dump-state", statePath()};
        argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
        return launch(argv, options);
    }

    std::optional<AppState> readState() const { return readAppState(statePath()); }

    // Polls the state file until the condition holds; on failure reports the last state.
    testing::AssertionResult waitForState(const std::function<bool(const AppState&)>& condition,
                                          const std::string& what, AppState* last = nullptr,
                                          std::chrono::milliseconds timeout = kWait) {
        return waitForAppState(statePath(), condition, what, last, timeout);
    }

    // Watches the state file for `period` and fails as soon as the condition does not hold.
    testing::AssertionResult holdsFor(const std::function<bool(const AppState&)>& condition,
                                      const std::string& what, std::chrono::milliseconds period) {
        return appStateHoldsFor(statePath(), condition, what, period);
    }

    // The screen once the program has drawn what its state file says: screenshots are taken
    // until one shows what `shows` looks for and the next is the same picture (the windows have
    // settled). Should that not happen in time, the last one is kept for the caller's checks to
    // say what differs.
    testing::AssertionResult settledScreenshot(
        const std::string& name, QImage* out,
        const std::function<bool(const QImage&)>& shows = [](const QImage&) { return true; }) {
        constexpr std::chrono::milliseconds kSettleWait{10000};
        const auto deadline = std::chrono::steady_clock::now() + kSettleWait;
        QImage previous;
        for (;;) {
            QImage shot;
            if (auto taken = screenshot(name, &shot); !taken) {
                return taken;
            }
            const bool settled = shows(shot) && shot == previous;
            previous = shot;
            if (settled || std::chrono::steady_clock::now() >= deadline) {
                *out = shot;
                return testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The splash has gone and the window has turned to multi-patch mode (after 3 s).
    testing::AssertionResult waitForMultiPatchMode(AppState* state = nullptr) {
        return waitForState(
            [](const AppState& s) { return s.mode() == "multi patch" && !s.splash(); },
            "multi-patch mode", state);
    }

    testing::AssertionResult pointerTo(Pixel at) { return movePointer(at.x, at.y); }

    // A pick as the user makes it: the pointer rests on the spot until a tick has seen it
    // there, then the physical Q key goes down until the point is stored, and comes up.
    testing::AssertionResult pick(Pixel at, int pointsAfter) {
        if (auto moved = pointerTo(at); !moved) {
            return moved;
        }
        if (auto seen = waitForState([&](const AppState& s) { return s.pointer() == at; },
                                     "the pointer at the pick position");
            !seen) {
            return seen;
        }
        if (auto down = keyDown("q"); !down) {
            return down;
        }
        const testing::AssertionResult stored = waitForState(
            [&](const AppState& s) {
                const auto points = s.points();
                return s.numPoints() == pointsAfter && !points.empty() && points.back() == at;
            },
            "point " + std::to_string(pointsAfter) + " stored at the pointer");
        const testing::AssertionResult up = keyUp("q");
        return !stored ? stored : up;
    }

    // Holds the physical key down until the condition holds, then releases it.
    testing::AssertionResult holdKeyUntil(const std::string& key,
                                          const std::function<bool(const AppState&)>& condition,
                                          const std::string& what) {
        if (auto down = keyDown(key); !down) {
            return down;
        }
        const testing::AssertionResult met = waitForState(condition, what);
        const testing::AssertionResult up = keyUp(key);
        return !met ? met : up;
    }

    // The program's visible top-level windows, as the X server places them.
    struct XWindow {
        std::string id;
        ScreenRect rect;
    };
    std::vector<XWindow> visibleWindows() {
        std::vector<XWindow> windows;
        const CommandResult found = xdotool("search", "--onlyvisible", "--name", "^hueLOUPE");
        std::istringstream ids(found.output);
        std::string id;
        while (ids >> id) {
            const CommandResult geometry = xdotool("getwindowgeometry", id);
            XWindow w{id, {}};
            const auto position = geometry.output.find("Position: ");
            const auto size = geometry.output.find("Geometry: ");
            if (!geometry.ok() || position == std::string::npos || size == std::string::npos ||
                std::sscanf(geometry.output.c_str() + position, "Position: %d,%d", &w.rect.x,
                            &w.rect.y) != 2 ||
                std::sscanf(geometry.output.c_str() + size, "Geometry: %dx%d", &w.rect.width,
                            &w.rect.height) != 2) {
                continue;
            }
            windows.push_back(w);
        }
        return windows;
    }

    // The visible window that the state file places at `expected` (the main window or the
    // scope window), found through the X server.
    testing::AssertionResult findWindow(const ScreenRect& expected, XWindow* out) {
        std::vector<XWindow> windows;
        const bool found = waitUntil(
            [&] {
                windows = visibleWindows();
                for (const XWindow& w : windows) {
                    if (w.rect == expected) {
                        *out = w;
                        return true;
                    }
                }
                return false;
            },
            kWait);
        if (found) {
            return testing::AssertionSuccess();
        }
        auto failure = testing::AssertionFailure();
        failure << "no visible hueLOUPE window is " << expected << "; the server shows";
        for (const XWindow& w : windows) {
            failure << " [" << w.id << ": " << w.rect << "]";
        }
        return failure;
    }

    testing::AssertionResult findMainWindow(XWindow* out) {
        AppState state;
        if (auto read = waitForState([](const AppState&) { return true; }, "a state", &state);
            !read) {
            return read;
        }
        return findWindow(state.window("main"), out);
    }

    // Clicks (button 1 left, 2 middle, 3 right) at a screen position with the real pointer.
    testing::AssertionResult clickAt(Pixel at, int button = 1, int repeat = 1) {
        if (auto moved = pointerTo(at); !moved) {
            return moved;
        }
        const CommandResult clicked =
            xdotool("click", "--repeat", repeat, "--delay", 60, std::to_string(button));
        if (!clicked.ok()) {
            return testing::AssertionFailure() << "xdotool click failed: " << clicked.output;
        }
        return testing::AssertionSuccess();
    }

    // The whole screen as the server shows it, kept in the test directory.
    testing::AssertionResult screenshot(const std::string& name, QImage* out) {
        const std::string path = tempPath(name);
        const CommandResult grabbed = run({"import", "-window", "root", path});
        if (!grabbed.ok()) {
            return testing::AssertionFailure() << "import failed: " << grabbed.output;
        }
        *out = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        if (out->isNull()) {
            return testing::AssertionFailure() << "cannot read " << path;
        }
        return testing::AssertionSuccess();
    }

private:
    QImage chart_;
};

}  // namespace hueloupe::e2e
