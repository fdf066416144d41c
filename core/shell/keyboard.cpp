// Keyboard commands. Every key path ends in runKeyCommand or clearPicksOrToggleDots; the pick latch
// pickKeyReleased makes one press of the polled Q key (and a typed q followed by the poll of the
// same press) place a single point.
#include "core/shell/keyboard.h"

#include "core/colour/model_names.h"
#include "core/sampling/loupe.h"
#include "core/sampling/sample_bar_view.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/shell.h"

namespace hueloupe {

namespace {

// The margin around the patch columns of the sample bar view.
constexpr int kPatchMargin = 30;

// Stores the pointer as the next point (the 52nd and later overwrite point 51).
void pick(Points& p, WindowModel& ui, ControlPlacement& placement, int pointerX, int pointerY) {
    p.pickKeyReleased = false;
    if (p.count <= kMaxPoints - 1) {
        ++p.count;
    }
    p.x[p.count] = pointerX;
    p.y[p.count] = pointerY;
    showPickCount(ui, p);
    int& sampleBarsLeft = placement.sampleViewLeft;
    sampleBarsLeft = sampleBarsLeft - 12 > 2 ? sampleBarsLeft - 12 : 2;
}

// Widens the window so that every patch column shows.
void widenForPoints(const Points& points, WindowModel& ui) {
    const int needed = points.count * kPatchColumnWidth + kPatchMargin;
    if (ui.mainWindow.width < needed) {
        setFormWidth(ui.mainWindow, needed);
    }
}

}  // namespace

void showPickCount(WindowModel& ui, const Points& points) {
    ui.selectionLabel.caption =
        std::to_string(points.selected) + " of " + std::to_string(points.count);
}

void clearPickList(Points& points, WindowModel& ui, ControlPlacement& placement,
                   MeasurementLog& log) {
    points.pickKeyReleased = true;
    points.count = 0;
    points.selected = 0;
    showPickCount(ui, points);
    log.writeHeader = true;
    placement.sampleViewLeft = 0;
    ui.logAppendButton.enabled = false;
}

void toggleDisplayValues(DisplayValues& display, WindowModel& ui, ColourModel model) {
    display.source = display.shown() ? ValueSource::Signal : ValueSource::Display;
    setCaptions(ui, modelNames(model).model, display.shown());
}

KeyCommand typedKeyCommand(const std::string& key) {
    if (key == "q" || key == "a") {
        return KeyCommand::Pick;
    }
    return key == "d" ? KeyCommand::SwitchValues : KeyCommand::Other;
}

void Shell::runKeyCommand(KeyCommand command) {
    auto& p = L_.st.points;
    L_.ui.focusMainRequested = true;
    if (command == KeyCommand::SwitchValues) {
        toggleDisplayValues(L_.display, L_.ui, L_.st.views.colourModel);
    }
    const bool pickKey = command == KeyCommand::Pick;
    // In line mode a third pick starts a new line; the latch stays armed for the pick below.
    if (pickKey && p.pickKeyReleased && lineMode(L_.ui) && p.count > 1) {
        clearPickList(p, L_.ui, L_.placement, L_.log);
    }
    if (pickKey && p.pickKeyReleased) {
        pick(p, L_.ui, L_.placement, L_.st.sample.pointerX, L_.st.sample.pointerY);
    }
    widenForPoints(p, L_.ui);
    L_.ui.logAppendButton.enabled = p.count >= 1;
    // One point: the line runs from it to the live pointer; two or more: from point 1 to 2.
    p.lineStart = 1;
    p.lineEnd = p.count == 1 ? 0 : 2;
}

void clearPicksOrToggleDots(WindowModel& ui, ControlPlacement& placement, PlotView& plot,
                            Points& points, MeasurementLog& log) {
    if (lineMode(ui)) {
        plot.plotDots = !plot.plotDots;
    } else {
        clearPickList(points, ui, placement, log);
    }
}

void Shell::onMainKeyPress(const std::string& key) {
    runKeyCommand(typedKeyCommand(key));
}

void onMainKeyRelease(Points& points) {
    points.pickKeyReleased = true;
}

void Shell::onOverlayKeyPress(const std::string& key) {
    onMainKeyPress(key);
    if (key == "a") {
        L_.ui.showMainRequested = true;
    }
}

void onLevelScaleShortcut(PlotView& plot) {
    plot.levelScaleShown = !plot.levelScaleShown;
}

}  // namespace hueloupe
