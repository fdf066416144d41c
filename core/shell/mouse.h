// Mouse interaction and view switching of the main window, and the one path by which a check
// box changes state.
//
// Mouse handlers get the pressed button (MouseDown) or the held buttons (MouseMove) together
// with the modifier keys; every tested flag acts independently, in the order the handler lists
// them, so a right click with shift both cycles the view and changes the height.
#pragma once

#include "core/layout/control_placement.h"
#include "core/model/input.h"
#include "core/model/measurement_log.h"
#include "core/model/window_model.h"
#include "core/plot/plot_view.h"

namespace hueloupe {

struct Control;
struct Points;
class SampleBarView;
struct TopLevelWindow;
struct WindowModel;

// Left: selects the point under the column; right: cycles the bar mode 1, 2, 3; middle: the
// start width; shift: steps the window height.
void onSampleViewPress(SampleBarView& bars, Points& points, WindowModel& ui, const MouseInput& m);
// Also the handler of the strips hueStripView, scaledHueStripView, saturationStripView and
// zoneStripView. The buttons place the cursors; middle and shift clicks size the main window.
void onPlotPress(PlotView& plot, TopLevelWindow& mainWindow, const MouseInput& m);
// Dragging moves the cursors; a ctrl-drag with the left button fades the main window.
void onPlotMove(PlotView& plot, TopLevelWindow& mainWindow, const MouseInput& m);
// Ctrl-drag fades the main window.
void onSampleViewMove(TopLevelWindow& mainWindow, const MouseInput& m);
// Switches the noise image between the bars and the histogram; the histogram hides the track
// bars of the noise panel.
void onNoiseViewClick(PlotView& plot, WindowModel& ui);
// The check boxes' change handlers: the strips (and the curves' room) follow the boxes, and the
// log's next row starts with a header.
void onHueBoxChange(WindowModel& ui, ControlPlacement& placement, MeasurementLog& log);
void onLuminanceBoxChange(WindowModel& ui, ControlPlacement& placement, MeasurementLog& log);
void onRgbBoxChange(MeasurementLog& log);
// A right click freezes or releases the reference contrast of the fitted curve.
void onFitCurveBoxPress(PlotView& plot, const MouseInput& m);
// The track bars' positions (noiseAveragingBar, noiseScaleBar) set the noise window and limit.
void onNoiseAveragingChange(PlotView& plot, const Control& averagingBar);
void onNoiseScaleChange(PlotView& plot, const Control& scaleBar);
// A click on noise label `index` (0..7: Y, R, G, B, Cb, Cr, Sat, hue) switches its noise curve.
// Other indexes do nothing.
void noiseLabelClick(PlotView& plot, WindowModel& ui, ControlPlacement& placement,
                     MeasurementLog& log, int index);
// Switches the noise curve of a slot (0..7, as the labels count) on or off; a change lays the
// strips out again (onHueBoxChange). Other slots do nothing.
void setNoiseCurve(PlotView& plot, WindowModel& ui, ControlPlacement& placement,
                   MeasurementLog& log, int slot, bool on);

// Sets a check box of ui to `checked`; when that changes its state, the box's change handler
// runs (onLuminanceBoxChange, onRgbBoxChange, or onHueBoxChange for hueBox and fitCurveBox). This
// is the only way a box changes: a user's click on a real check box is also reported here with the
// widget's new state.
void setCheckBox(WindowModel& ui, ControlPlacement& placement, MeasurementLog& log, Control& box,
                 bool checked);
// The change handler of a check box of ui, chosen by the box's identity; no-op for others.
void onCheckBoxChanged(WindowModel& ui, ControlPlacement& placement, MeasurementLog& log,
                       const Control& box);

}  // namespace hueloupe
