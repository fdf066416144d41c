// STUB
#include "core/scope/graticule.h"

#include "core/loupe.h"

namespace hueloupe {
void ShowBackground_VecScope(Loupe& L) {
    L.st.bmp.BMP9.recreate(L.st.form.IMAGE8W, L.st.form.IMAGE8H, BGRA(0, 0, 0));
}
void UpDown1ChangingEx(Loupe&, int) {}
void Image8DblClick(Loupe&) {}
void Image8MouseDown(Loupe&, const MouseInput&) {}
void Image8MouseMove(Loupe&, const MouseInput&) {}
}  // namespace hueloupe
