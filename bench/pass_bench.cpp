// Cost of one sampling pass on a synthetic 1080p screen, set up like the program after start in
// multi-patch mode: the pass with no placed points (only the 2 x 2 pointer patch) against the
// pass with 51 points at zoom 1 (400 samples per patch, each with its diagonal
// neighbour), beside one memcpy of the capture buffer as the reference for the ratios.
//
// The footprint benchmark times working out the region such a pass reads.
//
// Arg 0: as after start: the scope window closed, its bitmap at the start-up size 1200 x 1200.
// Arg 1: the scope window open at its design height, bitmap 315 x 289, shown every pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/colour/display_profile.h"
#include "core/model/screen_image.h"
#include "core/sampling/loupe.h"
#include "core/sampling/pass_footprint.h"
#include "core/sampling/sampling_pass.h"
#include "core/scope/graticule.h"

namespace {

using hueloupe::Loupe;

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

// A screen with smooth gradients and a fine pattern, so neighbouring samples differ.
const std::vector<std::uint32_t>& screenWords() {
    static const std::vector<std::uint32_t> words = [] {
        std::vector<std::uint32_t> w(static_cast<std::size_t>(kScreenW) * kScreenH);
        for (int y = 0; y < kScreenH; ++y) {
            for (int x = 0; x < kScreenW; ++x) {
                const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / kScreenW);
                const std::uint32_t g = static_cast<std::uint32_t>(y * 255 / kScreenH);
                const std::uint32_t b = static_cast<std::uint32_t>((x * 7 + y * 13) & 255);
                w[static_cast<std::size_t>(y) * kScreenW + x] = (r << 16) | (g << 8) | b;
            }
        }
        return w;
    }();
    return words;
}

hueloupe::ScreenImage screen() {
    return hueloupe::ScreenImage{screenWords().data(), kScreenW, kScreenH, kScreenW};
}

// The fields startUp and the switch to multi-patch mode leave for the pass.
std::unique_ptr<Loupe> makeLoupe(bool overlayOpened) {
    auto L = std::make_unique<Loupe>();
    auto& ui = L->ui;
    ui.sampleView.width = 1920;  // startUp widens sampleView to the maximum window width
    ui.sampleView.height = 281;
    ui.magnifierView.width = 80;
    ui.magnifierView.height = 80;
    ui.mode = hueloupe::MeasuringMode::MultiPatch;
    ui.rgbBox.checked = true;
    const int h = 289;  // the overlay's design height
    ui.overlayWindow.height = h;
    if (overlayOpened) {
        ui.overlayWindow.visible = true;
        ui.scopeView.visible = true;
        ui.overlayWindow.width = h + 26;
        L->scope.width = h + 26;
        L->scope.height = h;
        L->scope.centreRow = h / 2;
        L->scope.scale = h / 300.0;
    }
    L->st.colours.sampleRecord.reset();
    L->st.colours.neighbourRecord.reset();
    hueloupe::drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    return L;
}

// 51 points in three rows across the screen, the first selected.
void placeFiftyOnePoints(Loupe& L) {
    auto& p = L.st.points;
    for (int i = 1; i <= 51; ++i) {
        p.x[i] = 40 + (i % 17) * 110;
        p.y[i] = 60 + (i / 17) * 300;
    }
    p.count = 51;
    p.selected = 1;
}

void BM_PassNoPoints(benchmark::State& state) {
    auto L = makeLoupe(state.range(0) == 1);
    const hueloupe::ScreenImage s = screen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hueloupe::runSamplingPass(*L, s, 960, 540));
    }
}
BENCHMARK(BM_PassNoPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Pass51PointsZoom1(benchmark::State& state) {
    auto L = makeLoupe(state.range(0) == 1);
    L->magnifier.setZoom(1);
    placeFiftyOnePoints(*L);
    const hueloupe::ScreenImage s = screen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hueloupe::runSamplingPass(*L, s, 960, 540));
    }
    state.counters["samples"] = 52 * 400;
}
BENCHMARK(BM_Pass51PointsZoom1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same pass with display values: every sample read through an Adobe RGB monitor profile
// (Debian's colord-data), as against the signal's sRGB / Rec. 709 reading above. Arg 0: the
// Rec. 709 model, Arg 1: CIE L*C*h.
void BM_Pass51PointsDisplayValues(benchmark::State& state) {
    auto L = makeLoupe(false);
    L->magnifier.setZoom(1);
    L->st.views.colourModel = static_cast<hueloupe::ColourModel>(state.range(1));
    placeFiftyOnePoints(*L);
    if (state.range(0) == 1) {
        std::string why;
        const auto profile =
            hueloupe::DisplayProfile::fromFile("/usr/share/color/icc/colord/AdobeRGB1998.icc", why);
        if (!profile) {
            state.SkipWithError(why.c_str());
            return;
        }
        L->display.source = hueloupe::ValueSource::Display;
        L->display.monitors.push_back({0, 0, kScreenW, kScreenH, profile, "Adobe RGB", {}});
    }
    const hueloupe::ScreenImage s = screen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hueloupe::runSamplingPass(*L, s, 960, 540));
    }
}
// Arguments: signal (0) or display (1) values, then the model.
BENCHMARK(BM_Pass51PointsDisplayValues)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// What a pass with 51 points reads, worked out again as after every pass that ran (the merge
// of the 53 patch rectangles dominates).
void BM_Footprint51Points(benchmark::State& state) {
    auto L = makeLoupe(false);
    placeFiftyOnePoints(*L);
    const hueloupe::FootprintInputs reads{.points = L->st.points,
                                          .geometry = hueloupe::patchGeometry(L->magnifier.zoom()),
                                          .magnifierShows = L->magnifier.shows(),
                                          .lineMode = hueloupe::lineMode(L->ui)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(hueloupe::passFootprint(reads, 960, 540, kScreenW, kScreenH));
    }
}
BENCHMARK(BM_Footprint51Points)->Unit(benchmark::kMicrosecond);

void BM_MemcpyScreen(benchmark::State& state) {
    const auto& src = screenWords();
    std::vector<std::uint32_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
