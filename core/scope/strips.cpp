// STUB
#include "core/scope/strips.h"

#include "core/loupe.h"

namespace hueloupe {
void ShowHUESpec(Loupe&, int) {}
void ShowZoneSpec(Loupe&, int) {}
}  // namespace hueloupe
