// The vectorscope graticule (BMP9) and the mouse gestures on the scope image.
#pragma once

#include "core/shell/input.h"

namespace hueloupe {

struct Loupe;

void ShowBackground_VecScope(Loupe& L);
void UpDown1ChangingEx(Loupe& L, int newPosition);
void Image8DblClick(Loupe& L);
void Image8MouseDown(Loupe& L, const MouseInput& m);
void Image8MouseMove(Loupe& L, const MouseInput& m);

}  // namespace hueloupe
