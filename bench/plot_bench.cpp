// Cost of one line-plot frame: a 1,920-column plot over a 2,200-pixel segment, with both
// passes, the noise panel shown and the contrast curve on, beside the sampling pass without a
// plot as the reference for the ratio. The screen is a synthetic 2560 x 1440 picture with a
// fine pattern, so that the noise statistics and the peak lists have work to do.
//
// BM_PassEmpty      the sampling pass in line mode with no points placed (no plot)
// BM_PlotFrame      PLOTLINEYRGB alone, on the captured picture
// BM_PassWithPlot   the sampling pass with the line placed: patches plus the plot frame
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/loupe.h"
#include "core/sampling/sampling_pass.h"
#include "core/sampling/screen_image.h"
#include "core/scope/graticule.h"
#include "core/shell/start_up.h"

namespace {

using hueloupe::Loupe;

constexpr int kScreenW = 2560;
constexpr int kScreenH = 1440;

// Stripes of falling contrast along x, a gradient along y and a little pseudo-noise.
const std::vector<std::uint32_t>& screenWords() {
    static const std::vector<std::uint32_t> words = [] {
        std::vector<std::uint32_t> w(static_cast<std::size_t>(kScreenW) * kScreenH);
        std::uint32_t seed = 12345;
        for (int y = 0; y < kScreenH; ++y) {
            for (int x = 0; x < kScreenW; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = static_cast<int>((seed >> 24) & 7);
                const int stripe = ((x / (4 + x / 200)) % 2) == 0 ? 60 : -60;
                const int base = 120 + stripe * (kScreenW - x) / kScreenW + noise;
                const auto r = static_cast<std::uint32_t>(base);
                const auto g = static_cast<std::uint32_t>(base + y * 40 / kScreenH);
                const auto b = static_cast<std::uint32_t>(base / 2 + noise);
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

// The program after start, in line mode with the window at its full width, the noise panel
// shown and every plot layer the issue names switched on.
std::unique_ptr<Loupe> makeLoupe(bool linePlaced) {
    auto L = std::make_unique<Loupe>();
    hueloupe::FormCreate(*L, kScreenW, kScreenH);
    auto& ui = L->ui;
    ui.form1.width = 1920;
    ui.Image2.width = 1920;
    ui.Image2.height = 280;
    ui.Image3.width = 1920;
    ui.Image3.height = 280;
    ui.Image3.visible = true;
    ui.Image4.width = 400;
    ui.Image4.height = 69;
    ui.Image6.width = 16;
    ui.cbRGB.checked = true;
    ui.cbY.checked = true;
    ui.cbLumRes.checked = true;
    ui.cbLumNoise.checked = true;
    L->st.views.INDVIS1 = 1;
    hueloupe::ShowBackground_VecScope(*L);
    auto& p = L->st.points;
    if (linePlaced) {
        p.ARRPX[1] = 100;
        p.ARRPY[1] = 700;
        p.ARRPX[2] = 2300;  // 2,200 pixels
        p.ARRPY[2] = 700;
        p.NUMPOINTS = 2;
        p.NUMSELECT1 = 1;
        p.NUMSELECT2 = 2;
    } else {
        p.NUMPOINTS = 0;
    }
    return L;
}

void BM_PassEmpty(benchmark::State& state) {
    auto L = makeLoupe(false);
    const hueloupe::ScreenImage s = screen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hueloupe::getFromScreen(*L, s, 1200, 800));
    }
}
BENCHMARK(BM_PassEmpty)->Unit(benchmark::kMicrosecond);

void BM_PlotFrame(benchmark::State& state) {
    auto L = makeLoupe(true);
    const hueloupe::ScreenImage s = screen();
    hueloupe::getFromScreen(*L, s, 1200, 800);  // one pass for the pointer and the lists
    L->st.capture.SCREENIMAGE = s;
    for (auto _ : state) {
        L->PLOTLINE.PLOTLINEYRGB(*L);
        benchmark::DoNotOptimize(L->st.noise.STDVNOISELUM);
    }
    state.counters["columns"] = L->PLOTLINE.IC;
    state.counters["segment"] = L->PLOTLINE.C;
    state.counters["pairs"] = L->st.line.IMAX;
}
BENCHMARK(BM_PlotFrame)->Unit(benchmark::kMicrosecond);

void BM_PassWithPlot(benchmark::State& state) {
    auto L = makeLoupe(true);
    const hueloupe::ScreenImage s = screen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hueloupe::getFromScreen(*L, s, 1200, 800));
    }
}
BENCHMARK(BM_PassWithPlot)->Unit(benchmark::kMicrosecond);

}  // namespace
