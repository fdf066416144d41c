// STUB
#include "core/plot/plot_line.h"

#include "core/loupe.h"

namespace hueloupe {
void TPlotLine::INIT(Loupe&) {}
void TPlotLine::PLOTLINEYRGB(Loupe&) {}
void TPlotLine::PLOTNOISE(Loupe&, std::int32_t) {}
void TPlotLine::PLOTFITCURVE(Loupe&) {}
void TPlotLine::PLOTCURSOR(Loupe&) {}
}  // namespace hueloupe
