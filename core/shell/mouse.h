// Mouse interaction and view switching of the main window.
#pragma once

#include "core/shell/input.h"

namespace hueloupe {

struct Loupe;

void Label2MouseDown(Loupe& L, const MouseInput& m);
void Image2MouseDown(Loupe& L, const MouseInput& m);
void Image3MouseDown(Loupe& L, const MouseInput& m);
void Image3MouseMove(Loupe& L, const MouseInput& m);
void Image2MouseMove(Loupe& L, const MouseInput& m);
void Image4Click(Loupe& L);
void cbHUEChange(Loupe& L);
void cbYChange(Loupe& L);
void cbRGBChange(Loupe& L);
void cbLumResMouseDown(Loupe& L, const MouseInput& m);
void TrackBar1Change(Loupe& L);
void TrackBar2Change(Loupe& L);
// Flips a noise label's hidden check box (which reports to cbHUEChange).
void noiseLabelClick(Loupe& L, int index);

}  // namespace hueloupe
