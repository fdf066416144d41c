// Keyboard commands. Every key path ends in runKeyCommand or clearPicksOrToggleDots; the pick latch
// pickKeyReleased makes one press of the polled Q key (and a typed q followed by the poll of the
// same press) place a single point.
#include "core/shell/keyboard.h"

#include "core/colour/model_names.h"
#include "core/model/loupe.h"
#include "core/sampling/sample_bars.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"

namespace hueloupe {

namespace {

// The margin around the patch columns of the sample bar view.
constexpr int kPatchMargin = 30;

// Stores the pointer as the next point (the 52nd and later overwrite point 51).
void pick(Loupe& L) {
    auto& p = L.st.points;
    p.pickKeyReleased = false;
    if (p.count <= kMaxPoints - 1) {
        ++p.count;
    }
    p.x[p.count] = L.st.sample.pointerX;
    p.y[p.count] = L.st.sample.pointerY;
    showPickCount(L.ui, p);
    auto& sampleBars = L.ui.sampleView;
    sampleBars.left = sampleBars.left - 12 > 2 ? sampleBars.left - 12 : 2;
}

// Widens the window so that every patch column shows.
void widenForPoints(Loupe& L) {
    const int needed = L.st.points.count * kPatchColumnWidth + kPatchMargin;
    if (L.ui.mainWindow.width < needed) {
        setFormWidth(L.ui.mainWindow, needed);
        L.ui.repaintMainRequested = true;
    }
}

}  // namespace

void showPickCount(WindowModel& ui, const Points& points) {
    ui.selectionLabel.caption =
        std::to_string(points.selected) + " of " + std::to_string(points.count);
}

void clearPickList(Points& points, WindowModel& ui, MeasurementLog& log) {
    points.pickKeyReleased = true;
    points.count = 0;
    points.selected = 0;
    showPickCount(ui, points);
    log.writeHeader = true;
    ui.sampleView.left = 0;
    ui.logAppendButton.enabled = false;
}

void toggleDisplayValues(Loupe& L) {
    auto& d = L.display;
    d.source = d.shown() ? ValueSource::Signal : ValueSource::Display;
    setCaptions(L.ui, modelNames(L.st.views.colourModel).model, d.shown());
}

KeyCommand typedKeyCommand(const std::string& key) {
    if (key == "q" || key == "a") {
        return KeyCommand::Pick;
    }
    return key == "d" ? KeyCommand::SwitchValues : KeyCommand::Other;
}

void runKeyCommand(Loupe& L, KeyCommand command) {
    auto& p = L.st.points;
    L.ui.focusMainRequested = true;
    if (command == KeyCommand::SwitchValues) {
        toggleDisplayValues(L);
    }
    const bool pickKey = command == KeyCommand::Pick;
    // In line mode a third pick starts a new line; the latch stays armed for the pick below.
    if (pickKey && p.pickKeyReleased && lineMode(L.ui) && p.count > 1) {
        clearPickList(p, L.ui, L.log);
    }
    if (pickKey && p.pickKeyReleased) {
        pick(L);
    }
    widenForPoints(L);
    L.ui.logAppendButton.enabled = p.count >= 1;
    // One point: the line runs from it to the live pointer; two or more: from point 1 to 2.
    p.lineStart = 1;
    p.lineEnd = p.count == 1 ? 0 : 2;
}

void clearPicksOrToggleDots(Loupe& L) {
    if (lineMode(L.ui)) {
        L.plot.plotDots = !L.plot.plotDots;
    } else {
        clearPickList(L.st.points, L.ui, L.log);
    }
}

void onMainKeyPress(Loupe& L, const std::string& key) {
    runKeyCommand(L, typedKeyCommand(key));
}

void onMainKeyRelease(Points& points) {
    points.pickKeyReleased = true;
}

void onOverlayKeyPress(Loupe& L, const std::string& key) {
    onMainKeyPress(L, key);
    if (key == "a") {
        L.ui.showMainRequested = true;
    }
}

void onLevelScaleShortcut(PlotView& plot) {
    plot.levelScaleShown = !plot.levelScaleShown;
}

}  // namespace hueloupe
