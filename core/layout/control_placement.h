// Where the handlers' rules left the controls they move: the layout's own history, kept by the
// Loupe beside the window model and read by layoutMainWindow.
#pragma once

namespace hueloupe {

// The places the handlers' rules moved controls to, in the order the events came (a pick moves
// the sample view left, a strip check box moves the plot and the sample view right of the
// strips, switching to line mode places the strips): not a function of the window's state, so
// kept as the rules left them. layoutMainWindow reads them; the stored design's places first.
struct ControlPlacement {
    int sampleViewLeft = 0;
    int plotViewLeft = 0;
    int hueStripLeft = 440;
    int scaledHueStripLeft = 440;
    int saturationStripLeft = 464;
    // The noise panel took the magnifier panel's place (from its first showing on).
    bool noisePanelMoved = false;
};

}  // namespace hueloupe
