// The application's one state object: the measuring state, the window model, the line-plot
// record and the measurement log. Every handler and every step of the sampling pass works on it.
#pragma once

#include <string>

#include "core/model/line_plot.h"
#include "core/model/measurement_log.h"
#include "core/model/measuring_state.h"
#include "core/model/window_model.h"

namespace hueloupe {

// The help page opened from the "Help" label; the one default lives here.
inline constexpr const char* kDefaultHelpUrl = "help.html";

struct Loupe {
    MeasuringState st;
    WindowModel ui;
    LinePlot linePlot;
    MeasurementLog log;
    std::string helpUrl = kDefaultHelpUrl;
};

}  // namespace hueloupe
