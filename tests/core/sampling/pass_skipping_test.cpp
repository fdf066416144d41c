// Skipping unchanged passes and capturing only what a pass reads must not change a single
// pixel or label. Two runs of the same seeded sequence of user actions, pointer moves and
// screen repaints (the random-use driver in core/soak) go side by side: the reference runs the
// full pass on the whole picture every tick; the other skips passes the pass gate finds
// unchanged, or gives the pass a picture whose pixels outside the footprint are wrong, or both.
// The reference also draws the whole line plot on every pass, where the other redraws only
// what changed since its last frame. After every tick every picture, caption and log line must
// be the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "core/layout/main_window_layout.h"
#include "core/soak/soak_actions.h"

namespace hueloupe::soak {
namespace {

constexpr int kTicks = 1200;
constexpr std::uint64_t kSeed = 20261214;

struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("hueloupe-skip-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

std::string samePicture(const char* name, const ImageControl& a, const ImageControl& b) {
    const BgraBitmap& x = a.canvas;
    const BgraBitmap& y = b.canvas;
    if (x.width() != y.width() || x.height() != y.height()) {
        return std::string(name) + " has another size";
    }
    for (int row = 0; row < x.height(); ++row) {
        if (std::memcmp(x.scanline(row), y.scanline(row),
                        static_cast<std::size_t>(x.width()) * sizeof(BgraPixel)) != 0) {
            return std::string(name) + " differs in row " + std::to_string(row);
        }
    }
    if (a.visible != b.visible) {
        return std::string(name) + " visibility differs";
    }
    return {};
}

std::string sameControl(const char* name, const Control& a, const Control& b) {
    if (a.caption != b.caption) {
        return std::string(name) + " reads \"" + b.caption + "\", not \"" + a.caption + "\"";
    }
    if (a.visible != b.visible || a.enabled != b.enabled || a.checked != b.checked ||
        a.fontColor != b.fontColor) {
        return std::string(name) + " looks different";
    }
    return {};
}

// The first thing the two windows show differently, empty when they match.
std::string firstDifference(const Loupe& la, const Loupe& lb) {
    const WindowModel& a = la.ui;
    const WindowModel& b = lb.ui;
    if (a.mainWindow.caption != b.mainWindow.caption ||
        a.overlayWindow.caption != b.overlayWindow.caption) {
        return "window caption \"" + b.mainWindow.caption + "\", not \"" + a.mainWindow.caption +
               "\"";
    }
    const std::pair<const char*, ImageControl WindowModel::*> images[] = {
        {"splashView", &WindowModel::splashView},
        {"sampleView", &WindowModel::sampleView},
        {"plotView", &WindowModel::plotView},
        {"noiseView", &WindowModel::noiseView},
        {"hueStripView", &WindowModel::hueStripView},
        {"scaledHueStripView", &WindowModel::scaledHueStripView},
        {"saturationStripView", &WindowModel::saturationStripView},
        {"zoneStripView", &WindowModel::zoneStripView},
        {"scopeView", &WindowModel::scopeView},
        {"magnifierView", &WindowModel::magnifierView},
    };
    for (const auto& [name, member] : images) {
        if (std::string d = samePicture(name, a.*member, b.*member); !d.empty()) {
            return d;
        }
    }
    const std::pair<const char*, Control WindowModel::*> labels[] = {
        {"rgbReadoutLabel", &WindowModel::rgbReadoutLabel},
        {"colourReadoutLabel", &WindowModel::colourReadoutLabel},
        {"xCoordinatesLabel", &WindowModel::xCoordinatesLabel},
        {"yCoordinatesLabel", &WindowModel::yCoordinatesLabel},
        {"segmentLabel", &WindowModel::segmentLabel},
        {"selectionLabel", &WindowModel::selectionLabel},
        {"noiseLuminanceLabel", &WindowModel::noiseLuminanceLabel},
        {"noiseRedLabel", &WindowModel::noiseRedLabel},
        {"noiseGreenLabel", &WindowModel::noiseGreenLabel},
        {"noiseBlueLabel", &WindowModel::noiseBlueLabel},
        {"noiseCbLabel", &WindowModel::noiseCbLabel},
        {"noiseCrLabel", &WindowModel::noiseCrLabel},
        {"noiseSaturationLabel", &WindowModel::noiseSaturationLabel},
        {"noiseHueLabel", &WindowModel::noiseHueLabel},
        {"logAppendButton", &WindowModel::logAppendButton},
        {"logSaveButton", &WindowModel::logSaveButton},
        {"magnifierPanel", &WindowModel::magnifierPanel},
        {"noisePanel", &WindowModel::noisePanel},
    };
    for (const auto& [name, member] : labels) {
        if (std::string d = sameControl(name, a.*member, b.*member); !d.empty()) {
            return d;
        }
    }
    if (!(layoutMainWindow(a, la.placement) == layoutMainWindow(b, lb.placement))) {
        return "the controls stand elsewhere";
    }
    return {};
}

std::string contents(const std::filesystem::path& dir) {
    std::ostringstream all;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        all << entry.path().filename().string() << ":\n" << in.rdbuf();
    }
    return all.str();
}

struct TwinCase {
    const char* name;
    bool skipUnchanged;
    bool regionsOnly;
    // Line mode with the noise panel on a screen that changes under the line.
    bool lineScene = false;
};

class PassEquality : public ::testing::TestWithParam<TwinCase> {};

TEST_P(PassEquality, EveryTickShowsWhatTheFullPassOnTheWholeScreenShows) {
    const TwinCase c = GetParam();
    // Quiet stretches (the pointer rests on most ticks) between bursts of actions, with part
    // of the screen painted anew every third tick.
    PassMode reference;
    reference.captureEvery = 1;
    reference.redrawWholePlot = true;
    reference.quietChance = 0.85;
    reference.pointerMoveChance = 0.3;
    reference.repaintEvery = 3;
    if (c.lineScene) {
        // Mostly quiet, so that the plot's frames follow the screen rather than the user, and
        // the line's pixels change on every third tick.
        reference.lineScene = true;
        reference.quietChance = 0.97;
        reference.pointerMoveChance = 0.1;
    }
    PassMode tested = reference;
    tested.redrawWholePlot = false;
    tested.skipUnchanged = c.skipUnchanged;
    tested.regionsOnly = c.regionsOnly;

    ScratchDir dirA(std::string(c.name) + "-reference");
    ScratchDir dirB(std::string(c.name) + "-tested");
    SoakRun a(kSeed, dirA.path.string(), false, reference);
    SoakRun b(kSeed, dirB.path.string(), false, tested);
    for (int t = 0; t < kTicks; ++t) {
        const std::string problemA = a.tick(t);
        const std::string problemB = b.tick(t);
        ASSERT_EQ(problemA, "") << "reference, tick " << t << a.recentActions();
        ASSERT_EQ(problemB, "") << "tested, tick " << t << b.recentActions();
        const std::string difference = firstDifference(a.loupe(), b.loupe());
        ASSERT_EQ(difference, "") << "tick " << t << " (" << b.stateSummary() << ")"
                                  << b.recentActions();
    }
    EXPECT_EQ(contents(dirA.path), contents(dirB.path));
    if (c.lineScene) {
        // The screen changed under the line with the noise panel shown on most ticks.
        EXPECT_GT(b.changedLinePasses(), kTicks / 8);
    }
    if (c.skipUnchanged) {
        // The run has quiet stretches: most of their ticks must have been skipped.
        EXPECT_GT(b.passesSkipped(), c.lineScene ? kTicks / 12 : kTicks / 4)
            << "passes run " << b.passesRun();
    } else {
        EXPECT_EQ(b.passesSkipped(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Twins, PassEquality,
    ::testing::Values(TwinCase{"Skipping", true, false}, TwinCase{"PartialCapture", false, true},
                      TwinCase{"SkippingAndPartialCapture", true, true},
                      TwinCase{"LineRedrawnWhereItChanged", false, false, true},
                      TwinCase{"LineOnAChangingScreen", true, false, true},
                      TwinCase{"LineOnAChangingScreenPartialCapture", true, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hueloupe::soak
