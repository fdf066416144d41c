// Screen capture against one memcpy of a buffer of the screen's size, on the display in
// $DISPLAY (bench/run_capture_bench.sh starts Xvfb at 1080p and 2160p and runs this).
//
// Most of a capture's work happens in the X server, so two measures are given: wall-clock time
// (what a tick waits, but inflated on a busy machine while the server waits for a core) and CPU
// time, this process's plus the server's (counter server_ms, read from /proc when the server's
// pid is in HUELOUPE_BENCH_SERVER_PID). Figures to compare: XShm capture / memcpy (goal: at
// most 1.5) and XGetImage / memcpy.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/screen_source.h"

namespace {

using hueloupe::PolledKey;
using hueloupe::ScreenSource;
using hueloupe::ScreenSourceOptions;

std::unique_ptr<ScreenSource> openX11(benchmark::State& state, bool forceNoShm) {
    ScreenSourceOptions options;
    options.forceNoShm = forceNoShm;
    std::string error;
    auto source = hueloupe::createScreenSource(options, error);
    if (!source) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    if (source->name() != (forceNoShm ? "x11" : "x11-shm")) {
        state.SkipWithError(("capture path is " + source->name()).c_str());
        return nullptr;
    }
    return source;
}

// CPU time used so far by the X server process, in milliseconds; negative when unknown.
double serverCpuMilliseconds() {
    const char* pid = std::getenv("HUELOUPE_BENCH_SERVER_PID");
    if (pid == nullptr) {
        return -1.0;
    }
    std::ifstream file(std::string("/proc/") + pid + "/stat");
    std::string line;
    if (!std::getline(file, line) || line.rfind(')') == std::string::npos) {
        return -1.0;
    }
    // After "pid (name) " come state and ten more fields, then utime and stime in ticks.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skipped;
    for (int i = 0; i < 11; ++i) {
        fields >> skipped;
    }
    double userTicks = 0;
    double systemTicks = 0;
    fields >> userTicks >> systemTicks;
    return (userTicks + systemTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Adds the server's CPU time per iteration over the loop that ran since `before`. Every
// benchmark reports it (the CSV report needs the same columns in every row); -1: unreadable.
void reportServerCpu(benchmark::State& state, double before) {
    if (std::getenv("HUELOUPE_BENCH_SERVER_PID") == nullptr) {
        return;
    }
    const double after = serverCpuMilliseconds();
    state.counters["server_ms"] =
        before >= 0 && after >= 0
            ? benchmark::Counter(after - before, benchmark::Counter::kAvgIterations)
            : benchmark::Counter(-1.0);
}

void labelWithSize(benchmark::State& state, const ScreenSource& source) {
    const auto bytes = static_cast<std::int64_t>(source.screenWidth()) * source.screenHeight() * 4;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.SetLabel(std::to_string(source.screenWidth()) + "x" +
                   std::to_string(source.screenHeight()));
}

// The yardstick: one copy of a screen-sized buffer into another.
void BM_MemcpyScreenBuffer(benchmark::State& state) {
    auto source = openX11(state, false);
    if (!source) {
        return;
    }
    const auto words = static_cast<std::size_t>(source->screenWidth()) *
                       static_cast<std::size_t>(source->screenHeight());
    std::vector<std::uint32_t> from(words, 0x00204060u);
    std::vector<std::uint32_t> to(words, 0u);
    const double serverBefore = serverCpuMilliseconds();
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), words * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    reportServerCpu(state, serverBefore);
    labelWithSize(state, *source);
}

void captureLoop(benchmark::State& state, bool forceNoShm) {
    auto source = openX11(state, forceNoShm);
    if (!source) {
        return;
    }
    const double serverBefore = serverCpuMilliseconds();
    for (auto _ : state) {
        if (!source->capture()) {
            state.SkipWithError("capture failed");
            return;
        }
        benchmark::DoNotOptimize(source->image().pixels);
    }
    reportServerCpu(state, serverBefore);
    labelWithSize(state, *source);
}

void BM_CaptureXShm(benchmark::State& state) {
    captureLoop(state, false);
}
void BM_CaptureXGetImage(benchmark::State& state) {
    captureLoop(state, true);
}

// The rest of a tick's server traffic: the pointer and the two polled keys.
void BM_PointerAndKeys(benchmark::State& state) {
    auto source = openX11(state, false);
    if (!source) {
        return;
    }
    int x = 0;
    int y = 0;
    const double serverBefore = serverCpuMilliseconds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(source->pointer(x, y));
        benchmark::DoNotOptimize(source->keyState(PolledKey::Q));
        benchmark::DoNotOptimize(source->keyState(PolledKey::W));
    }
    reportServerCpu(state, serverBefore);
}

BENCHMARK(BM_MemcpyScreenBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureXShm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureXGetImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PointerAndKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
