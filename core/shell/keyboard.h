// Keyboard commands: what a key asks for, the pick list, the clear / dot-mode command, the display
// values' switch and the level scale's shortcut (the command interpreter and the typed-key paths
// are the shell's: shell.h).
#pragma once

#include <string>

#include "core/layout/control_placement.h"
#include "core/model/display_values.h"
#include "core/model/measurement_log.h"
#include "core/model/measuring_state.h"
#include "core/model/window_model.h"
#include "core/plot/plot_view.h"

namespace hueloupe {

// What a key asks for: a pick (the typed q or a, the polled Q, the chords and shortcuts), the
// switch between signal and display values (the typed d), or nothing of its own.
enum class KeyCommand { Pick, SwitchValues, Other };

// The command of a typed character: exactly "q" and "a" pick, "d" switches the values.
KeyCommand typedKeyCommand(const std::string& key);
// Switches the models between the signal's values and the colour the monitors show (the typed
// key "d"); the captions say " / display" while display values are shown.
void toggleDisplayValues(DisplayValues& display, WindowModel& ui, ColourModel model);
// Clears the picks in multi-patch mode; toggles dots / joined lines in line mode.
void clearPicksOrToggleDots(WindowModel& ui, ControlPlacement& placement, PlotView& plot,
                            Points& points, MeasurementLog& log);
// Any key released in the main window: re-arms the pick latch.
void onMainKeyRelease(Points& points);

// Empties the pick list: no points, live pointer selected, "0 of 0", latch armed, a new log
// header, sampleView back at the left edge and "Add" disabled.
void clearPickList(Points& points, WindowModel& ui, ControlPlacement& placement,
                   MeasurementLog& log);
// selectionLabel's text: the selected index, " of ", the number of points.
void showPickCount(WindowModel& ui, const Points& points);

// Ctrl+L in the main window: the line plot's level scale on or off.
void onLevelScaleShortcut(PlotView& plot);

}  // namespace hueloupe
