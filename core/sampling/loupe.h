// The composition root: the measuring state, the vectorscope, sample bar, magnifier, strip and
// line-plot views, the window model and the places its moved controls were left at, the
// averaging set and the measurement log, which the sampling pass and the window wire together.
// It lives in sampling, the lowest folder that sees every view it holds; the shell and the ui
// above it read it.
#pragma once

#include <string>

#include "core/layout/control_placement.h"
#include "core/model/averaging_set.h"
#include "core/model/display_values.h"
#include "core/model/measurement_log.h"
#include "core/model/measuring_state.h"
#include "core/model/strip_views.h"
#include "core/model/window_model.h"
#include "core/plot/plot_view.h"
#include "core/sampling/magnifier_view.h"
#include "core/sampling/readout_view.h"
#include "core/sampling/sample_bar_view.h"
#include "core/scope/scope_view.h"

namespace hueloupe {

// The help page opened from the "Help" label; the one default lives here.
inline constexpr const char* kDefaultHelpUrl = "help.html";

struct Loupe {
    MeasuringState st;
    ScopeView scope;
    SampleBarView sampleBars;
    MagnifierView magnifier;
    StripViews strips;
    WindowModel ui;
    ControlPlacement placement;  // where the handlers' rules left the controls they move
    PlotView plot;
    AveragingSet averaging;
    ReadoutView readout;
    MeasurementLog log;
    DisplayValues display;
    std::string helpUrl = kDefaultHelpUrl;
};

// The scope's axes: the active colour model and the rotation as the rotation control holds it.
inline ScopeAxes scopeAxes(ColourModel model, const WindowModel& ui) {
    return {model, static_cast<double>(ui.scopeRotationControl.position)};
}

// What a log row reads now: the check boxes, the colour model, the last measurement, the points
// and the averaging set.
inline LogInputs logInputs(const WindowModel& ui, const MeasuringState& st,
                           const AveragingSet& averaging) {
    return {ui.luminanceBox.checked, ui.rgbBox.checked, ui.hueBox.checked, st.views.colourModel,
            st.measurement,          st.points,         averaging};
}

}  // namespace hueloupe
