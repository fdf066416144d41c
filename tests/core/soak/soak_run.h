// The driver of a long run of random use: one Loupe, two synthetic screens, a pointer and a
// seeded random sequence of user actions fed to the real handlers, with the program's timer
// ticks in between, run by the program's own tick (TickScheduler) on a synthetic screen source.
// This file holds the tick and the bookkeeping; the user actions are defined in soak_actions.h and
// the scripted sequences in soak_scripts.h (soak_actions.h is the header to include).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/model/input.h"
#include "core/sampling/averaging_set.h"
#include "core/sampling/capture_source.h"
#include "core/sampling/loupe.h"
#include "core/sampling/pass_footprint.h"
#include "core/sampling/sampling_pass.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/overlay.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"
#include "core/shell/tick_scheduler.h"
#include "core/soak/soak_checks.h"
#include "support/synthetic_screen.h"

namespace hueloupe::soak {

using test::SyntheticScreen;

// The splash timer fires after 3 s, the overlay's fade timer after 2 s: ticks of 100 ms.
inline constexpr int kSplashTick = 30;
inline constexpr int kFadeTicks = 20;

// The capture succeeds on every fifth tick only; on the others the pass is refused as after a
// failed capture, which the program meets by skipping the pass and polling the keys as usual.
// Every handler still runs on every tick, and actions that need a pass (a pick at a new place,
// "+") run their own. A pass costs 10 to 30 ms in the sanitizer build, so a pass on every tick
// would take that run to about ten minutes; this way it takes under two.
inline constexpr int kCaptureEvery = 5;

// A moderate main display, and a much smaller one it changes to now and then, so that points
// picked on the large one lie far off the small one.
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;
inline constexpr int kSmallScreenWidth = 160;
inline constexpr int kSmallScreenHeight = 90;

// The tallest windows the run makes. The opening tour reaches them, so every bitmap has had its
// largest size before the first memory reading.
inline constexpr int kMaxMainHeight = 1000;
inline constexpr int kMaxOverlayHeight = 1000;

// The one layout both memory readings are taken in.
inline constexpr int kCheckpointWidth = 800;
inline constexpr int kCheckpointHeight = 600;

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

// How the run's passes see the screen. The defaults are the long run of random use; the skipping
// and partial-capture tests run twins that differ only in skipUnchanged and regionsOnly.
struct PassMode {
    // Run a tick's pass only when the pass gate says something it reads changed, as the ui does.
    bool skipUnchanged = false;
    // Give the pass a picture that holds the real pixels only inside its footprint and inverted
    // ones everywhere else, as if only the footprint had been captured.
    bool regionsOnly = false;
    int captureEvery = kCaptureEvery;
    double pointerMoveChance = 0.7;
    // The chance that the user does nothing at all between two ticks.
    double quietChance = 0;
    // Every this many ticks a rectangle of the screen is painted anew (0: never).
    int repaintEvery = 0;
    // After the opening tour: line mode with the noise panel and a long line, every layer of the
    // plot on, and the repainted rectangles placed on the line (the plot sees them all).
    bool lineScene = false;
    // Before every tick the plot forgets the frame its picture shows, so every pass draws
    // the whole plot: the reference for the plot's redrawing of only what changed.
    bool redrawWholePlot = false;
};

class SoakRun {
public:
    SoakRun(std::uint64_t seed, const std::string& logDir, bool trace, PassMode mode = {})
        : mode_(mode),
          rng_(seed),
          trace_(trace),
          large_(SyntheticScreen::patterned(kScreenWidth, kScreenHeight,
                                            static_cast<std::uint32_t>(seed))),
          small_(SyntheticScreen::patterned(kSmallScreenWidth, kSmallScreenHeight,
                                            static_cast<std::uint32_t>(seed >> 32))),
          loupe_(std::make_unique<Loupe>()),
          L(*loupe_),
          source_(*this),
          scheduler_(mode.skipUnchanged ? PassPolicy::SkipUnchanged : PassPolicy::EveryTick) {
        L.log.setDirectory(logDir);
        // The clock of the run's ticks names the kept logs, so twin runs keep the same files.
        L.log.setClock([this] { return tickTime(); });
        Shell(L).startUp(kScreenWidth, kScreenHeight);
        laidOutMain_ = {L.ui.mainWindow.width, L.ui.mainWindow.height};
        buildActionTable();
    }

