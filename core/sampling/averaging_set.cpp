// STUB
#include "core/sampling/averaging_set.h"

#include "core/loupe.h"

namespace hueloupe {
void addToAveragingSet(Loupe& L) { L.st.avg.BOOLAVERAGEADD = false; }
void clearAveragingSet(Loupe&) {}
}  // namespace hueloupe
