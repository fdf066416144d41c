// STUB: handlers of the application shell, to be replaced file by file.
#include "core/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/overlay.h"
#include "core/shell/start_up.h"

namespace hueloupe {
// Empty bodies take each event and leave the tool's state as it was, so calls may come in any
// order and repeat without effect; the close query alone hands back a value.
void FormCreate(Loupe&, int, int) {}
void pollKeys(Loupe&, KeyState, KeyState) {}
void Timer2Timer(Loupe&) {}
void Timer3Timer(Loupe&) {}
// The answer is true whatever state the tool is in, so a caller asking for leave to close is never
// refused.
bool FormCloseQuery(Loupe&) { return true; }
void FormClose(Loupe&) {}
void KPress(Loupe&, const std::string&) {}
void Label1DblClick(Loupe&) {}
void FormKeyPress(Loupe&, const std::string&) {}
void FormKeyUp(Loupe&) {}
void Form3KeyPress(Loupe&, const std::string&) {}
void Image2DblClick(Loupe&) {}
void Image3DblClick(Loupe&) {}
void Label4DblClick(Loupe&) {}
// Overload resolution separates this from the three-argument setCaptions in modes.h; this one
// writes no caption.
void setCaptions(Loupe&) {}
void Label2MouseDown(Loupe&, const MouseInput&) {}
void Image2MouseDown(Loupe&, const MouseInput&) {}
void Image3MouseDown(Loupe&, const MouseInput&) {}
void Image3MouseMove(Loupe&, const MouseInput&) {}
void Image2MouseMove(Loupe&, const MouseInput&) {}
void Image4Click(Loupe&) {}
void cbHUEChange(Loupe&) {}
void cbYChange(Loupe&) {}
void cbRGBChange(Loupe&) {}
void cbLumResMouseDown(Loupe&, const MouseInput&) {}
void TrackBar1Change(Loupe&) {}
void TrackBar2Change(Loupe&) {}
// The index is never used for a lookup, so -1 or 8 does the same as 0: nothing.
void noiseLabelClick(Loupe&, int) {}
void FormResize(Loupe&) {}
// Only the first window is passed as mutable, and it keeps the position its caller gave it.
void snapWindow(FormModel&, const FormModel&, const ScreenGeometry&) {}
void Panel_MinimizeClick(Loupe&) {}
void Panel_MinimizeRightDown(Loupe&) {}
void openOverlay(Loupe&) {}
void Form3Resize(Loupe&) {}
void Form3Close(Loupe&) {}
}  // namespace hueloupe
