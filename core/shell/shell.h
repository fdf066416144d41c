// The program's shell: the handlers that reach most of the tool at once, as members of the one
// object that holds the composition root. Start-up and the start options build every part; the
// key commands read the pointer, the points, the window model, the log and the display values;
// the mode and panel switches and the colour model redo the captions, the panels, the strips and
// the graticule together. Every other handler takes only the parts it changes (keyboard.h,
// modes.h, mouse.h, overlay.h, layout.h, start_up.h).
//
// A Shell holds a reference, not the tool: it is made where an event arrives
// (`Shell(L).switchLowerPanel()`) or kept beside the Loupe it serves.
#pragma once

#include <string>

#include "core/colour/colour_model.h"
#include "core/model/input.h"
#include "core/shell/keyboard.h"
#include "core/shell/start_options.h"

namespace hueloupe {

struct Loupe;

class Shell {
public:
    explicit Shell(Loupe& loupe) : L_(loupe) {}

    // Builds the initial state of both windows and every control for a screen of the given
    // size, which is also the capture size. The main window opens at (880, 300), moved left and
    // up as far as needed to keep it on a smaller screen.
    void startUp(int screenWidth, int screenHeight);
    // Applies the options to a freshly started tool (after startUp, before the first pass): the
    // colour model at once, as the readouts' right click sets it, the log's format, the targets
    // and the level scale; the patch size when the splash ends.
    void applyStartOptions(const StartOptions& options);
    // Splash tick: hide the splash and switch to multi-patch mode.
    void endSplash();

    // The command interpreter every key path ends in. Every command, also one of no use of its
    // own, re-evaluates the window width, logAppendButton and the line's end points.
    void runKeyCommand(KeyCommand command);
    // A character typed in the main window (or any of its controls).
    void onMainKeyPress(const std::string& key);
    // A character typed in the overlay window.
    void onOverlayKeyPress(const std::string& key);
    // The key poll that follows every sampling pass of the tick.
    void pollKeys(KeyState q, KeyState w);

    // Switch to line mode (double click on sampleView; also run once by the start-up).
    void switchToLineMode();
    // Switch to multi-patch mode (double click on the plot or a strip; also the splash timer).
    void switchToMultiPatchMode();
    // Lower panel: magnifier panel / noise panel (the noise panel only in line mode).
    void switchLowerPanel();
    // Makes `model` the colour model: the captions, the hue strips and the graticule follow at
    // once, the readouts with the next pass.
    void setColourModel(ColourModel model);

    // Right button on the readouts: the next colour model; middle button: the overlay opens.
    void onReadoutPress(const MouseInput& m);
    // Middle button on the readouts: open the overlay as a square of the main window's height
    // (plus its level strip). The first opening of a run places it beside the main window
    // (placeBesideMainWindow); later openings keep the place the user left it at, moved onto
    // its monitor should the new size stick out of it (fitWindowOnScreen).
    void openOverlay();

private:
    Loupe& L_;
};

}  // namespace hueloupe
