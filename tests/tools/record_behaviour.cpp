// Records what the program shows over a long seeded run of random use, so that a change meant
// to keep behaviour identical (a rename, a restructuring) can be checked pixel for pixel and
// byte for byte: run it before and after and compare the outputs.
//
//   hueloupe_record_behaviour <out-dir> [ticks] [seed] [display-profile.icc]
//
// With a display profile the run reads display values, every screen shown through it.
//
// Writes <out-dir>/ticks.txt (per tick: a digest of every picture and control of both windows,
// each control at the rectangle the window's layout gives it)
// and the measurement log files the run wrote, under <out-dir>/log/.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/colour/display_profile.h"
#include "core/layout/main_window_layout.h"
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

// A control with its rectangle in the window's layout.
void addControl(Digest& d, const Control& c, const ControlRect& r) {
    for (long long v : {static_cast<long long>(r.left), static_cast<long long>(r.top),
                        static_cast<long long>(r.width), static_cast<long long>(r.height),
                        static_cast<long long>(c.visible), static_cast<long long>(c.enabled),
                        static_cast<long long>(c.checked), static_cast<long long>(c.fontColor),
                        static_cast<long long>(c.position)}) {
        d.number(v);
    }
    d.text(c.caption);
}

void addPicture(Digest& d, const ImageControl& image, const ControlRect& r) {
    addControl(d, image, r);
    const auto& canvas = image.canvas;
    d.number(canvas.width());
    d.number(canvas.height());
    for (int row = 0; row < canvas.height(); ++row) {
        d.bytes(canvas.scanline(row), static_cast<std::size_t>(canvas.width()) * 4);
    }
}

// A picture laid directly on a window, as far as the window shows it: what lies right of the
// window's edge is not on screen, so neither the control's width nor its canvas count past it.
void addShownPicture(Digest& d, const ImageControl& image, const ControlRect& r,
                     const TopLevelWindow& window) {
    const int shown = std::clamp(window.width - r.left, 0, r.width);
    ControlRect visible = r;
    visible.width = shown;
    addControl(d, image, visible);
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
        const MainWindowLayout l = layoutMainWindow(w, run.loupe().placement);
        addPicture(d, w.splashView, l.splashView);
        addShownPicture(d, w.sampleView, l.sampleView, w.mainWindow);
        addShownPicture(d, w.plotView, l.plotView, w.mainWindow);
        const std::pair<const ImageControl*, const ControlRect*> images[] = {
            {&w.noiseView, &l.noiseView},
            {&w.hueStripView, &l.hueStripView},
            {&w.scaledHueStripView, &l.scaledHueStripView},
            {&w.saturationStripView, &l.saturationStripView},
            {&w.zoneStripView, &l.zoneStripView},
            {&w.scopeView, &l.scopeView},
            {&w.magnifierView, &l.magnifierView}};
        for (const auto& [image, rect] : images) {
            addPicture(d, *image, *rect);
        }
        const std::pair<const Control*, const ControlRect*> controls[] = {
            {&w.fitChart, &l.fitChart},
            {&w.magnifierPanel, &l.magnifierPanel},
            {&w.xCoordinatesLabel, &l.xCoordinatesLabel},
            {&w.yCoordinatesLabel, &l.yCoordinatesLabel},
            {&w.segmentLabel, &l.segmentLabel},
            {&w.selectionLabel, &l.selectionLabel},
            {&w.readoutPanel, &l.readoutPanel},
            {&w.rgbReadoutLabel, &l.rgbReadoutLabel},
            {&w.colourReadoutLabel, &l.colourReadoutLabel},
            {&w.helpLabel, &l.helpLabel},
            {&w.averageAddButton, &l.averageAddButton},
            {&w.averageDeleteButton, &l.averageDeleteButton},
            {&w.logAppendButton, &l.logAppendButton},
            {&w.logSaveButton, &l.logSaveButton},
            {&w.luminanceBox, &l.luminanceBox},
            {&w.hueBox, &l.hueBox},
            {&w.fitCurveBox, &l.fitCurveBox},
            {&w.rgbBox, &l.rgbBox},
            {&w.noisePanel, &l.noisePanel},
            {&w.noiseAveragingBar, &l.noiseAveragingBar},
            {&w.noiseScaleBar, &l.noiseScaleBar},
            {&w.noiseLuminanceLabel, &l.noiseLuminanceLabel},
            {&w.noiseRedLabel, &l.noiseRedLabel},
            {&w.noiseGreenLabel, &l.noiseGreenLabel},
            {&w.noiseBlueLabel, &l.noiseBlueLabel},
            {&w.noiseCbLabel, &l.noiseCbLabel},
            {&w.noiseCrLabel, &l.noiseCrLabel},
            {&w.noiseSaturationLabel, &l.noiseSaturationLabel},
            {&w.noiseHueLabel, &l.noiseHueLabel},
            {&w.scopeRotationControl, &l.scopeRotationControl},
            {&w.foldedBar, &l.foldedBar}};
        for (const auto& [control, rect] : controls) {
            addControl(d, *control, *rect);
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
