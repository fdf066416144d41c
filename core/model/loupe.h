// The composition root: the measuring state, the vectorscope view, the window model, the line-plot
// view and the measurement log, which the sampling pass and the window wire together.
#pragma once

#include <string>

#include "core/model/measurement_log.h"
#include "core/model/measuring_state.h"
#include "core/model/plot_view.h"
#include "core/model/scope_view.h"
#include "core/model/window_model.h"

namespace hueloupe {

// The help page opened from the "Help" label; the one default lives here.
inline constexpr const char* kDefaultHelpUrl = "help.html";

struct Loupe {
    MeasuringState st;
    ScopeView scope;
    WindowModel ui;
    PlotView plot;
    MeasurementLog log;
    std::string helpUrl = kDefaultHelpUrl;
};

// The scope's axes as the window model and the measuring state set them now.
inline ScopeAxes scopeAxes(const Loupe& L) {
    return {L.st.views.colourModel, static_cast<double>(L.ui.scopeRotationControl.position)};
}

}  // namespace hueloupe
