// Display values on a real X server: the profiles the root window publishes (_ICC_PROFILE,
// _ICC_PROFILE_1) for two RandR monitors, each patch read through the profile of the monitor
// it lies on, a profile replaced while the program runs, a garbage profile, colord's profiles
// (a stand-in on a private bus the program takes for the system bus) where no property is set,
// no colord at all, and the headless --display-profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app_session.h"
#include "core/colour/color_space.h"
#include "core/colour/display_profile.h"

// Last: the X11 headers define macros (None, Bool, Status) that other headers would meet.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

const std::string kProfiles = "/usr/share/color/icc/colord/";
const Rgb kBackground{80, 80, 80};
const Rgb kPatch{200, 100, 50};
// One patch on each monitor.
const std::vector<ChartPatch> kPatches = {{100, 100, 200, 200, kPatch},
                                          {1100, 100, 200, 200, kPatch}};
const Pixel kOnFirst{200, 200};
const Pixel kOnSecond{1200, 200};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// L*, a*, b* as the readouts round them (model 1), for the colour a profile shows; the signal's
// when no profile is given.
struct Lab {
    int l, a, b;
    friend bool operator==(const Lab&, const Lab&) = default;
};
std::ostream& operator<<(std::ostream& out, const Lab& v) {
    return out << "L " << v.l << " a " << v.a << " b " << v.b;
}

int figure(double v) {
    return static_cast<int>(std::nearbyint(v));
}

Lab expectedLab(const std::string& profileFile) {
    ColourReading cs;
    cs.reset();
    cs.red = kPatch.r;
    cs.green = kPatch.g;
    cs.blue = kPatch.b;
    if (profileFile.empty()) {
        cs.rgbToLch();
    } else {
        std::string why;
        const auto profile = DisplayProfile::fromFile(kProfiles + profileFile, why);
        EXPECT_NE(profile, nullptr) << why;
        const Xyz shown = profile->shown(kPatch.r, kPatch.g, kPatch.b);
        cs.shownColourToModel(shown.x, shown.y, shown.z, ColourModel::Lch);
    }
    return {figure(cs.labL), figure(cs.labA), figure(cs.labB)};
}

