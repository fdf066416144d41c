// Records what the program shows over a long seeded run of random use, so that a change meant
// to keep behaviour identical (a rename, a restructuring) can be checked pixel for pixel and
// byte for byte: run it before and after and compare the outputs.
//
//   hueloupe_record_behaviour <out-dir> [ticks] [seed] [display-profile.icc]
//
// With a display profile the run reads display values, every screen shown through it.
//
// Writes <out-dir>/ticks.txt (per tick: a digest of every picture and control of both windows)
// and the measurement log files the run wrote, under <out-dir>/log/.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/colour/display_profile.h"
#include "core/model/display_values.h"
#include "core/soak/soak_actions.h"

namespace {

using namespace hueloupe;

struct Digest {
    std::uint64_t h = 1469598103934665603ULL;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h = (h ^ p[i]) * 1099511628211ULL;
        }
    }
    void number(long long v) { bytes(&v, sizeof v); }
    void text(const std::string& s) {
        number(static_cast<long long>(s.size()));
        bytes(s.data(), s.size());
    }
};

void addControl(Digest& d, const Control& c) {
    for (long long v : {static_cast<long long>(c.left), static_cast<long long>(c.top),
                        static_cast<long long>(c.width), static_cast<long long>(c.height),
                        static_cast<long long>(c.visible), static_cast<long long>(c.enabled),
                        static_cast<long long>(c.checked), static_cast<long long>(c.fontColor),
                        static_cast<long long>(c.position)}) {
        d.number(v);
    }
    d.text(c.caption);
}

void addPicture(Digest& d, const ImageControl& image) {
    addControl(d, image);
    const auto& canvas = image.canvas;
    d.number(canvas.width());
    d.number(canvas.height());
    for (int row = 0; row < canvas.height(); ++row) {
        d.bytes(canvas.scanline(row), static_cast<std::size_t>(canvas.width()) * 4);
    }
}

// A picture laid directly on a window, as far as the window shows it: what lies right of the
// window's edge is not on screen, so neither the control's width nor its canvas count past it.
void addShownPicture(Digest& d, const ImageControl& image, const TopLevelWindow& window) {
    const int shown = std::clamp(window.width - image.left, 0, image.width);
    Control visible = image;
    visible.width = shown;
    addControl(d, visible);
    const auto& canvas = image.canvas;
    const int columns = std::min(shown, canvas.width());
    d.number(columns);
    d.number(canvas.height());
    for (int row = 0; row < canvas.height(); ++row) {
        d.bytes(canvas.scanline(row), static_cast<std::size_t>(columns) * 4);
    }
}

void addWindow(Digest& d, const TopLevelWindow& f) {
    for (long long v :
         {static_cast<long long>(f.left), static_cast<long long>(f.top),
          static_cast<long long>(f.width), static_cast<long long>(f.height),
          static_cast<long long>(f.visible), static_cast<long long>(f.alphaBlendValue)}) {
        d.number(v);
    }
    d.text(f.caption);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out-dir> [ticks] [seed] [display-profile.icc]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 3000;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 0) : 20261214ULL;
    std::filesystem::create_directories(out / "log");

    soak::PassMode mode;
    mode.captureEvery = 1;
    mode.quietChance = 0.5;
    mode.repaintEvery = 7;
    soak::SoakRun run(seed, (out / "log").string(), false, mode);
    if (argc > 4) {
        std::string why;
        auto profile = DisplayProfile::fromFile(argv[4], why);
        if (!profile) {
            std::fprintf(stderr, "%s: %s\n", argv[4], why.c_str());
            return 2;
        }
        DisplayValues& display = run.loupe().display;
        display.source = ValueSource::Display;
        display.monitors.push_back({});
        display.monitors.back().width = 1 << 20;
        display.monitors.back().height = 1 << 20;
        display.monitors.back().profile = std::move(profile);
    }
    std::ofstream list(out / "ticks.txt");
    for (int t = 0; t < ticks; ++t) {
        const std::string problem = run.tick(t);
        const WindowModel& w = run.loupe().ui;
        Digest d;
        addWindow(d, w.mainWindow);
        addWindow(d, w.overlayWindow);
        addPicture(d, w.splashView);
        addShownPicture(d, w.sampleView, w.mainWindow);
        addShownPicture(d, w.plotView, w.mainWindow);
        for (const ImageControl* image :
             {&w.noiseView, &w.hueStripView, &w.scaledHueStripView, &w.saturationStripView,
              &w.zoneStripView, &w.scopeView, &w.magnifierView}) {
            addPicture(d, *image);
        }
        for (const Control* c : {&w.fitChart,           &w.magnifierPanel,
                                 &w.xCoordinatesLabel,  &w.yCoordinatesLabel,
                                 &w.segmentLabel,       &w.selectionLabel,
                                 &w.readoutPanel,       &w.rgbReadoutLabel,
                                 &w.colourReadoutLabel, &w.helpLabel,
                                 &w.averageAddButton,   &w.averageDeleteButton,
                                 &w.logAppendButton,    &w.logSaveButton,
                                 &w.luminanceBox,       &w.hueBox,
                                 &w.fitCurveBox,        &w.rgbBox,
                                 &w.noisePanel,         &w.noiseAveragingBar,
                                 &w.noiseScaleBar,      &w.noiseLuminanceLabel,
                                 &w.noiseRedLabel,      &w.noiseGreenLabel,
                                 &w.noiseBlueLabel,     &w.noiseCbLabel,
                                 &w.noiseCrLabel,       &w.noiseSaturationLabel,
                                 &w.noiseHueLabel,      &w.scopeRotationControl,
                                 &w.foldedBar}) {
            addControl(d, *c);
        }
        char line[64];
        std::snprintf(line, sizeof line, "%d %016llx\n", t, static_cast<unsigned long long>(d.h));
        list << line;
        if (!problem.empty()) {
            list << "problem: " << problem << "\n";
        }
    }
    return 0;
}