    // Runs tick t: the user's events since the last tick, then what the program's 100 ms timer
    // does (a pass, then the poll of the Q and W keys). Returns what went wrong, empty when
    // every check held.
    std::string tick(int t) {
        problem_.clear();
        tick_ = t;
        if (t == kSplashTick && L.ui.splashTimerOn) {
            act("splash timer", [this] { Shell(L).endSplash(); });
        }
        if (t == kSplashTick + 1) {
            openingTour();
        }
        if (t == kSplashTick + 2 && mode_.lineScene) {
            lineScene();
        }
        if (deleteHeldTicks_ > 0) {
            // "X" is held: its snapshots are shown and no pass runs until it is released.
            if (--deleteHeldTicks_ == 0) {
                act("X released", [this] { onAverageDeleteRelease(L.averaging, L.ui); });
            }
        } else if (t > 0) {
            // The first tick comes before the user can do anything.
            userEvents();
        }
        if (mode_.repaintEvery > 0 && t % mode_.repaintEvery == 0) {
            repaintScreen(t);
        }
        if (mode_.redrawWholePlot) {
            L.plot.pictureFrames.forget();
        }
        if (L.ui.samplingTimerOn) {
            if (t % mode_.captureEvery == 0) {
                tickPass();
            } else {
                failedCapture();
            }
            pollKeyboard();
        }
        runFadeTimer();
        // The ui shows (and so takes) the log's messages after every tick; with a writable
        // directory there must be none but the notes of a file closed and of one kept.
        std::istringstream messages(L.log.takeMessage());
        for (std::string line; std::getline(messages, line);) {
            if (!isLogNote(line)) {
                fail("the log reported: " + line);
            }
        }
        if (problem_.empty()) {
            problem_ = brokenState(L, kScreenWidth, kScreenHeight);
        }
        return problem_;
    }

    // Puts the windows into the checkpoint layout and runs one pass there, so that memory
    // readings taken at different ticks compare like with like.
    void settleForReading() {
        act("checkpoint layout", [this] {
            setFormWidth(L.ui.mainWindow, kCheckpointWidth);
            setFormHeight(L.ui.mainWindow, kCheckpointHeight);
        });
        runPass();
    }

    // "Save" names the file it closed; a new file names where the earlier one was kept, which
    // must be there.
    static bool isLogNote(const std::string& line) {
        const std::string kept = "Kept the earlier measurement log as ";
        if (line.rfind(kept, 0) == 0) {
            return std::filesystem::exists(line.substr(kept.size()));
        }
        return line.rfind("Closed the measurement log ", 0) == 0;
    }

