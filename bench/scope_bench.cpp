// Vectorscope costs at the start-up size (1200 x 1200, four pixels per design unit): rebuilding
// the graticule, which happens on model, rotation, background and size changes, and copying it
// into the trace bitmap, which every pass does. A plain memcpy of the same pixels is the
// reference for the ratio.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/sampling/loupe.h"
#include "core/scope/graticule.h"

namespace {

using hueloupe::Loupe;

constexpr int kSize = 1200;

std::unique_ptr<Loupe> makeLargeScope(int model) {
    auto L = std::make_unique<Loupe>();
    L->scope.width = kSize;
    L->scope.height = kSize;
    L->scope.centreRow = kSize / 2;
    L->scope.scale = kSize / 300.0;
    L->st.views.colourModel = static_cast<hueloupe::ColourModel>(model);
    L->ui.scopeRotationControl.position = 15;
    return L;
}

// Arg: colour model 0 (Rec. 709), 1 (CIE L*C*h), 2 (CIE L*S*h).
void BM_GraticuleRedraw(benchmark::State& state) {
    auto L = makeLargeScope(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hueloupe::drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
        benchmark::DoNotOptimize(L->scope.graticulePicture.data());
    }
}
BENCHMARK(BM_GraticuleRedraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What each pass does before drawing traces: scopePicture becomes a copy of graticulePicture.
void BM_AssignGraticuleToTraceBitmap(benchmark::State& state) {
    auto L = makeLargeScope(0);
    hueloupe::drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    for (auto _ : state) {
        L->scope.picture.Assign(L->scope.graticulePicture);
        benchmark::DoNotOptimize(L->scope.picture.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize) * kSize * 4);
}
BENCHMARK(BM_AssignGraticuleToTraceBitmap)->Unit(benchmark::kMicrosecond);

void BM_MemcpyReference(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(kSize) * kSize * 4;
    std::vector<unsigned char> src(bytes, 7);
    std::vector<unsigned char> dst(bytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyReference)->Unit(benchmark::kMicrosecond);

}  // namespace
