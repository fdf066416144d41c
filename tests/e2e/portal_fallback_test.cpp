// The portal screen source where no ScreenCast portal answers: the real program in a Wayland
// session (it picks the portal by itself) on a private session bus that offers no portal falls
// back to the X server (XWayland there), says so, and measures the X screen with the X pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app_session.h"

namespace hueloupe {
namespace {

using e2e::AppState;
using e2e::ChildProcess;
using e2e::LaunchOptions;
using e2e::Pixel;
using e2e::waitUntil;
using namespace std::chrono_literals;

class PortalFallbackE2E : public e2e::AppSession {
protected:
    // A session bus that can activate nothing: no portal answers.
    testing::AssertionResult startEmptyBus() {
        return startPrivateBus("session", bus_, busAddress_);
    }

    ChildProcess startPortalApp(const std::vector<std::string>& extraEnvironment) {
        std::remove(statePath().c_str());
        LaunchOptions options;
        options.extraEnvironment = extraEnvironment;
        options.extraEnvironment.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress_);
        return launch({HUELOUPE_BINARY, "--dump-state", statePath()}, options);
    }

    ChildProcess bus_;
    std::string busAddress_;
};

TEST_F(PortalFallbackE2E, NoPortalServiceFallsBackToX11AndSaysSo) {
    if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    ASSERT_TRUE(startXvfb(640, 480));
    QImage chart(640, 480, QImage::Format_RGB32);
    chart.fill(qRgb(30, 60, 90));
    for (int y = 200; y < 260; ++y) {
        for (int x = 300; x < 360; ++x) {
            chart.setPixel(x, y, qRgb(200, 100, 50));
        }
    }
    ASSERT_TRUE(showChart(chart));
    ASSERT_TRUE(startEmptyBus());
    ChildProcess app = startPortalApp({"XDG_SESSION_TYPE=wayland"});

    AppState state;
    EXPECT_TRUE(waitForState(
        [](const AppState& s) {
            return s.text("message").find("only X11 windows can be measured") != std::string::npos;
        },
        "the fallback notice", &state));
    EXPECT_NE(app.output().find("no screen-cast portal"), std::string::npos) << app.output();

    // The X screen is measured with the X pointer.
    ASSERT_TRUE(pointerTo(Pixel{330, 230}));
    EXPECT_TRUE(waitForState(
        [](const AppState& s) {
            return s.pointer() == Pixel{330, 230} &&
                   s.label("rgbReadout") == e2e::expectedRgbReadout(e2e::Rgb{200, 100, 50});
        },
        "the X pointer over the orange square", &state))
        << app.output();
    EXPECT_TRUE(app.running());
}

}  // namespace
}  // namespace hueloupe
