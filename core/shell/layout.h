// Window layout, snapping of the two windows, folding and unfolding.
#pragma once

namespace hueloupe {

struct Loupe;
struct FormModel;

struct ScreenGeometry {
    int width = 0;
    int height = 0;
    int workAreaHeight = 0;
};

void FormResize(Loupe& L);
// Snap rules after a move of window m, o being the other window.
void snapWindow(FormModel& m, const FormModel& o, const ScreenGeometry& screen);
void Panel_MinimizeClick(Loupe& L);
void Panel_MinimizeRightDown(Loupe& L);

}  // namespace hueloupe
