// A long run of random use: 20,000 ticks of the real sampling pass and the real handlers, driven
// by a seeded random sequence of user actions over a structured synthetic screen.
//
// A tick is what the program's 100 ms timer does (one pass, then the poll of the Q and W keys),
// preceded by the user's events since the last tick. The state's invariants are checked after
// every tick and the views' sizes after every pass; the resident memory after tick 20,000 must
// be within 2 MiB of that after tick 1,000. The sanitizer build checks every memory access of
// the run as well.
//
// Replay: the seed is printed at the start and with every failure. HUELOUPE_SOAK_SEED=<n> runs
// that sequence again; HUELOUPE_SOAK_TRACE=1 also prints every action as it runs.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/loupe.h"
#include "core/sampling/averaging_set.h"
#include "core/sampling/magnifier.h"
#include "core/sampling/measurement_log.h"
#include "core/sampling/sampling_pass.h"
#include "core/scope/graticule.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/overlay.h"
#include "core/shell/start_up.h"
#include "core/soak/soak_screen.h"

#if defined(__SANITIZE_ADDRESS__)
#define HUELOUPE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUELOUPE_SOAK_ASAN 1
#endif
#endif

#if defined(HUELOUPE_SOAK_ASAN)
// Recycles the sanitizer's quarantine and hands free allocator memory back to the system.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace hueloupe {
namespace {

constexpr int kTicks = 20000;
constexpr int kMemoryBaselineTick = 1000;
constexpr long long kMemorySlackBytes = 2LL * 1024 * 1024;
constexpr std::uint64_t kDefaultSeed = 0x5EED'10C0'FFEEULL;

// The splash timer fires after 3 s, the overlay's fade timer after 2 s: ticks of 100 ms.
constexpr int kSplashTick = 30;
constexpr int kFadeTicks = 20;

// The screens: a moderate main display, and a much smaller one it changes to now and then, so
// points picked on the large one lie far off the small one.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kSmallScreenWidth = 160;
constexpr int kSmallScreenHeight = 90;

// Largest window heights the run sets; the opening tour reaches them before the memory baseline
// so later ticks find every bitmap already at its largest size.
constexpr int kMaxMainHeight = 1000;
constexpr int kMaxOverlayHeight = 1000;
// The height of the panels below the sample view.
constexpr int kPanelHeight = 84;
// The fixed layout both memory readings are taken in.
constexpr int kCheckpointWidth = 800;
constexpr int kCheckpointHeight = 600;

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

long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Freed memory the allocator still holds (glibc's free lists, the sanitizer's quarantine) would
// make the reading depend on what happened to be freed last.
void releaseFreedMemory() {
#if defined(HUELOUPE_SOAK_ASAN)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}

bool isMainView(int v) { return v >= 1 && v <= 3; }

bool finiteIn(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

bool sameSize(const BGRABitmap& b, const Control& c) {
    return b.width() == c.width && b.height() == c.height;
}

// Returns the text of the first condition that does not hold.
#define SOAK_REQUIRE(condition) \
    do {                        \
        if (!(condition)) {     \
            return #condition;  \
        }                       \
    } while (false)

// Edge cases the run must have reached, so a change of the action mix cannot quietly stop
// exercising them.
struct Reached {
    bool maxPoints = false;
    bool pickBeyondMax = false;
    bool lineLength0 = false;
    bool lineLength1 = false;
    bool lineLongerThanScreen = false;
    bool pointerOffScreen = false;
    bool pointerOnFirstRowOrColumn = false;
    bool pointerOnLastRowOrColumn = false;
    bool overlayHeight0 = false;
    bool overlayHeight1 = false;
    bool passWithoutSampleView = false;
    bool passOnSmallScreen = false;
    bool cursorBeyondPlot = false;
    bool everyZoom = false;
};

class SoakRun {
public:
    SoakRun(std::uint64_t seed, const std::filesystem::path& logDir, bool trace)
        : rng_(seed),
          trace_(trace),
          large_(kScreenWidth, kScreenHeight, static_cast<std::uint32_t>(seed)),
          small_(kSmallScreenWidth, kSmallScreenHeight, static_cast<std::uint32_t>(seed >> 32)),
          loupe_(std::make_unique<Loupe>()),
          L(*loupe_) {
        L.log.setDirectory(logDir.string());
        FormCreate(L, kScreenWidth, kScreenHeight);
        laidOutMain_ = {L.ui.form1.width, L.ui.form1.height};
        buildActionTable();
    }

    // Runs tick t; returns what went wrong, empty when every check held.
    std::string tick(int t) {
        problem_.clear();
        if (t == kSplashTick && L.ui.Timer2Enabled) {
            act("splash timer", [this] { Timer2Timer(L); });
        }
        if (t == kSplashTick + 1) {
            openingTour();
        }
        if (deleteHeldTicks_ > 0) {
            // "X" is held: the snapshots are shown and no pass runs until it is released.
            if (--deleteHeldTicks_ == 0) {
                act("X released", [this] { btAverageDeleteMouseUp(L); });
            }
        } else if (t > 0) {
            // The first tick comes before the user can do anything.
            userEvents();
        }
        if (L.ui.Timer1Enabled) {
            runPass();
            pollKeyboard();
        }
        runFadeTimer();
        // The ui shows (and so clears) the log's messages after every tick.
        const std::string message = L.log.takeMessage();
        if (!message.empty()) {
            fail("the log reported: " + message);
        }
        if (problem_.empty()) {
            problem_ = brokenInvariant();
        }
        return problem_;
    }

    // The same layout at every reading, then the resident memory.
    long long settledResidentBytes() {
        act("checkpoint layout", [this] {
            setFormWidth(L.ui.form1, kCheckpointWidth);
            setFormHeight(L.ui.form1, kCheckpointHeight);
        });
        runPass();
        releaseFreedMemory();
        return residentBytes();
    }

    std::string recentActions() const {
        std::string out;
        for (const std::string& a : history_) {
            out += "\n  " + a;
        }
        return out;
    }

    std::string stateSummary() const {
        std::ostringstream os;
        const auto& p = L.st.points;
        os << (lineMode(L.ui) ? "line mode" : "multi-patch mode") << ", points " << p.NUMPOINTS
           << ", selected " << p.NUMSELECT << ", main " << L.ui.form1.width << "x"
           << L.ui.form1.height << ", overlay " << L.ui.form3.width << "x" << L.ui.form3.height
           << (L.ui.form3.visible ? " shown" : " hidden") << ", pointer " << pointerX_ << ","
           << pointerY_ << " on " << screen().width() << "x" << screen().height();
        return os.str();
    }

    const std::map<std::string, int>& actionCounts() const { return counts_; }
    const Reached& reached() const { return reached_; }
    const Loupe& loupe() const { return L; }
    MeasurementLog& log() { return L.log; }

    // Lines the current log file must hold: each row that reached a pass, and two lines (an
    // empty one and the header) for each header block.
    int expectedLogLines() const { return logRows_ + 2 * logHeaderBlocks_; }
    bool logStarted() const { return logStarted_; }

private:
    using Handler = void (SoakRun::*)();
    struct Action {
        const char* name;
        int weight;
        Handler run;
    };

    // --- randomness ----------------------------------------------------------------------

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // A pointer coordinate along an axis of the given extent: mostly on the screen, often on
    // its first or last pixel or just beyond, sometimes far off in either direction.
    int pointerCoordinate(int extent) {
        switch (uniform(0, 19)) {
            case 0:
                return 0;
            case 1:
                return extent - 1;
            case 2:
                return extent;
            case 3:
                return -1;
            case 4:
                return 1;
            case 5:
                return extent - 2;
            case 6:
                return uniform(-100000, -2);
            case 7:
                return uniform(extent + 1, extent + 100000);
            case 8:
                return chance(0.5) ? INT_MIN : INT_MAX;
            default:
                return uniform(0, extent - 1);
        }
    }

    void movePointer() {
        if (chance(0.5)) {
            pointerX_ = pointerCoordinate(screen().width());
            pointerY_ = pointerCoordinate(screen().height());
        } else if (pointerX_ > -100000 && pointerX_ < 100000 && pointerY_ > -100000 &&
                   pointerY_ < 100000) {
            pointerX_ += uniform(-3, 3);
            pointerY_ += uniform(-3, 3);
        }
    }

    // A press lands on the control, so its position lies inside it; a drag may leave it.
    int insideOf(int extent) { return uniform(0, std::max(extent, 1) - 1); }
    int anywhereAround(int extent) {
        switch (uniform(0, 5)) {
            case 0:
                return uniform(-3 * std::max(extent, 1) - 10, -1);
            case 1:
                return uniform(extent, 3 * std::max(extent, 1) + 10);
            case 2:
                return chance(0.5) ? -1000000 : 1000000;
            default:
                return insideOf(extent);
        }
    }

    MouseInput buttons(bool left, bool right, bool middle) {
        MouseInput m;
        m.left = left;
        m.right = right;
        m.middle = middle;
        m.shift = chance(0.15);
        m.ctrl = chance(0.15);
        m.alt = chance(0.1);
        return m;
    }
    // One press: mostly a single button, now and then left and right together.
    MouseInput press() {
        const int b = uniform(0, 9);
        return buttons(b <= 3 || b == 9, (b >= 4 && b <= 6) || b == 9, b == 7 || b == 8);
    }

    const soak::SyntheticScreen& screen() const { return onSmallScreen_ ? small_ : large_; }

    // --- bookkeeping -----------------------------------------------------------------------

    // Runs one user action (or timer event) and the layout the ui does after it. The name
    // counts the action; the detail (a key, a size) goes only into the history.
    template <typename F>
    void act(const char* name, F&& f, const std::string& detail = {}) {
        const std::string line = detail.empty() ? std::string(name) : name + (" " + detail);
        history_.push_back(line);
        if (history_.size() > 24) {
            history_.pop_front();
        }
        ++counts_[name];
        if (trace_) {
            std::fprintf(stderr, "soak: %s\n", line.c_str());
        }
        f();
        followGeometry();
    }

    void fail(const std::string& what) {
        if (problem_.empty()) {
            problem_ = what;
        }
    }

    // The ui lays a window out again whenever its size changed, whoever changed it.
    void followGeometry() {
        const auto& f = L.ui.form1;
        if (f.width != laidOutMain_.first || f.height != laidOutMain_.second) {
            laidOutMain_ = {f.width, f.height};
            FormResize(L);
        }
        const auto& g = L.ui.form3;
        if (g.visible && (g.width != laidOutOverlay_.first || g.height != laidOutOverlay_.second)) {
            Form3Resize(L);
            laidOutOverlay_ = {g.width, g.height};
        }
    }

    // --- the tick's parts --------------------------------------------------------------------

    void runPass() {
        noteReachedBeforePass();
        const bool ok = getFromScreen(L, screen().image(), pointerX_, pointerY_);
        if (!ok) {
            fail("getFromScreen refused a valid picture");
            return;
        }
        if (logRowRequested_) {
            logRowRequested_ = false;
            ++logRows_;
        }
        const std::string broken = brokenAfterPass();
        if (!broken.empty()) {
            fail("after a pass: " + broken);
        }
    }

    void pollKeyboard() {
        KeyState q = chance(0.5) ? 0 : 1;
        if (qDownTicks_ > 0) {
            --qDownTicks_;
            q = chance(0.5) ? -128 : -127;
        } else if (chance(spreeTicks_ > 0 ? 0.5 : 0.03)) {
            qDownTicks_ = uniform(0, 3);
            q = -128;
        } else if (chance(0.005)) {
            q = static_cast<KeyState>(uniform(2, 200));  // neither down nor up
        }
        const KeyState w = chance(0.002) ? static_cast<KeyState>(-128) : static_cast<KeyState>(0);
        if (q < 0 && lineMode(L.ui) == false && L.st.points.NUMPOINTS == kMaxPoints &&
            L.st.points.BOOLNEXT) {
            reached_.pickBeyondMax = true;
        }
        act("key poll", [&] { pollKeys(L, q, w); });
    }

    void runFadeTimer() {
        if (!L.ui.Timer3Enabled) {
            fadeCountdown_ = -1;
            return;
        }
        if (fadeCountdown_ < 0) {
            fadeCountdown_ = kFadeTicks;
        } else if (--fadeCountdown_ == 0) {
            fadeCountdown_ = -1;
            act("fade timer", [this] { Timer3Timer(L); });
        }
    }

    void userEvents() {
        if (chance(0.7)) {
            movePointer();
        }
        if (spreeTicks_ > 0) {
            --spreeTicks_;
            typedPick();
        }
        const int r = uniform(0, 19);
        const int events = r < 8 ? 0 : r < 16 ? 1 : r < 19 ? 2 : 3;
        for (int i = 0; i < events; ++i) {
            int roll = uniform(0, totalWeight_ - 1);
            for (const Action& a : actions_) {
                if (roll < a.weight) {
                    (this->*a.run)();
                    break;
                }
                roll -= a.weight;
            }
        }
    }

    // --- actions -----------------------------------------------------------------------------

    void buildActionTable() {
        actions_ = {
            {"typed pick", 6, &SoakRun::typedPick},
            {"other key", 2, &SoakRun::otherKey},
            {"key up", 3, &SoakRun::keyUp},
            {"line mode", 1, &SoakRun::lineModeSwitch},
            {"multi-patch mode", 1, &SoakRun::multiPatchSwitch},
            {"lower panel", 1, &SoakRun::lowerPanel},
            {"readout click", 2, &SoakRun::readoutClick},
            {"overlay resize", 2, &SoakRun::overlayResize},
            {"overlay close", 1, &SoakRun::overlayClose},
            {"scope double click", 1, &SoakRun::scopeDoubleClick},
            {"scope click", 2, &SoakRun::scopeClick},
            {"scope drag", 3, &SoakRun::scopeDrag},
            {"rotation step", 1, &SoakRun::rotationStep},
            {"magnifier zoom", 2, &SoakRun::magnifierZoom},
            {"magnifier view", 1, &SoakRun::magnifierView},
            {"sample view click", 3, &SoakRun::sampleViewClick},
            {"sample view fade", 1, &SoakRun::sampleViewFade},
            {"plot click", 3, &SoakRun::plotClick},
            {"plot drag", 3, &SoakRun::plotDrag},
            {"noise view click", 1, &SoakRun::noiseViewClick},
            {"check box", 4, &SoakRun::checkBox},
            {"noise label", 2, &SoakRun::noiseLabel},
            {"freeze click", 1, &SoakRun::freezeClick},
            {"track bar", 2, &SoakRun::trackBar},
            {"resize", 3, &SoakRun::resizeMain},
            {"fold", 1, &SoakRun::foldOrUnfold},
            {"move", 1, &SoakRun::moveWindows},
            {"+", 2, &SoakRun::averageAdd},
            {"X", 2, &SoakRun::averageDelete},
            {"Add", 2, &SoakRun::logAdd},
            {"Save", 1, &SoakRun::logSave},
            {"W", 1, &SoakRun::clearOrDots},
            {"failed capture", 1, &SoakRun::failedCapture},
            {"screen change", 1, &SoakRun::screenChange},
            {"scripted line", 2, &SoakRun::scriptedLine},
            {"pick spree", 1, &SoakRun::pickSpree},
        };
        totalWeight_ = 0;
        for (const Action& a : actions_) {
            totalWeight_ += a.weight;
        }
    }

    void typedPick() {
        const std::string key = chance(0.5) ? "q" : "a";
        if (!lineMode(L.ui) && L.st.points.NUMPOINTS == kMaxPoints && L.st.points.BOOLNEXT) {
            reached_.pickBeyondMax = true;
        }
        if (chance(0.8)) {
            act("typed pick", [&] { FormKeyPress(L, key); }, key);
        } else {
            act("typed pick in overlay", [&] { Form3KeyPress(L, key); }, key);
        }
        reached_.maxPoints = reached_.maxPoints || L.st.points.NUMPOINTS == kMaxPoints;
        // Usually released before the next press; otherwise the latch holds the next pick back.
        if (chance(0.85)) {
            act("key up", [this] { FormKeyUp(L); });
        }
    }

    void otherKey() {
        static const std::vector<std::string> kKeys{"x", "Q", "A", "qq", "", " ", "y", "w"};
        const std::string key = kKeys[static_cast<std::size_t>(uniform(0, 7))];
        if (chance(0.7)) {
            act("other key", [&] { FormKeyPress(L, key); }, "'" + key + "'");
        } else {
            act("other key in overlay", [&] { Form3KeyPress(L, key); }, "'" + key + "'");
        }
    }

    void keyUp() {
        act("key up", [this] { FormKeyUp(L); });
    }

    void lineModeSwitch() {
        act("line mode", [this] { Image2DblClick(L); });
    }

    void multiPatchSwitch() {
        act("multi-patch mode", [this] { Image3DblClick(L); });
    }

    void lowerPanel() {
        act("lower panel", [this] { Label4DblClick(L); });
    }

    // Right button cycles the colour model, the middle one opens the overlay.
    void readoutClick() {
        const MouseInput m = press();
        act("readout click", [&] { Label2MouseDown(L, m); });
    }

    void overlayResize() {
        if (!L.ui.form3.visible) {
            return;
        }
        int h = 0;
        switch (uniform(0, 5)) {
            case 0:
                h = 0;
                break;
            case 1:
                h = 1;
                break;
            case 2:
                h = uniform(2, 30);
                break;
            default:
                h = uniform(31, kMaxOverlayHeight);
        }
        act("overlay resize", [&] { L.ui.form3.height = h; }, std::to_string(h));
        reached_.overlayHeight0 = reached_.overlayHeight0 || h == 0;
        reached_.overlayHeight1 = reached_.overlayHeight1 || h == 1;
    }

    void overlayClose() {
        if (L.ui.form3.visible) {
            act("overlay close", [this] { Form3Close(L); });
        }
    }

    bool scopeShown() const { return L.ui.form3.visible && L.ui.Image8.visible; }

    void scopeDoubleClick() {
        if (scopeShown()) {
            act("scope double click", [this] { Image8DblClick(L); });
        }
    }

    void scopeClick() {
        if (!scopeShown() || L.ui.Image8.width <= 0 || L.ui.Image8.height <= 0) {
            return;
        }
        MouseInput m = press();
        m.x = insideOf(L.ui.Image8.width);
        m.y = insideOf(L.ui.Image8.height);
        act("scope click", [&] { Image8MouseDown(L, m); });
    }

    // Left-button drags with Shift (rotation), Ctrl (opacity) and Alt (background grey), also
    // far above and below the overlay.
    void scopeDrag() {
        if (!scopeShown()) {
            return;
        }
        MouseInput m = buttons(true, chance(0.1), false);
        m.x = anywhereAround(L.ui.Image8.width);
        m.y = anywhereAround(L.ui.form3.height);
        act("scope drag", [&] { Image8MouseMove(L, m); });
    }

    // The up-down control steps from the value it shows, which is its position limited to its
    // range.
    void rotationStep() {
        if (!scopeShown()) {
            return;
        }
        const int shown = std::clamp(L.ui.UpDown1.position, kRotationMin, kRotationMax);
        const int next = chance(0.8) ? shown + (chance(0.5) ? 1 : -1) : uniform(-10, 370);
        act("rotation step", [&] { UpDown1ChangingEx(L, next); }, std::to_string(next));
    }

    void magnifierZoom() {
        act("magnifier zoom", [this] { Image12DblClick(L); });
    }

    void magnifierView() {
        const MouseInput m = press();
        act("magnifier view", [&] { Image12MouseDown(L, m); });
    }

    void sampleViewClick() {
        MouseInput m = press();
        const int visibleWidth = std::min(L.ui.Image2.width, L.ui.form1.width - L.ui.Image2.left);
        m.x = insideOf(visibleWidth);
        m.y = insideOf(L.ui.Image2.height);
        act("sample view click", [&] { Image2MouseDown(L, m); });
    }

    void sampleViewFade() {
        MouseInput m = buttons(true, false, false);
        m.ctrl = true;
        m.x = anywhereAround(L.ui.Image2.width);
        m.y = anywhereAround(L.ui.form1.height);
        act("sample view fade", [&] { Image2MouseMove(L, m); });
    }

    // Cursor clicks anywhere on the plot, also right of the plotted columns and in the colour
    // area of a plot too short to show one.
    void plotClick() {
        if (!lineMode(L.ui)) {
            return;
        }
        MouseInput m = press();
        m.x = insideOf(L.ui.Image3.width);
        m.y = chance(0.5) ? uniform(263, 263 + 400) : insideOf(L.ui.Image3.height);
        if (m.y >= L.ui.Image3.height) {
            m.y = insideOf(L.ui.Image3.height);
        }
        reached_.cursorBeyondPlot = reached_.cursorBeyondPlot || m.x >= L.st.line.IW;
        act("plot click", [&] { Image3MouseDown(L, m); });
    }

    void plotDrag() {
        if (!lineMode(L.ui)) {
            return;
        }
        const int b = uniform(0, 3);
        MouseInput m = buttons(b != 1, b != 0, false);
        m.x = anywhereAround(L.ui.Image3.width);
        m.y = anywhereAround(L.ui.Image3.height);
        reached_.cursorBeyondPlot = reached_.cursorBeyondPlot || m.x >= L.st.line.IW;
        act("plot drag", [&] { Image3MouseMove(L, m); });
    }

    void noiseViewClick() {
        if (L.ui.Panel3.visible) {
            act("noise view click", [this] { Image4Click(L); });
        }
    }

    void checkBox() {
        auto& ui = L.ui;
        Control* const boxes[] = {&ui.cbY,        &ui.cbHUE,      &ui.cbLumRes,  &ui.cbRGB,
                                  &ui.cbLumNoise, &ui.cbRNoise,   &ui.cbGNoise,  &ui.cbBNoise,
                                  &ui.cbCbNoise,  &ui.cbCrNoise,  &ui.cbSATNoise, &ui.cbHUENoise};
        const int i = uniform(0, static_cast<int>(std::size(boxes)) - 1);
        const bool checked = chance(0.5);
        act("check box", [&] { setCheckBox(L, *boxes[i], checked); },
            std::to_string(i) + (checked ? " on" : " off"));
    }

    void noiseLabel() {
        const int index = uniform(-1, 8);
        act("noise label", [&] { noiseLabelClick(L, index); }, std::to_string(index));
    }

    void freezeClick() {
        const MouseInput m = press();
        act("freeze click", [&] { cbLumResMouseDown(L, m); });
    }

    void trackBar() {
        Control& bar = chance(0.5) ? L.ui.TrackBar1 : L.ui.TrackBar2;
        const int position = uniform(bar.minPosition, bar.maxPosition);
        act(
            "track bar",
            [&] {
                bar.position = position;
                if (&bar == &L.ui.TrackBar1) {
                    TrackBar1Change(L);
                } else {
                    TrackBar2Change(L);
                }
            },
            std::to_string(position));
    }

    void resizeMain() {
        const int w = chance(0.25) ? uniform(0, 10) : chance(0.1) ? uniform(1921, 5000)
                                                                  : uniform(200, 1920);
        const int h = chance(0.2) ? uniform(0, 30) : chance(0.1) ? uniform(31, 120)
                                                                 : uniform(121, kMaxMainHeight);
        act(
            "resize",
            [&] {
                setFormWidth(L.ui.form1, w);
                setFormHeight(L.ui.form1, h);
            },
            std::to_string(w) + "x" + std::to_string(h));
    }

    // A first close request folds the window to a bar; the bar unfolds it (or narrows it).
    void foldOrUnfold() {
        if (L.ui.Panel_Minimize.visible) {
            if (chance(0.3)) {
                act("narrow bar", [this] { Panel_MinimizeRightDown(L); });
            }
            act("unfold", [this] { Panel_MinimizeClick(L); });
        } else if (L.ui.form1.height > kFoldedHeight) {
            act("close request", [this] {
                if (FormCloseQuery(L)) {
                    fail("a close request on an unfolded window closed it");
                }
            });
        }
    }

    void moveWindows() {
        const ScreenGeometry geometry{screen().width(), screen().height(), screen().height() - 40};
        const int left = uniform(-500, 3000);
        const int top = uniform(-500, 2000);
        act("move main", [&] {
            L.ui.form1.left = left;
            L.ui.form1.top = top;
            Form1WMMove(L, geometry);
        });
        if (L.ui.form3.visible) {
            act("move overlay", [&] {
                L.ui.form3.left = left + uniform(-40, 40);
                L.ui.form3.top = top + uniform(-40, 400);
                Form3WMMove(L, geometry);
            });
        }
    }

    // "+": the ui runs one pass at once, takes its snapshots and finishes the addition.
    void averageAdd() {
        const auto& button = L.ui.btAverageAdd;
        if (!button.visible || !button.enabled) {
            return;
        }
        const bool adds = !lineMode(L.ui);
        const int before = L.st.avg.NUMAVERAGE;
        act("+", [this] { btAverageAddClick(L); });
        runPass();
        if (L.st.avg.BOOLAVERAGEADD) {
            fail("the pass after + left the addition pending");
        }
        if (L.st.avg.NUMAVERAGE != before + (adds ? 1 : 0)) {
            fail("+ did not count one addition in multi-patch mode (and none in line mode)");
        }
        act("+ finished", [this] { finishAverageAdd(L); });
    }

    // Left: hold "X" for a few ticks (snapshots shown, timer stopped). Right: clear the set.
    void averageDelete() {
        const auto& button = L.ui.btAverageDelete;
        if (!button.visible || !button.enabled) {
            return;
        }
        MouseInput m = press();
        act("X pressed", [&] { btAverageDeleteMouseDown(L, m); });
        if (m.right && L.st.avg.NUMAVERAGE != 0) {
            fail("a right click on X left the averaging set filled");
        }
        if (m.left) {
            deleteHeldTicks_ = uniform(1, 5);
        } else {
            act("X released", [this] { btAverageDeleteMouseUp(L); });
        }
    }

    void logAdd() {
        const auto& button = L.ui.btAppend;
        if (!button.visible || !button.enabled) {
            return;
        }
        if (L.st.log.BOOLSTARTFILE) {
            logStarted_ = true;
            logRows_ = 0;
            logHeaderBlocks_ = 0;
        }
        if (L.st.log.BOOLWRITEHEAD) {
            ++logHeaderBlocks_;
        }
        logRowRequested_ = true;
        act("Add", [this] { btAppendClick(L); });
    }

    void logSave() {
        const auto& button = L.ui.btSave;
        if (!button.visible || !button.enabled) {
            return;
        }
        logRowRequested_ = false;
        act("Save", [this] { btSaveClick(L); });
    }

    void clearOrDots() {
        act("W", [this] { Label1DblClick(L); });
    }

    void failedCapture() {
        act("failed capture", [this] {
            if (getFromScreen(L, ScreenImage{}, pointerX_, pointerY_)) {
                fail("a pass ran without a picture");
            }
        });
    }

    void screenChange() {
        if (chance(0.5)) {
            act("screen change", [this] { onSmallScreen_ = !onSmallScreen_; });
        }
    }

    // Places a pick at (x, y): the pointer moves there, a pass reads it, "q" stores it.
    void pickAt(int x, int y) {
        pointerX_ = x;
        pointerY_ = y;
        runPass();
        act("key q", [this] { FormKeyPress(L, "q"); });
        act("key up", [this] { FormKeyUp(L); });
    }

    // A fresh line in line mode whose length is 0, 1, the screen's diagonal, or from the
    // off-screen point to anywhere.
    void scriptedLine() {
        if (!lineMode(L.ui)) {
            return;
        }
        const int w = screen().width();
        const int h = screen().height();
        if (L.st.points.NUMPOINTS == 1) {
            pickAt(pointerX_, pointerY_);  // complete the open line so the next pick starts anew
        }
        int x1 = uniform(1, w - 1);
        int y1 = uniform(1, h - 1);
        int x2 = x1;
        int y2 = y1;
        switch (uniform(0, 3)) {
            case 0:
                break;
            case 1:
                if (x1 + 1 < w) {
                    x2 = x1 + 1;
                } else {
                    y2 = y1 + 1 < h ? y1 + 1 : y1 - 1;
                }
                break;
            case 2:
                x1 = 1;
                y1 = 1;
                x2 = w - 1;
                y2 = h - 1;
                break;
            default:
                x1 = -5;
                y1 = uniform(-5, h + 5);
                x2 = uniform(1, w - 1);
                y2 = uniform(1, h - 1);
        }
        pickAt(x1, y1);
        pickAt(x2, y2);
    }

    void pickSpree() {
        act("pick spree", [this] { spreeTicks_ = uniform(55, 80); });
    }

    // --- the opening tour ----------------------------------------------------------------------

    // Right after the splash, every largest size and every edge case once, so the memory
    // baseline already holds each bitmap at its largest and no seed misses an edge case.
    void openingTour() {
        act("tour: line mode", [this] { Image2DblClick(L); });
        act("tour: largest main window", [this] {
            setFormWidth(L.ui.form1, kMainMaxWidth);
            setFormHeight(L.ui.form1, kMaxMainHeight);
        });
        act("tour: every layer", [this] {
            setCheckBox(L, L.ui.cbY, true);
            setCheckBox(L, L.ui.cbHUE, true);
            setCheckBox(L, L.ui.cbLumRes, true);
            for (int i = 0; i < 8; ++i) {
                noiseLabelClick(L, i);
            }
        });
        act("tour: noise panel", [this] { Label4DblClick(L); });
        const int w = kScreenWidth;
        const int h = kScreenHeight;
        pickAt(w / 2, h - 2);  // along the stripe pattern
        pickAt(w - 2, h - 2);
        runPass();
        pickAt(100, 100);  // length 0
        pickAt(100, 100);
        runPass();
        pickAt(0, 5);  // column 0 is off the screen for the pointer
        pickAt(w - 1, h - 1);
        runPass();
        pickAt(w / 3, h / 3);  // length 1
        pickAt(w / 3 + 1, h / 3);
        runPass();
        for (int i = 0; i < 3; ++i) {
            act("tour: colour model", [this] { Label2MouseDown(L, buttons(false, true, false)); });
            runPass();
        }
        act("tour: small screen", [this] { onSmallScreen_ = true; });
        runPass();
        act("tour: large screen", [this] { onSmallScreen_ = false; });

        act("tour: multi-patch mode", [this] { Image3DblClick(L); });
        for (int i = 0; i < kMaxPoints + 4; ++i) {
            if (L.st.points.NUMPOINTS == kMaxPoints) {
                reached_.pickBeyondMax = true;
            }
            pickAt(1 + (i * 97) % (w - 1), 1 + (i * 53) % (h - 1));
            reached_.maxPoints = reached_.maxPoints || L.st.points.NUMPOINTS == kMaxPoints;
        }
        for (int i = 0; i < 3; ++i) {
            act("tour: sample view", [this] { Image2MouseDown(L, buttons(false, true, false)); });
            logAdd();
            averageAdd();
        }
        act("tour: mean swatch", [this] { Image12MouseDown(L, buttons(false, true, false)); });
        act("tour: select last", [this] {
            MouseInput m = buttons(true, false, false);
            m.x = std::min(L.ui.Image2.width, L.ui.form1.width - L.ui.Image2.left) - 1;
            Image2MouseDown(L, m);
        });
        for (int i = 0; i < 4; ++i) {
            act("tour: magnifier zoom", [this] { Image12DblClick(L); });
            runPass();
        }
        act("tour: open overlay", [this] { Label2MouseDown(L, buttons(false, false, true)); });
        for (const int oh : {kMaxOverlayHeight, 1, 0, 300}) {
            act("tour: overlay height", [&] { L.ui.form3.height = oh; }, std::to_string(oh));
            reached_.overlayHeight0 = reached_.overlayHeight0 || oh == 0;
            reached_.overlayHeight1 = reached_.overlayHeight1 || oh == 1;
            runPass();
        }
        act("tour: fold", [this] { FormCloseQuery(L); });
        runPass();
        act("tour: unfold", [this] { Panel_MinimizeClick(L); });
        logSave();
    }

    // --- checks --------------------------------------------------------------------------------

    void noteReachedBeforePass() {
        const int w = screen().width();
        const int h = screen().height();
        const bool inside = pointerX_ > 0 && pointerX_ < w && pointerY_ > 0 && pointerY_ < h;
        reached_.pointerOffScreen = reached_.pointerOffScreen || !inside;
        reached_.pointerOnFirstRowOrColumn =
            reached_.pointerOnFirstRowOrColumn ||
            ((pointerX_ == 0 && pointerY_ >= 0 && pointerY_ < h) ||
             (pointerY_ == 0 && pointerX_ >= 0 && pointerX_ < w));
        reached_.pointerOnLastRowOrColumn =
            reached_.pointerOnLastRowOrColumn || (inside && (pointerX_ == w - 1 || pointerY_ == h - 1));
        reached_.passWithoutSampleView = reached_.passWithoutSampleView || L.ui.Image2.height == 0;
        reached_.passOnSmallScreen = reached_.passOnSmallScreen || onSmallScreen_;
        zoomsSeen_ |= L.st.views.ZOOM12 == 1 ? 1 : L.st.views.ZOOM12 == 2 ? 2 : L.st.views.ZOOM12 == 4 ? 4 : 8;
        reached_.everyZoom = zoomsSeen_ == 15;
    }

    std::string brokenAfterPass() {
        const auto& s = L.st;
        const auto& ui = L.ui;
        const auto& p = s.points;
        const int w = screen().width();
        const int h = screen().height();
        const bool inside = pointerX_ > 0 && pointerX_ < w && pointerY_ > 0 && pointerY_ < h;
        SOAK_REQUIRE(p.ARRPX[0] == (inside ? pointerX_ : -100));
        SOAK_REQUIRE(p.ARRPY[0] == (inside ? pointerY_ : -100));
        SOAK_REQUIRE(s.capture.SCREENBITMAPWIDTH == w && s.capture.SCREENBITMAPHEIGHT == h);
        SOAK_REQUIRE(!s.capture.SCREENIMAGE.valid());  // released with the pass
        SOAK_REQUIRE(sameSize(s.bmp.BMP2, ui.Image2));
        SOAK_REQUIRE(sameSize(ui.Image2.canvas, ui.Image2));
        SOAK_REQUIRE(s.bmp.BMP8.width() == s.form.IMAGE8W && s.bmp.BMP8.height() == s.form.IMAGE8H);
        SOAK_REQUIRE(ui.Image8.width == s.form.IMAGE8W && ui.Image8.height == s.form.IMAGE8H);
        if (!lineMode(ui)) {
            SOAK_REQUIRE(sameSize(ui.Image8.canvas, ui.Image8));
        }
        if (s.views.IMG12VIEW == 1) {
            SOAK_REQUIRE(sameSize(s.bmp.BMP12, ui.Image12));
            SOAK_REQUIRE(sameSize(ui.Image12.canvas, ui.Image12));
        }
        SOAK_REQUIRE(!s.log.BOOLSAVE);
        SOAK_REQUIRE(!s.avg.BOOLAVERAGEADD);
        for (int i = 0; i <= p.NUMPOINTS; ++i) {
            const auto& st = s.stats;
            SOAK_REQUIRE(finiteIn(st.ARRRAV[i], 0, 255) && finiteIn(st.ARRGAV[i], 0, 255) &&
                         finiteIn(st.ARRBAV[i], 0, 255));
            SOAK_REQUIRE(finiteIn(st.ARRRSTDV[i], 0, 256) && finiteIn(st.ARRGSTDV[i], 0, 256) &&
                         finiteIn(st.ARRBSTDV[i], 0, 256));
            SOAK_REQUIRE(std::isfinite(st.ARRCH1AV[i]) && std::isfinite(st.ARRCH2AV[i]) &&
                         std::isfinite(st.ARRCH3AV[i]) && std::isfinite(st.ARRCH4AV[i]) &&
                         std::isfinite(st.ARRCH5AV[i]));
        }
        const bool plotted = lineMode(ui) && p.NUMPOINTS > 0 && p.NUMSELECT1 != p.NUMSELECT2;
        if (plotted) {
            const std::string broken = brokenPlot();
            if (!broken.empty()) {
                return broken;
            }
        }
        return {};
    }

    std::string brokenPlot() {
        const auto& s = L.st;
        const auto& ui = L.ui;
        const auto& P = L.PLOTLINE;
        const auto& line = s.line;
        SOAK_REQUIRE(s.bmp.BMP3.width() == ui.form1.width && s.bmp.BMP3.height() == ui.Image3.height);
        SOAK_REQUIRE(sameSize(ui.Image3.canvas, ui.Image3));
        SOAK_REQUIRE(sameSize(s.bmp.BMP4, ui.Image4));
        SOAK_REQUIRE(sameSize(ui.Image4.canvas, ui.Image4));
        SOAK_REQUIRE(sameSize(ui.Image8.canvas, ui.Image8));
        SOAK_REQUIRE(line.IW == ui.form1.width - (ui.Image6.visible ? ui.Image6.width : 0));
        const double dx = static_cast<double>(P.X2) - P.X1;
        const double dy = static_cast<double>(P.Y2) - P.Y1;
        SOAK_REQUIRE(std::isfinite(P.C) && std::fabs(P.C - std::hypot(dx, dy)) < 1e-6);
        const int w = screen().width();
        const int h = screen().height();
        reached_.lineLength0 = reached_.lineLength0 || P.C == 0;
        reached_.lineLength1 = reached_.lineLength1 || P.C == 1;
        reached_.lineLongerThanScreen = reached_.lineLongerThanScreen || P.C > std::max(w, h);
        for (std::size_t i = 0; i < line.ARRRED.size(); ++i) {
            SOAK_REQUIRE(line.ARRRED[i] >= 0 && line.ARRRED[i] <= 255 && line.ARRGREEN[i] >= 0 &&
                         line.ARRGREEN[i] <= 255 && line.ARRBLUE[i] >= 0 &&
                         line.ARRBLUE[i] <= 255);
        }
        const auto& n = s.noise;
        SOAK_REQUIRE(std::isfinite(n.STDVNOISER) && std::isfinite(n.STDVNOISEG) &&
                     std::isfinite(n.STDVNOISEB) && std::isfinite(n.STDVNOISELUM) &&
                     std::isfinite(n.STDVNOISESAT) && std::isfinite(n.STDVNOISECB) &&
                     std::isfinite(n.STDVNOISECR) && std::isfinite(n.NOISECOLORDIST));
        return {};
    }

    std::string brokenInvariant() const {
        const auto& s = L.st;
        const auto& ui = L.ui;
        const auto& p = s.points;
        const auto& v = s.views;
        SOAK_REQUIRE(p.NUMPOINTS >= 0 && p.NUMPOINTS <= kMaxPoints);
        SOAK_REQUIRE(p.NUMSELECT >= 0 && p.NUMSELECT <= p.NUMPOINTS);
        SOAK_REQUIRE(!lineMode(ui) || p.NUMPOINTS <= 2);
        SOAK_REQUIRE(p.NUMSELECT1 == 1 && (p.NUMSELECT2 == 0 || p.NUMSELECT2 == 2));
        // Every placed point is where a pass saw the pointer: strictly inside a screen, or the
        // off-screen mark.
        for (int i = 1; i <= p.NUMPOINTS; ++i) {
            const bool offMark = p.ARRPX[i] == -100 && p.ARRPY[i] == -100;
            const bool onScreen = p.ARRPX[i] > 0 && p.ARRPX[i] < kScreenWidth && p.ARRPY[i] > 0 &&
                                  p.ARRPY[i] < kScreenHeight;
            SOAK_REQUIRE(offMark || onScreen);
        }
        SOAK_REQUIRE(v.ZOOM12 == 1 || v.ZOOM12 == 2 || v.ZOOM12 == 4 || v.ZOOM12 == 10);
        SOAK_REQUIRE(!lineMode(ui) || v.ZOOM12 == 10);
        SOAK_REQUIRE(isMainView(v.IMG2VIEW));
        SOAK_REQUIRE(v.IMG12VIEW == 1 || v.IMG12VIEW == 2);
        SOAK_REQUIRE(v.INDCOLORSPACE >= 0 && v.INDCOLORSPACE <= 2);
        SOAK_REQUIRE(v.INDVIS1 == 0 || (v.INDVIS1 == 1 && lineMode(ui)));
        SOAK_REQUIRE(ui.Panel1.visible == (v.INDVIS1 == 0) && ui.Panel3.visible == (v.INDVIS1 == 1));
        SOAK_REQUIRE(v.RESIZEF >= 1 && v.RESIZEF <= 4);
        SOAK_REQUIRE(s.noise.AVNUM == 10 * ui.TrackBar1.position && s.noise.AVNUM >= 10 &&
                     s.noise.AVNUM <= 100);
        SOAK_REQUIRE(s.noise.MAXNOISE == 2 * ui.TrackBar2.position && s.noise.MAXNOISE >= 2 &&
                     s.noise.MAXNOISE <= 50);
        SOAK_REQUIRE(v.FORM1ALPHABLENDVALUE == 0 ||
                     (v.FORM1ALPHABLENDVALUE > 50 && v.FORM1ALPHABLENDVALUE <= 255));
        SOAK_REQUIRE(ui.form1.alphaBlendValue > 50 && ui.form1.alphaBlendValue <= 255);
        SOAK_REQUIRE(v.FORM3ALPHABLENDVALUE > 50 && v.FORM3ALPHABLENDVALUE <= 255);
        SOAK_REQUIRE(ui.form3.alphaBlendValue >= 0 && ui.form3.alphaBlendValue <= 255);
        SOAK_REQUIRE(v.BACKCOLORVSCOPE >= 0 && v.BACKCOLORVSCOPE <= 255);
        SOAK_REQUIRE(s.avg.NUMAVERAGE >= 0);
        // Layout follows the window's size.
        const auto& f = ui.form1;
        SOAK_REQUIRE(f.width >= f.minWidth && f.width <= f.maxWidth && f.height >= 0);
        SOAK_REQUIRE(ui.Panel1.top == f.height - kPanelHeight &&
                     ui.Panel2.top == f.height - kPanelHeight &&
                     ui.Panel3.top == f.height - kPanelHeight);
        SOAK_REQUIRE(ui.Image2.height == std::max(0, f.height - kPanelHeight) &&
                     ui.Image3.height == ui.Image2.height);
        SOAK_REQUIRE(sameSize(ui.Image2.canvas, ui.Image2) && sameSize(ui.Image3.canvas, ui.Image3));
        SOAK_REQUIRE(ui.Image5a.height >= 0 && ui.Image6.height >= 0 && ui.Image7.height >= 0);
        // The scope's background always matches the scope's size.
        SOAK_REQUIRE(s.bmp.BMP9.width() == s.form.IMAGE8W && s.bmp.BMP9.height() == s.form.IMAGE8H);
        if (ui.scopeInOverlay) {
            SOAK_REQUIRE(s.form.IMAGE8H == ui.form3.height &&
                         s.form.IMAGE8W == ui.form3.height + 26 &&
                         s.form.VSCOPEMIDPOS == ui.form3.height / 2);
        }
        // The log keeps nothing back while its directory is writable.
        SOAK_REQUIRE(L.log.pendingBytes() == 0 && L.log.lastError().empty());
        return {};
    }

    std::mt19937_64 rng_;
    bool trace_;
    soak::SyntheticScreen large_;
    soak::SyntheticScreen small_;
    std::unique_ptr<Loupe> loupe_;
    Loupe& L;

    std::vector<Action> actions_;
    int totalWeight_ = 0;
    std::deque<std::string> history_;
    std::map<std::string, int> counts_;  // keyed by the fixed action names only
    Reached reached_;
    unsigned zoomsSeen_ = 0;
    std::string problem_;

    bool onSmallScreen_ = false;
    int pointerX_ = kScreenWidth / 2;
    int pointerY_ = kScreenHeight / 2;
    std::pair<int, int> laidOutMain_{0, 0};
    std::pair<int, int> laidOutOverlay_{-1, -1};
    int qDownTicks_ = 0;
    int spreeTicks_ = 0;
    int deleteHeldTicks_ = 0;
    int fadeCountdown_ = -1;

    bool logStarted_ = false;
    bool logRowRequested_ = false;
    int logRows_ = 0;
    int logHeaderBlocks_ = 0;
};

#undef SOAK_REQUIRE

// A private directory for the measurement log, removed at the end.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(std::uint64_t seed) {
        path = std::filesystem::temp_directory_path() /
               ("hueloupe-soak-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

int countLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SoakRandomUse, TwentyThousandTicksKeepTheStateValidAndTheMemoryFlat) {
    const std::uint64_t seed = soakSeed();
    std::printf("soak seed %llu (HUELOUPE_SOAK_SEED=%llu replays it)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    SCOPED_TRACE("HUELOUPE_SOAK_SEED=" + std::to_string(seed));

    ScratchDir dir(seed);
    SoakRun run(seed, dir.path, traceRequested());
    long long baseline = 0;
    for (int t = 0; t < kTicks; ++t) {
        const std::string problem = run.tick(t);
        ASSERT_TRUE(problem.empty()) << "tick " << t << ": " << problem << "\nstate: "
                                     << run.stateSummary() << "\nlast actions:"
                                     << run.recentActions();
        if (t + 1 == kMemoryBaselineTick) {
            baseline = run.settledResidentBytes();
        }
    }
    const long long settled = run.settledResidentBytes();
    std::printf("resident memory: %lld KiB after tick %d, %lld KiB after tick %d\n",
                baseline / 1024, kMemoryBaselineTick, settled / 1024, kTicks);
    EXPECT_LE(settled - baseline, kMemorySlackBytes)
        << "resident memory grew from " << baseline << " to " << settled << " bytes";

    // Every row reached the file as it was written, without a "Save".
    ASSERT_TRUE(run.logStarted());
    const std::filesystem::path file = dir.path / kLogFileName;
    EXPECT_EQ(countLines(file), run.expectedLogLines());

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
    for (const char* name :
         {"typed pick", "typed pick in overlay", "other key", "key up", "line mode",
          "multi-patch mode", "lower panel", "readout click", "overlay resize", "overlay close",
          "scope double click", "scope click", "scope drag", "rotation step", "magnifier zoom",
          "magnifier view", "sample view click", "sample view fade", "plot click", "plot drag",
          "noise view click", "check box", "noise label", "freeze click", "track bar", "resize",
          "close request", "narrow bar", "unfold", "move main", "move overlay", "+", "X pressed",
          "X released", "Add", "Save", "W", "failed capture", "screen change", "pick spree",
          "fade timer"}) {
        EXPECT_GT(run.actionCounts().count(name), 0U) << "never ran: " << name;
    }
}

}  // namespace
}  // namespace hueloupe