    // Ten ticks a second from midnight of the first day of 2026.
    LocalTime tickTime() const {
        const int seconds = tick_ / 10;
        return LocalTime{
            2026, 1, 1 + seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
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
        os << (lineMode(L.ui) ? "line mode" : "multi-patch mode") << ", points " << p.count
           << ", selected " << p.selected << ", main " << L.ui.mainWindow.width << "x"
           << L.ui.mainWindow.height << ", overlay " << L.ui.overlayWindow.width << "x"
           << L.ui.overlayWindow.height << (L.ui.overlayWindow.visible ? " shown" : " hidden")
           << ", pointer " << pointerX_ << "," << pointerY_ << " on " << screen().width << "x"
           << screen().height;
        return os.str();
    }

    const std::map<std::string, int>& actionCounts() const { return counts_; }
    const Loupe& loupe() const { return L; }
    Loupe& loupe() { return L; }
    int passesRun() const { return passesRun_; }
    int passesSkipped() const { return passesSkipped_; }
    // Passes of the line plot with the noise panel that ran for a change of the screen.
    int changedLinePasses() const { return changedLinePasses_; }
    const Reached& reached() const { return reached_; }

    // Whether a log file was started, and the lines it must hold: each row that reached a pass,
    // and two lines (an empty one and the header) for each header block.
    bool logStarted() const { return logStarted_; }
    int expectedLogLines() const { return logRows_ + 2 * logHeaderBlocks_; }

private:
    using Handler = void (SoakRun::*)();
    struct Action {
        const char* name;
        int weight;
        Handler run;
    };

    // --- randomness --------------------------------------------------------------------------

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    const SyntheticScreen& screen() const { return onSmallScreen_ ? small_ : large_; }

    // --- bookkeeping -------------------------------------------------------------------------

    // Runs one user action (or timer event) and then the layout the ui does after it. The name
    // counts the action; the detail (a key, a size) goes into the history only.
    template <typename F>
    void act(const char* name, F&& f, const std::string& detail = {}) {
        note(name, detail);
        scheduler_.stateChanged();
        f();
        followGeometry();
    }

    // Counts and remembers an action or a timer event.
    void note(const char* name, const std::string& detail = {}) {
        const std::string line = detail.empty() ? std::string(name) : name + (" " + detail);
        history_.push_back(line);
        if (history_.size() > 24) {
            history_.pop_front();
        }
        ++counts_[name];
        if (trace_) {
            std::fprintf(stderr, "soak: %s\n", line.c_str());
        }
    }

    void fail(const std::string& what) {
        if (problem_.empty()) {
            problem_ = what;
        }
    }

    // The ui lays a window out again whenever its size changed, whoever changed it.
    void followGeometry() {
        const auto& f = L.ui.mainWindow;
        if (f.width != laidOutMain_.first || f.height != laidOutMain_.second) {
            laidOutMain_ = {f.width, f.height};
            onMainWindowResize(L.ui, L.placement, L.strips, L.st.views.colourModel);
        }
        const auto& g = L.ui.overlayWindow;
        if (g.visible && (g.width != laidOutOverlay_.first || g.height != laidOutOverlay_.second)) {
            onOverlayResize(L.ui, L.scope, L.st.views.colourModel);
            laidOutOverlay_ = {g.width, g.height};
        }
    }

    // --- the tick's parts --------------------------------------------------------------------

    // The tick's pass, as the program's timer runs it: skipped, in the skipping mode, when the
    // pass gate finds nothing it reads changed.
    void tickPass() {
        const PassOutcome outcome = scheduler_.tick(L, source_);
        if (outcome == PassOutcome::Ran && source_.changed && drewPlot(L) &&
            L.st.views.lowerPanel == LowerPanel::Noise) {
            ++changedLinePasses_;
        }
        afterPass(outcome);
    }

    // Passes run by actions ("+", a pick at a new place) always run, as in the ui.
    void runPass() { afterPass(scheduler_.passNow(L, source_)); }

    void afterPass(PassOutcome outcome) {
        switch (outcome) {
            case PassOutcome::Skipped:
                ++passesSkipped_;
                return;
            case PassOutcome::Threw:
                fail("a pass threw: " + scheduler_.error());
                return;
            case PassOutcome::CaptureFailed:
                if (!source_.failing) {
                    fail("getFromScreen refused a valid picture");
                }
                return;
            case PassOutcome::Ran:
                break;
        }
        if (source_.failing) {
            fail("a pass ran without a picture");
            return;
        }
        ++passesRun_;
        noteReachedBeforePass();
        if (logRowRequested_) {
            logRowRequested_ = false;
            // Points placed or cleared, or another model, since the last header: the row
            // came under a header block of its own.
            if (!logHeaderModel_ ||
                logHeaderLine(logInputs(L.ui, L.st, L.averaging)) != logHeaderLine_ ||
                L.st.views.colourModel != *logHeaderModel_) {
                noteLogHeaderBlock();
            }
            ++logRows_;
        }
        const PassInput in{screen().width, screen().height, pointerX_, pointerY_};
        const std::string broken = brokenAfterPass(L, in);
        if (!broken.empty()) {
            fail("after a pass: " + broken);
        }
        noteReachedPlot();
    }

    bool screenReplaced() const { return capturedSmallScreen_ != onSmallScreen_; }

    // A tick whose capture fails: the source hands over no valid picture, which the pass
    // refuses; the next tick tries again.
    void failedCapture() {
        note("failed capture");
        source_.failing = true;
        tickPass();
        source_.failing = false;
    }

    // The screen as the X11 source with DAMAGE shows it to the tick: the pointer where the run
    // put it, a change the footprint does not touch forgotten once asked, and (in the partial
    // capture mode) a picture whose pixels are real only inside the region last asked about.
    class Source : public CaptureSource {
    public:
        explicit Source(SoakRun& run) : run_(run) {}

        bool capture() override { return grab(asked_); }
        bool captureRegion(const ScreenRegion& region) override { return grab(region); }
        bool contentChanged(const ScreenRegion& region) override {
            asked_ = region;
            changed = run_.screenReplaced() || intersectsAny(run_.damaged_, region);
            if (!changed) {
                run_.damaged_.clear();
            }
            return changed;
        }
        ScreenImage image() const override {
            if (failing) {
                return ScreenImage{};
            }
            return run_.mode_.regionsOnly ? run_.stagedImage() : run_.screen().image();
        }
        int screenWidth() const override { return run_.screen().width; }
        int screenHeight() const override { return run_.screen().height; }
        bool pointer(int& x, int& y) override {
            x = run_.pointerX_;
            y = run_.pointerY_;
            return true;
        }

        bool failing = false;  // this tick's capture hands over no valid picture
        bool changed = false;  // the last answer: a pixel the pass reads may have changed

    private:
        bool grab(const ScreenRegion& region) {
            run_.damaged_.clear();
            run_.capturedSmallScreen_ = run_.onSmallScreen_;
            if (run_.mode_.regionsOnly && !failing) {
                run_.stageRegions(region);
            }
            return true;
        }

        SoakRun& run_;
        ScreenRegion asked_;
    };

    // The staged picture: the screen inverted, with the footprint's real pixels copied in (the
    // last footprint's inverted again first).
    void stageRegions(const ScreenRegion& footprint) {
        const ScreenImage real = screen().image();
        const auto size = static_cast<std::size_t>(real.width) * real.height;
        if (staged_.size() != size || stagedSmall_ != onSmallScreen_) {
            staged_.resize(size);
            stagedSmall_ = onSmallScreen_;
            copyRect(real, ScreenRect{0, 0, real.width, real.height}, true);
        } else {
            for (const ScreenRect& r : stagedRegion_) {
                copyRect(real, r, true);
            }
        }
        for (const ScreenRect& r : footprint) {
            copyRect(real, r, false);
        }
        stagedRegion_ = footprint;
    }

    ScreenImage stagedImage() const {
        const ScreenImage real = screen().image();
        return ScreenImage{staged_.data(), real.width, real.height, real.width};
    }

    void copyRect(const ScreenImage& real, const ScreenRect& r, bool inverted) {
        for (int y = r.y; y < r.bottom(); ++y) {
            for (int x = r.x; x < r.right(); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * real.width + x;
                const std::uint32_t v = real.pixels[static_cast<std::size_t>(y) * real.stride + x];
                staged_[i] = inverted ? (~v | 0xFF000000u) : v;
            }
        }
    }

    // Paints a rectangle of the current screen anew, as another program would, and notes it as
    // changed the way DAMAGE reports it.
    void repaintScreen(int t) {
        SyntheticScreen& target = onSmallScreen_ ? small_ : large_;
        const int w = target.width;
        const int h = target.height;
        ScreenRect r{(t * 37) % w, (t * 23) % h, 1 + (t * 13) % 97, 1 + (t * 7) % 61};
        if (mode_.lineScene && drewPlot(L)) {
            // Around a point of the line, a different one each time.
            const auto& p = L.st.points;
            const double f = (t * 0.381966) - static_cast<int>(t * 0.381966);
            const auto at = [&](const PointArray& a, int i) {
                return a[static_cast<std::size_t>(i >= 0 && i <= kMaxPointIndex ? i : 0)];
            };
            const double x = at(p.x, p.lineStart) + f * (at(p.x, p.lineEnd) - at(p.x, p.lineStart));
            const double y = at(p.y, p.lineStart) + f * (at(p.y, p.lineEnd) - at(p.y, p.lineStart));
            r.x = static_cast<int>(x) - r.width / 2;
            r.y = static_cast<int>(y) - r.height / 2;
        }
        target.repaint(r, static_cast<std::uint32_t>(t));
        damaged_.push_back(clippedToScreen(r, w, h));
        if (!staged_.empty() && stagedSmall_ == onSmallScreen_) {
            copyRect(target.image(), clippedToScreen(r, w, h), true);
        }
    }

    // Q is held for a few ticks now and then (more often during a pick spree); now and then the
    // key query reports a value that is neither down nor up. W is pressed rarely.
    // (The draws marked "toggle" once chose between two codes of the same state; they stay so
    // that a seed gives the same run as before.)
    void pollKeyboard() {
        KeyState q = KeyState::Up;
        static_cast<void>(chance(0.5));  // toggle
        if (qDownTicks_ > 0) {
            --qDownTicks_;
            static_cast<void>(chance(0.5));  // toggle
            q = KeyState::Down;
        } else if (chance(spreeTicks_ > 0 ? 0.5 : 0.03)) {
            qDownTicks_ = uniform(0, 3);
            q = KeyState::Down;
        } else if (chance(0.005)) {
            static_cast<void>(uniform(2, 200));  // once the code of the unknown state
            q = KeyState::Unknown;
        }
        const KeyState w = chance(0.002) ? KeyState::Down : KeyState::Up;
        if (keyIsDown(q)) {
            notePick();
        }
        note("key poll");
        Shell shell(L);
        scheduler_.keysPolled(shell, q, w);
        followGeometry();
    }

    void runFadeTimer() {
        if (!L.ui.fadeTimerOn) {
            fadeCountdown_ = -1;
            return;
        }
        if (fadeCountdown_ < 0) {
            fadeCountdown_ = kFadeTicks;
        } else if (--fadeCountdown_ == 0) {
            fadeCountdown_ = -1;
            act("fade timer", [this] { endOverlayFade(L.ui, L.scope); });
        }
    }

    // The pointer moves on most ticks; between two ticks the user does nothing, one thing, or
    // now and then two or three things.
    void userEvents() {
        if (mode_.quietChance > 0 && chance(mode_.quietChance)) {
            return;
        }
        if (chance(mode_.pointerMoveChance)) {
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

    // --- what the run has reached ------------------------------------------------------------

    // Before a pick: a pick with 51 points in multi-patch mode goes beyond the last point.
    void notePick() {
        const auto& p = L.st.points;
        if (!lineMode(L.ui) && p.count == kMaxPoints && p.pickKeyReleased) {
            reached_.pickBeyondMax = true;
        }
    }

    void noteReachedBeforePass() {
        const int w = screen().width;
        const int h = screen().height;
        const int x = pointerX_;
        const int y = pointerY_;
        const bool inside = x > 0 && x < w && y > 0 && y < h;
        auto& r = reached_;
        r.maxPoints = r.maxPoints || L.st.points.count == kMaxPoints;
        r.pointerOffScreen = r.pointerOffScreen || !inside;
        r.pointerOnFirstRowOrColumn = r.pointerOnFirstRowOrColumn || (x == 0 && y >= 0 && y < h) ||
                                      (y == 0 && x >= 0 && x < w);
        r.pointerOnLastRowOrColumn =
            r.pointerOnLastRowOrColumn || (inside && (x == w - 1 || y == h - 1));
        r.passWithoutSampleView = r.passWithoutSampleView || L.ui.sampleView.height == 0;
        r.passOnSmallScreen = r.passOnSmallScreen || onSmallScreen_;
        const int zoom = L.magnifier.zoom();
        zoomsSeen_ |= zoom == 1 ? 1U : zoom == 2 ? 2U : zoom == 4 ? 4U : zoom == 10 ? 8U : 16U;
        r.everyZoom = zoomsSeen_ == 31U;
    }

    void noteReachedPlot() {
        if (!drewPlot(L)) {
            return;
        }
        const double c = L.plot.frame.segmentLength;
        auto& r = reached_;
        r.lineLength0 = r.lineLength0 || c == 0;
        r.lineLength1 = r.lineLength1 || c == 1;
        r.lineLongerThanScreen =
            r.lineLongerThanScreen || c > std::max(screen().width, screen().height);
    }

    // --- user actions (soak_actions.h) and scripted sequences (soak_scripts.h) ---------------

    void buildActionTable();
    int pointerCoordinate(int extent);
    void movePointer();
    int insideOf(int extent);
    int anywhereAround(int extent);
    MouseInput buttons(bool left, bool right, bool middle);
    MouseInput press();
    int mainHeight();
    void pickAt(int x, int y);
    void openingTour();
    void lineScene();

    void typedPick();
    void otherKey();
    void keyUp();
    void lineModeSwitch();
    void multiPatchSwitch();
    void lowerPanel();
    void readoutClick();
    void overlayResize();
    void overlayClose();
    bool scopeShown() const;
    void scopeDoubleClick();
    void scopeClick();
    void scopeDrag();
    void rotationStep();
    void magnifierZoom();
    void magnifierView();
    void sampleViewClick();
    void sampleViewFade();
    void plotClick();
    void plotDrag();
    void noiseViewClick();
    void checkBox();
    void noiseLabel();
    void freezeClick();
    void trackBar();
    void resizeMain();
    void foldOrUnfold();
    void moveWindows();
    void averageAdd();
    void averageDelete();
    void logAdd();
    void logSave();
    void clearOrDots();
    void screenChange();
    void scriptedLine();
    void pickSpree();

    PassMode mode_;
    std::mt19937_64 rng_;
    bool trace_;
    SyntheticScreen large_;
    SyntheticScreen small_;
    std::unique_ptr<Loupe> loupe_;
    Loupe& L;

    std::vector<Action> actions_;
    int totalWeight_ = 0;
    std::deque<std::string> history_;
    std::map<std::string, int> counts_;  // keyed by the fixed action names only
    Reached reached_;
    unsigned zoomsSeen_ = 0;
    std::string problem_;
    int tick_ = 0;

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
    std::string logHeaderLine_;                  // the columns of the last header block
    std::optional<ColourModel> logHeaderModel_;  // and its colour model; none before the first

    void noteLogHeaderBlock() {
        ++logHeaderBlocks_;
        logHeaderLine_ = logHeaderLine(logInputs(L.ui, L.st, L.averaging));
        logHeaderModel_ = L.st.views.colourModel;
    }

    ScreenRegion damaged_;
    bool capturedSmallScreen_ = true;  // no capture yet: the screen counts as replaced
    std::vector<std::uint32_t> staged_;
    bool stagedSmall_ = false;
    ScreenRegion stagedRegion_;
    Source source_;
    TickScheduler scheduler_;
    int passesRun_ = 0;
    int passesSkipped_ = 0;
    int changedLinePasses_ = 0;
};

}  // namespace hueloupe::soak
