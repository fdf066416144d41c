// The application's one state object: the measuring state, the window model, the line-plot
// record and the measurement log. Every handler and every step of the sampling pass works on it.
#pragma once

#include <string>

#include "core/plot/plot_line.h"
#include "core/sampling/measurement_log.h"
#include "core/sampling/measuring_state.h"
#include "core/scope/scope_view.h"
#include "core/shell/window_model.h"

namespace hueloupe {

// The help page opened from the "Help" label; the one default lives here.
inline constexpr const char* kDefaultHelpUrl = "help.html";

struct Loupe {
    MeasuringState st;
    ScopeView scope;
    WindowModel ui;
    LinePlot linePlot;
    MeasurementLog log;
    std::string helpUrl = kDefaultHelpUrl;
};

// The scope's axes as the window model and the measuring state set them now.
inline ScopeAxes scopeAxes(const Loupe& L) {
    return {L.st.views.colourModel, static_cast<double>(L.ui.scopeRotationControl.position)};
}

}  // namespace hueloupe
