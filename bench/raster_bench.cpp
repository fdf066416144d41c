// Throughput of the drawing surface's operations as the views use them, beside a memcpy of the
// same bitmap for scale: level bars (20 x 2 fills), a full plot-sized fill, lines, an
// antialiased circle and a short text label.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstring>
#include <vector>

#include "core/raster/bgra_bitmap.h"

namespace {

using hueloupe::BGRA;
using hueloupe::BgraBitmap;
using hueloupe::DrawMode;

constexpr int kWidth = 1920;
constexpr int kHeight = 280;

void BM_MemcpyFullBitmap(benchmark::State& state) {
    const BgraBitmap src(kWidth, kHeight, BGRA(0, 0, 0));
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(dst.size()));
}
BENCHMARK(BM_MemcpyFullBitmap);

// Arguments: alpha, mode (0 linear blend, 1 gamma-correct).
void BM_FillRectFull(benchmark::State& state) {
    BgraBitmap bmp(kWidth, kHeight, BGRA(0, 0, 0));
    const auto alpha = static_cast<int>(state.range(0));
    const auto mode =
        state.range(1) == 0 ? hueloupe::dmLinearBlend : hueloupe::dmDrawWithTransparency;
    for (auto _ : state) {
        bmp.FillRect(0, 0, kWidth, kHeight, BGRA(40, 120, 200, alpha), mode);
        benchmark::DoNotOptimize(bmp.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillRectFull)->Args({255, 0})->Args({128, 0})->Args({128, 1});

// 100 level bars of 20 x 2 pixels, as the sample bar view draws them.
void BM_FillRectBars(benchmark::State& state) {
    BgraBitmap bmp(kWidth, kHeight, BGRA(0, 0, 0));
    const auto alpha = static_cast<int>(state.range(0));
    const auto mode =
        state.range(1) == 0 ? hueloupe::dmLinearBlend : hueloupe::dmDrawWithTransparency;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const int x = (i * 19) % (kWidth - 20);
            const int y = (i * 37) % (kHeight - 2);
            bmp.FillRect(x, y, x + 20, y + 2, BGRA(200, 60, 30, alpha), mode);
        }
        benchmark::DoNotOptimize(bmp.data());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FillRectBars)->Args({255, 0})->Args({128, 0})->Args({128, 1});

// 1000 lines of mixed direction and slope across the plot, translucent.
void BM_DrawLine(benchmark::State& state) {
    BgraBitmap bmp(kWidth, kHeight, BGRA(0, 0, 0));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const int x = (i * 53) % kWidth;
            const int y = (i * 29) % kHeight;
            bmp.DrawLine(x, y, (x * 7 + 300) % kWidth, (y * 3 + 100) % kHeight,
                         BGRA(255, 255, 0, 160));
        }
        benchmark::DoNotOptimize(bmp.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DrawLine);

// A line from far outside that crosses the bitmap: only the visible pixels cost.
void BM_DrawLineFarOutside(benchmark::State& state) {
    BgraBitmap bmp(kWidth, kHeight, BGRA(0, 0, 0));
    for (auto _ : state) {
        bmp.DrawLine(INT_MIN, -1000000, INT_MAX, 1000000, BGRA(255, 255, 255));
        benchmark::DoNotOptimize(bmp.data());
    }
}
BENCHMARK(BM_DrawLineFarOutside);

void BM_EllipseAntialias(benchmark::State& state) {
    BgraBitmap bmp(600, 600, BGRA(0, 0, 0));
    const auto r = static_cast<double>(state.range(0));
    for (auto _ : state) {
        bmp.EllipseAntialias(300, 300, r, r, BGRA(255, 255, 255, 90), 1);
        benchmark::DoNotOptimize(bmp.data());
    }
}
BENCHMARK(BM_EllipseAntialias)->Arg(20)->Arg(250)->Arg(100000000);

// A readout label as the views draw it every tick (glyphs cached after the first call).
void BM_TextOutLabel(benchmark::State& state) {
    BgraBitmap bmp(300, 40, BGRA(0, 0, 0));
    bmp.setFontName("Arial");
    bmp.SetFontFullHeight(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bmp.TextOut(4, 4, "Y: 123.4  C: 56.7", BGRA(255, 255, 255));
        benchmark::DoNotOptimize(bmp.data());
    }
}
BENCHMARK(BM_TextOutLabel)->Arg(12)->Arg(15);

}  // namespace
