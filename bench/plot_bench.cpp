// Cost of one line-plot frame: a 1,920-column plot over a 2,200-pixel segment, with both
// passes, the noise panel shown and the contrast curve on, beside the sampling pass without a
// plot as the reference for the ratio. The screen is a synthetic 2560 x 1440 picture with a
// fine pattern, so that the noise statistics and the peak lists have work to do.
//
// BM_PassEmpty      the sampling pass in line mode with no points placed (no plot)
// BM_PlotFrame      drawFrame alone, on the captured picture: the same screen every frame, so
//                   the plot's picture is redrawn nowhere (it redraws only what changed)
// BM_PlotFrameChangingScreen/0  drawFrame on two screens in turn that differ in every pixel:
//                   every column of the plot changes every frame
// BM_PlotFrameChangingScreen/1  the same with two screens that differ only in a 200-pixel
//                   stretch of the line (a tenth of it, as a small video under the line)
// BM_PlotFrameChangingScreen/2  the same with two screens of one solid grey each (30 and 60), as
//                   bench/run_idle_cost.sh's scenario d paints the root: every column's flat
//                   curves move to another row every frame
// BM_PassWithPlot   the sampling pass with the line placed: patches plus the plot frame
// BM_MemcpyScreen   one memcpy of a 1920 x 1080 screen buffer, the reference for the ratios
//                   (bench/run_frame_ratios.sh prints them)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/model/screen_image.h"
#include "core/plot/line_plot.h"
#include "core/plot/noise_channels.h"
#include "core/sampling/loupe.h"
#include "core/sampling/sampling_pass.h"
#include "core/scope/graticule.h"
#include "core/shell/shell.h"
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

// The screen above, brighter by 8 levels in every channel (whole) or only in columns
// 1,000..1,199 (a stretch of the line, which runs along row 700 from column 100 to 2,300).
const std::vector<std::uint32_t>& changedWords(bool whole) {
    auto make = [](bool all) {
        std::vector<std::uint32_t> w = screenWords();
        for (int y = 0; y < kScreenH; ++y) {
            for (int x = all ? 0 : 1000; x < (all ? kScreenW : 1200); ++x) {
                w[static_cast<std::size_t>(y) * kScreenW + x] += 0x00080808u;
            }
        }
        return w;
    };
    static const std::vector<std::uint32_t> wholeWords = make(true);
    static const std::vector<std::uint32_t> partWords = make(false);
    return whole ? wholeWords : partWords;
}

// A screen of one grey level.
const std::vector<std::uint32_t>& solidWords(std::uint32_t level) {
    auto make = [](std::uint32_t g) {
        return std::vector<std::uint32_t>(static_cast<std::size_t>(kScreenW) * kScreenH,
                                          (g << 16) | (g << 8) | g);
    };
    static const std::vector<std::uint32_t> dark = make(30);
    static const std::vector<std::uint32_t> light = make(60);
    return level == 30 ? dark : light;
}

// The program after start, in line mode with the window at its full width, the noise panel
// shown and every plot layer the issue names switched on.
std::unique_ptr<Loupe> makeLoupe(bool linePlaced) {
    auto L = std::make_unique<Loupe>();
    hueloupe::Shell(*L).startUp(kScreenW, kScreenH);
    auto& ui = L->ui;
    ui.mainWindow.width = 1920;
    ui.sampleView.width = 1920;
    ui.sampleView.height = 280;
    ui.plotView.width = 1920;
    ui.plotView.height = 280;
    ui.mode = hueloupe::MeasuringMode::Line;
    ui.noiseView.width = 400;
    ui.noiseView.height = 69;
    ui.saturationStripView.width = 16;
    ui.rgbBox.checked = true;
    ui.luminanceBox.checked = true;
    ui.fitCurveBox.checked = true;
    L->plot.noiseCurves.set(hueloupe::plot::kNoiseLuma);
    L->st.views.lowerPanel = hueloupe::LowerPanel::Noise;
    hueloupe::drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    auto& p = L->st.points;
    if (linePlaced) {
        p.x[1] = 100;
        p.y[1] = 700;
        p.x[2] = 2300;  // 2,200 pixels
        p.y[2] = 700;
        p.count = 2;
        p.lineStart = 1;
        p.lineEnd = 2;
    } else {
        p.count = 0;
    }
    return L;
}

void BM_PassEmpty(benchmark::State& state) {
    auto L = makeLoupe(false);
    const hueloupe::ScreenImage s = screen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hueloupe::runSamplingPass(*L, s, 1200, 800));
    }
}
BENCHMARK(BM_PassEmpty)->Unit(benchmark::kMicrosecond);

void BM_PlotFrame(benchmark::State& state) {
    auto L = makeLoupe(true);
    const hueloupe::ScreenImage s = screen();
    hueloupe::runSamplingPass(*L, s, 1200, 800);  // one pass for the pointer and the lists
    L->st.capture.screenPicture = s;
    const hueloupe::PlotInputs inputs = hueloupe::plotInputs(*L);
    for (auto _ : state) {
        hueloupe::drawPlotFrame(L->plot, inputs);
        benchmark::DoNotOptimize(L->plot.noise.noiseLuma);
    }
    state.counters["columns"] = L->plot.line.plotPixelWidth;
    state.counters["segment"] = L->plot.frame.segmentLength;
    state.counters["pairs"] = L->plot.line.peakCount;
}
BENCHMARK(BM_PlotFrame)->Unit(benchmark::kMicrosecond);

void BM_PlotFrameChangingScreen(benchmark::State& state) {
    auto L = makeLoupe(true);
    const bool solid = state.range(0) == 2;
    const hueloupe::ScreenImage a =
        solid ? hueloupe::ScreenImage{solidWords(30).data(), kScreenW, kScreenH, kScreenW}
              : screen();
    const hueloupe::ScreenImage b{
        solid ? solidWords(60).data() : changedWords(state.range(0) == 0).data(), kScreenW,
        kScreenH, kScreenW};
    hueloupe::runSamplingPass(*L, a, 1200, 800);
    const hueloupe::PlotInputs inputs = hueloupe::plotInputs(*L);
    bool second = false;
    for (auto _ : state) {
        second = !second;
        L->st.capture.screenPicture = second ? b : a;
        hueloupe::drawPlotFrame(L->plot, inputs);
        benchmark::DoNotOptimize(L->plot.noise.noiseLuma);
    }
}
BENCHMARK(BM_PlotFrameChangingScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_PassWithPlot(benchmark::State& state) {
    auto L = makeLoupe(true);
    const hueloupe::ScreenImage s = screen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hueloupe::runSamplingPass(*L, s, 1200, 800));
    }
}
BENCHMARK(BM_PassWithPlot)->Unit(benchmark::kMicrosecond);

void BM_MemcpyScreen(benchmark::State& state) {
    const std::vector<std::uint32_t> src(static_cast<std::size_t>(1920) * 1080, 0x00406080u);
    std::vector<std::uint32_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