// "L: 58%\nC: 71%\nH: 49deg\na: 46\nb: 54" to its L*, a*, b*.
std::optional<Lab> readoutLab(const std::string& text) {
    static const std::regex pattern(
        R"(L: *(-?\d+)%\nC: *-?\d+%\nH: *-?\d+deg\na: *(-?\d+)\nb: *(-?\d+))");
    std::smatch m;
    if (!std::regex_search(text, m, pattern)) {
        return std::nullopt;
    }
    return Lab{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
}

class DisplayValuesE2E : public AppSession {
protected:
    testing::AssertionResult twoMonitors() {
        for (const auto& [name, geometry, output] :
             {std::tuple{"M0", "1000/250x800/200+0+0", "screen"},
              std::tuple{"M1", "1000/250x800/200+1000+0", "none"}}) {
            const CommandResult set = run({"xrandr", "--setmonitor", name, geometry, output});
            if (!set.ok()) {
                return testing::AssertionFailure() << "xrandr --setmonitor: " << set.output;
            }
        }
        return testing::AssertionSuccess();
    }

    // Sets (or, with no bytes, deletes) a profile property of the root window.
    testing::AssertionResult publish(const char* property, const std::vector<std::uint8_t>& icc) {
        Display* x = XOpenDisplay(display().c_str());
        if (x == nullptr) {
            return testing::AssertionFailure() << "cannot open " << display();
        }
        const Atom atom = XInternAtom(x, property, False);
        if (icc.empty()) {
            XDeleteProperty(x, DefaultRootWindow(x), atom);
        } else {
            XChangeProperty(x, DefaultRootWindow(x), atom, XA_CARDINAL, 8, PropModeReplace,
                            icc.data(), static_cast<int>(icc.size()));
        }
        XSync(x, False);
        XCloseDisplay(x);
        return testing::AssertionSuccess();
    }

    // A bus of the test's own that stands for the system bus (it can activate nothing), and,
    // given devices ("id:output:file"), colord's stand-in on it.
    testing::AssertionResult startSystemBus(const std::vector<std::string>& colordDevices) {
        const testing::AssertionResult bus = startPrivateBus("system", bus_, busAddress_);
        if (!bus) {
            return bus;
        }
        if (colordDevices.empty()) {
            return testing::AssertionSuccess();
        }
        std::vector<std::string> argv{HUELOUPE_FAKE_COLORD, busAddress_};
        argv.insert(argv.end(), colordDevices.begin(), colordDevices.end());
        colord_ = launch(argv);
        if (!waitUntil([&] { return colord_.output().find("serving") != std::string::npos; },
                       10s)) {
            return testing::AssertionFailure()
                   << "the fake colord did not serve: " << colord_.output();
        }
        return testing::AssertionSuccess();
    }

    // The program on the test's system bus, reading display values.
    void startOnSystemBus() {
        std::remove(statePath().c_str());
        LaunchOptions options;
        options.extraEnvironment = {"HUELOUPE_SCREEN_SOURCE=x11",
                                    "DBUS_SYSTEM_BUS_ADDRESS=" + busAddress_};
        app_ =
            launch({HUELOUPE_BINARY, "--dump-state", statePath(), "--values", "display"}, options);
        ASSERT_TRUE(app_.error().empty()) << app_.error();
        ASSERT_NO_FATAL_FAILURE(chooseLch());
    }

    void showTwoMonitors() {
        ASSERT_TRUE(startXvfb(2000, 800));
        ASSERT_TRUE(twoMonitors());
        ASSERT_TRUE(showChart(flatChart(2000, 800, kBackground, kPatches)));
    }

    void start() {
        ASSERT_NO_FATAL_FAILURE(showTwoMonitors());
        ASSERT_TRUE(publish("_ICC_PROFILE", fileBytes(kProfiles + "AdobeRGB1998.icc")));
        ASSERT_TRUE(publish("_ICC_PROFILE_1", fileBytes(kProfiles + "ProPhotoRGB.icc")));
        app_ = startApp({}, {"--values", "display"});
        ASSERT_TRUE(app_.error().empty()) << app_.error();
        ASSERT_NO_FATAL_FAILURE(chooseLch());
    }

    void chooseLch() {
        AppState state;
        ASSERT_TRUE(waitForMultiPatchMode(&state));
        // A right click on the readouts: the CIE L*C*h model.
        const ScreenRect main = state.window("main");
        ASSERT_TRUE(clickAt({main.x + 20, main.y + main.height - kPanelHeight + 20}, 3));
        ASSERT_TRUE(
            waitForState([](const AppState& s) { return s.json.value("colourModel").toInt() == 1; },
                         "the CIE L*C*h model"));
    }

    testing::AssertionResult readsAt(Pixel at, const Lab& expected, const std::string& what) {
        if (auto moved = pointerTo(at); !moved) {
            return moved;
        }
        AppState state;
        testing::AssertionResult read = waitForState(
            [&](const AppState& s) {
                const auto lab = readoutLab(s.label("colourReadout"));
                return s.pointer() == at && lab && *lab == expected;
            },
            what + " (" + testing::PrintToString(expected) + ")", &state);
        if (!read) {
            return read << "\nthe readout shows " << state.label("colourReadout");
        }
        return read;
    }

    testing::AssertionResult messageSays(const std::string& text) {
        return waitForState(
            [&](const AppState& s) { return s.text("message").find(text) != std::string::npos; },
            "the message saying \"" + text + "\"");
    }

    ChildProcess bus_;
    ChildProcess colord_;
    std::string busAddress_;
    ChildProcess app_;
};

TEST_F(DisplayValuesE2E, EachMonitorReadsThroughItsOwnProfileAndFollowsChanges) {
    ASSERT_NO_FATAL_FAILURE(start());
    const Lab adobe = expectedLab("AdobeRGB1998.icc");
    const Lab proPhoto = expectedLab("ProPhotoRGB.icc");
    const Lab signal = expectedLab("");
    ASSERT_NE(adobe, signal);
    ASSERT_NE(proPhoto, adobe);

    EXPECT_TRUE(readsAt(kOnFirst, adobe, "the first monitor through Adobe RGB"));
    EXPECT_TRUE(readsAt(kOnSecond, proPhoto, "the second monitor through ProPhoto RGB"));
    AppState state;
    ASSERT_TRUE(waitForState([](const AppState&) { return true; }, "a state", &state));
    EXPECT_NE(state.text("mainCaption").find("/ display"), std::string::npos)
        << state.text("mainCaption");
    // The R, G, B stay the pixel's.
    EXPECT_EQ(state.label("rgbReadout"), "R 200\nG 100\nB 50");
    EXPECT_NE(state.text("message").find("Adobe"), std::string::npos) << state.text("message");

    // Replaced while running: the next pass reads through the new profile.
    ASSERT_TRUE(publish("_ICC_PROFILE_1", fileBytes(kProfiles + "WideGamutRGB.icc")));
    EXPECT_TRUE(readsAt(kOnSecond, expectedLab("WideGamutRGB.icc"),
                        "the second monitor through the new profile"));

    // Garbage: that monitor reads as sRGB (the signal's numbers) and the window says why.
    ASSERT_TRUE(publish("_ICC_PROFILE", std::vector<std::uint8_t>(3000, 0x41)));
    EXPECT_TRUE(readsAt(kOnFirst, signal, "the first monitor as sRGB"));
    ASSERT_TRUE(waitForState(
        [](const AppState& s) {
            return s.text("message").find("not an ICC profile") != std::string::npos;
        },
        "the garbage profile reported"));
    EXPECT_NE(app_.output().find("not an ICC profile"), std::string::npos);

    // "d" typed in the window: the signal again, and the caption says so.
    XWindow main;
    ASSERT_TRUE(findMainWindow(&main));
    ASSERT_TRUE(xdotool("windowfocus", "--sync", main.id).ok());
    ASSERT_TRUE(xdotool("key", "d").ok());
    EXPECT_TRUE(readsAt(kOnSecond, signal, "the signal after d"));
    ASSERT_TRUE(waitForState(
        [](const AppState& s) {
            return s.text("mainCaption").find("/ display") == std::string::npos;
        },
        "the caption without / display"));
}

TEST_F(DisplayValuesE2E, MonitorsWithoutAPropertyReadThroughColordsProfiles) {
    ASSERT_NO_FATAL_FAILURE(showTwoMonitors());
    // The first monitor's property wins over colord's profile for it.
    ASSERT_TRUE(publish("_ICC_PROFILE", fileBytes(kProfiles + "WideGamutRGB.icc")));
    ASSERT_TRUE(startSystemBus({"xrandr_M0:M0:" + kProfiles + "AdobeRGB1998.icc",
                                "xrandr_M1:M1:" + kProfiles + "ProPhotoRGB.icc"}));
    ASSERT_NO_FATAL_FAILURE(startOnSystemBus());
    EXPECT_TRUE(readsAt(kOnFirst, expectedLab("WideGamutRGB.icc"),
                        "the first monitor through its property's profile"));
    EXPECT_TRUE(readsAt(kOnSecond, expectedLab("ProPhotoRGB.icc"),
                        "the second monitor through colord's profile"));
    EXPECT_TRUE(
        messageSays("monitor 1 Wide Gamut RGB from _ICC_PROFILE; monitor 2 ProPhoto RGB "
                    "from colord"));

    // Without the property, colord's profile for the first monitor.
    ASSERT_TRUE(publish("_ICC_PROFILE", {}));
    EXPECT_TRUE(readsAt(kOnFirst, expectedLab("AdobeRGB1998.icc"),
                        "the first monitor through colord's profile"));
}

TEST_F(DisplayValuesE2E, ColordProfileFilesThatCannotBeUsedLeaveSrgbAndSayWhy) {
    ASSERT_NO_FATAL_FAILURE(showTwoMonitors());
    const std::string garbage = tempPath("garbage.icc");
    std::ofstream(garbage) << std::string(3000, 'A');
    ASSERT_TRUE(
        startSystemBus({"xrandr_M0:M0:/nonexistent/monitor.icc", "xrandr_M1:M1:" + garbage}));
    ASSERT_NO_FATAL_FAILURE(startOnSystemBus());
    const Lab signal = expectedLab("");
    EXPECT_TRUE(readsAt(kOnFirst, signal, "the first monitor as sRGB"));
    EXPECT_TRUE(readsAt(kOnSecond, signal, "the second monitor as sRGB"));
    EXPECT_TRUE(
        messageSays("monitor 1 sRGB (colord: cannot read /nonexistent/monitor.icc: No such file or "
                    "directory)"));
    EXPECT_TRUE(
        messageSays("monitor 2 sRGB (colord " + garbage + ": not an ICC profile (3000 bytes))"));
}

TEST_F(DisplayValuesE2E, WithoutColordTheMonitorsReadAsSrgbAndNothingIsSaidOfIt) {
    ASSERT_NO_FATAL_FAILURE(showTwoMonitors());
    ASSERT_TRUE(startSystemBus({}));
    ASSERT_NO_FATAL_FAILURE(startOnSystemBus());
    const Lab signal = expectedLab("");
    EXPECT_TRUE(readsAt(kOnFirst, signal, "the first monitor as sRGB"));
    EXPECT_TRUE(readsAt(kOnSecond, signal, "the second monitor as sRGB"));
    EXPECT_TRUE(messageSays("monitor 1 sRGB (no profile); monitor 2 sRGB (no profile)"));
    const std::string output = app_.output();
    for (const char* word : {"colord", "ColorManager", "D-Bus", "DBus"}) {
        EXPECT_EQ(output.find(word), std::string::npos) << output;
    }
}

TEST_F(DisplayValuesE2E, HeadlessDisplayProfileReadsThePictureThroughIt) {
    ASSERT_TRUE(startXvfb(640, 480));
    const QImage chart = flatChart(640, 480, kBackground, {{100, 100, 200, 200, kPatch}});
    const std::string picture = tempPath("picture.png");
    ASSERT_TRUE(chart.save(QString::fromStdString(picture), "PNG"));
    const auto snapshot = [&](const std::vector<std::string>& extra, const std::string& name) {
        std::vector<std::string> argv{
            HUELOUPE_BINARY, "--screen-image",        picture,      "--pointer",
            "200,200",       "--multi-patch",         "--snapshot", tempPath(name),
            "--dump-state",  tempPath(name + ".json")};
        argv.insert(argv.end(), extra.begin(), extra.end());
        const CommandResult r = run(argv);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        QFile file(QString::fromStdString(tempPath(name + ".json")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return AppState{QJsonDocument::fromJson(file.readAll()).object()};
    };
    const std::string adobe = kProfiles + "AdobeRGB1998.icc";
    // Model 0 shows Y'CbCr: the display values differ from the signal's there too.
    const AppState signal = snapshot({}, "signal");
    const AppState shown = snapshot({"--values", "display", "--display-profile", adobe}, "shown");
    EXPECT_NE(shown.label("colourReadout"), signal.label("colourReadout"));
    EXPECT_EQ(shown.label("rgbReadout"), signal.label("rgbReadout"));
    EXPECT_NE(shown.text("mainCaption").find("/ display"), std::string::npos);
    // Without --values display the profile is known but the signal is read.
    const AppState profiled = snapshot({"--display-profile", adobe}, "profiled");
    EXPECT_EQ(profiled.label("colourReadout"), signal.label("colourReadout"));

    // A file that is no profile: one line, exit 2.
    const std::string bad = tempPath("bad.icc");
    std::ofstream(bad) << "no profile";
    const CommandResult refused = run({HUELOUPE_BINARY, "--screen-image", picture, "--snapshot",
                                       tempPath("bad"), "--display-profile", bad});
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_NE(refused.output.find("--display-profile"), std::string::npos) << refused.output;
    EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
}

}  // namespace
}  // namespace hueloupe::e2e
