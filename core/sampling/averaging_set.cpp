// STUB
#include "core/sampling/averaging_set.h"

#include "core/loupe.h"

namespace hueloupe {
void btAverageAddClick(Loupe&) {}
void finishAverageAdd(Loupe&) {}
void addToAveragingSet(Loupe& L) { L.st.avg.BOOLAVERAGEADD = false; }
void btAverageDeleteMouseDown(Loupe&, const MouseInput&) {}
void btAverageDeleteMouseUp(Loupe&) {}
void clearAveragingSet(Loupe&) {}
}  // namespace hueloupe
