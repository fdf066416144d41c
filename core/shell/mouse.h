// Mouse interaction and view switching of the main window, and the one path by which a check
// box changes state.
//
// Mouse handlers get the pressed button (MouseDown) or the held buttons (MouseMove) together
// with the modifier keys; every tested flag acts independently, in the order the handler lists
// them, so a right click with shift both cycles the view and changes the height.
#pragma once

#include "core/shell/input.h"

namespace hueloupe {

struct Loupe;
struct Control;

void Label2MouseDown(Loupe& L, const MouseInput& m);
void Image2MouseDown(Loupe& L, const MouseInput& m);
// Also the handler of the strips Image5, Image5a, Image6 and Image7.
void Image3MouseDown(Loupe& L, const MouseInput& m);
void Image3MouseMove(Loupe& L, const MouseInput& m);
void Image2MouseMove(Loupe& L, const MouseInput& m);
void Image4Click(Loupe& L);
void cbHUEChange(Loupe& L);
void cbYChange(Loupe& L);
void cbRGBChange(Loupe& L);
void cbLumResMouseDown(Loupe& L, const MouseInput& m);
// The track bars' positions are read from the model (TrackBar1.position, TrackBar2.position).
void TrackBar1Change(Loupe& L);
void TrackBar2Change(Loupe& L);
// A click on noise label `index` (0..7: Y, R, G, B, Cb, Cr, Sat, HUE) flips its hidden check
// box, which reports to cbHUEChange. Other indexes do nothing.
void noiseLabelClick(Loupe& L, int index);

// Sets a check box of L.ui to `checked`; when that changes its state, the box's change handler
// runs (cbYChange, cbRGBChange, or cbHUEChange for cbHUE, cbLumRes and the eight noise boxes).
// This is the only way a box changes: a user's click on a real check box is also reported here
// with the widget's new state.
void setCheckBox(Loupe& L, Control& box, bool checked);
// The change handler of a check box of L.ui, chosen by the box's identity; no-op for others.
void onCheckBoxChanged(Loupe& L, const Control& box);
// The hidden check box switched by noise label `index` (0..7), or nullptr.
Control* noiseCheckBox(Loupe& L, int index);

}  // namespace hueloupe
