// A long run of random use: 20,000 ticks of the real sampling pass and the real handlers, driven
// by a seeded random sequence of user actions over a structured synthetic screen (driver in
// soak_run.h and soak_actions.h, checks in soak_checks.h).
//
// The state's invariants are checked after every tick and the views after every pass; the
// resident memory after tick 20,000 must be within 2 MiB of that after tick 1,000 (in the
// sanitizer build: the live allocations, see readMemory). The sanitizer build checks every
// memory access of the run as well.
//
// Replay: the seed is printed at the start and with every failure. HUELOUPE_SOAK_SEED=<n> runs
// that sequence again; HUELOUPE_SOAK_TRACE=1 also prints every action as it runs.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/model/measurement_log.h"
#include "core/soak/soak_actions.h"

#if defined(__SANITIZE_ADDRESS__)
#define HUELOUPE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUELOUPE_SOAK_ASAN 1
#endif
#endif

#if defined(HUELOUPE_SOAK_ASAN)
// The sanitizer's allocator: bytes in live allocations, and the release of its quarantine and
// free memory to the system.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif

namespace hueloupe::soak {
namespace {

constexpr int kTicks = 20000;
constexpr int kMemoryBaselineTick = 1000;
constexpr long long kMemorySlackBytes = 2LL * 1024 * 1024;
constexpr std::uint64_t kDefaultSeed = 20240611;

std::uint64_t soakSeed() {
    if (const char* text = std::getenv("HUELOUPE_SOAK_SEED")) {
        char* end = nullptr;
        const unsigned long long v = std::strtoull(text, &end, 0);
        if (end != text && *end == '\0') {
            return v;
        }
    }
    return kDefaultSeed;
}

bool traceRequested() {
    const char* text = std::getenv("HUELOUPE_SOAK_TRACE");
    return text != nullptr && std::string(text) == "1";
}

struct MemoryReading {
    long long resident = 0;  // the resident set, from /proc/self/statm
    long long compared = 0;  // what the two readings compare
};

// Freed memory the allocator still holds (glibc's free lists, the sanitizer's quarantine) would
// make a reading depend on what happened to be freed last; it is released first.
//
// The plain build compares the resident set. In the sanitizer build the resident set also holds
// the sanitizer's own bookkeeping (the call stack of every allocation site it has met, shadow
// memory, allocator metadata), which keeps growing slowly while the run meets new allocation
// stacks; there the comparison is of the bytes the program holds in live allocations, as the
// sanitizer's allocator counts them, and the resident set is only printed.
MemoryReading readMemory() {
#if defined(HUELOUPE_SOAK_ASAN)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    MemoryReading r;
    r.resident = resident * sysconf(_SC_PAGESIZE);
#if defined(HUELOUPE_SOAK_ASAN)
    r.compared = static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    r.compared = r.resident;
#endif
    return r;
}

// A private directory for the measurement log, removed at the end.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(std::uint64_t seed)
        : path(std::filesystem::temp_directory_path() /
               ("hueloupe-soak-" + std::to_string(::getpid()) + "-" + std::to_string(seed))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

int countLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SoakRandomUse, TwentyThousandTicksKeepTheStateValidAndTheMemoryFlat) {
    const std::uint64_t seed = soakSeed();
    const auto seedText = std::to_string(seed);
    std::printf("soak seed %s (HUELOUPE_SOAK_SEED=%s replays it)\n", seedText.c_str(),
                seedText.c_str());
    std::fflush(stdout);
    SCOPED_TRACE("HUELOUPE_SOAK_SEED=" + seedText);

    ScratchDir dir(seed);
    SoakRun run(seed, dir.path.string(), traceRequested());
    MemoryReading baseline;
    for (int t = 0; t < kTicks; ++t) {
        const std::string problem = run.tick(t);
        ASSERT_TRUE(problem.empty())
            << "tick " << t << ": " << problem << "\nstate: " << run.stateSummary()
            << "\nlast actions:" << run.recentActions();
        if (t + 1 == kMemoryBaselineTick) {
            run.settleForReading();
            baseline = readMemory();
        }
    }
    run.settleForReading();
    const MemoryReading settled = readMemory();
    std::printf("resident set: %lld KiB after tick %d, %lld KiB after tick %d\n",
                baseline.resident / 1024, kMemoryBaselineTick, settled.resident / 1024, kTicks);
#if defined(HUELOUPE_SOAK_ASAN)
    std::printf("live allocations: %lld KiB after tick %d, %lld KiB after tick %d\n",
                baseline.compared / 1024, kMemoryBaselineTick, settled.compared / 1024, kTicks);
#endif
    EXPECT_LE(settled.compared - baseline.compared, kMemorySlackBytes)
        << "memory grew from " << baseline.compared << " to " << settled.compared << " bytes";

    // Every row is in the file as soon as it is written, with no "Save" needed.
    ASSERT_TRUE(run.logStarted());
    EXPECT_EQ(countLines(dir.path / kLogFileName), run.expectedLogLines());

    const Reached& r = run.reached();
    EXPECT_TRUE(r.maxPoints);
    EXPECT_TRUE(r.pickBeyondMax);
    EXPECT_TRUE(r.lineLength0);
    EXPECT_TRUE(r.lineLength1);
    EXPECT_TRUE(r.lineLongerThanScreen);
    EXPECT_TRUE(r.pointerOffScreen);
    EXPECT_TRUE(r.pointerOnFirstRowOrColumn);
    EXPECT_TRUE(r.pointerOnLastRowOrColumn);
    EXPECT_TRUE(r.overlayHeight0);
    EXPECT_TRUE(r.overlayHeight1);
    EXPECT_TRUE(r.passWithoutSampleView);
    EXPECT_TRUE(r.passOnSmallScreen);
    EXPECT_TRUE(r.cursorBeyondPlot);
    EXPECT_TRUE(r.everyZoom);
    for (const char* name : {"typed pick",
                             "typed pick in overlay",
                             "other key",
                             "other key in overlay",
                             "key up",
                             "line mode",
                             "multi-patch mode",
                             "lower panel",
                             "readout click",
                             "overlay resize",
                             "overlay close",
                             "scope double click",
                             "scope click",
                             "scope drag",
                             "rotation step",
                             "magnifier zoom",
                             "magnifier view",
                             "sample view click",
                             "sample view fade",
                             "plot click",
                             "plot drag",
                             "noise view click",
                             "check box",
                             "noise label",
                             "freeze click",
                             "track bar",
                             "resize",
                             "close request",
                             "narrow bar",
                             "unfold",
                             "move main",
                             "move overlay",
                             "screen change",
                             "+",
                             "X pressed",
                             "X released",
                             "Add",
                             "Save",
                             "W",
                             "pick spree",
                             "failed capture",
                             "fade timer"}) {
        EXPECT_GT(run.actionCounts().count(name), 0U) << "never ran: " << name;
    }
}

}  // namespace
}  // namespace hueloupe::soak
