// The skip decision of the sampling tick.
#include "core/sampling/pass_gate.h"

#include <string>
#include <utility>

#include "core/layout/main_window_layout.h"
#include "core/model/window_model.h"

namespace hueloupe {

// Counts the tick before deciding, so ticksSincePass_ is 0 only between passRan and the next call
// here. mayBeOwnRepaint relies on that: asked after this call, it would see 1 and return false.
bool PassGate::passNeeded(const PassInputs& in, bool contentChanged) {
    ++ticksSincePass_;
    if (!ran_ || !(in == last_)) {
        return true;
    }
    // With unchanged inputs the pass repeats until it settles. After a pointer move the first pass
    // cannot settle, because its inputs are new; the second settles if neither pixels nor windows
    // changed, and the third tick is then skipped.
    return !settled_ || contentChanged;
}

void PassGate::passRan(const PassInputs& in, bool contentChanged, std::uint64_t shownBefore,
                       std::uint64_t shownAfter) {
    // Must be taken before ran_ and last_ are overwritten below, or every pass would count as a
    // repeat and could settle at once.
    const bool sameInputs = ran_ && in == last_;
    shownChanged_ = shownBefore != shownAfter;
    settled_ = sameInputs && !contentChanged && !shownChanged_;
    ran_ = true;
    last_ = in;
    ticksSincePass_ = 0;
}

// Comparing with the last poll also catches the release, when the key is already up but its state
// has just changed.
bool keysMayAct(KeyState q, KeyState w, KeyState lastQ, KeyState lastW) {
    return keyIsDown(q) || keyIsDown(w) || q != lastQ || w != lastW;
}

namespace {

// Running 64-bit hash in the FNV-1a manner: each byte is xored in, then multiplied with
// wraparound. The result depends on the order of the add calls, so two digests compare only when
// fed in the same sequence.
class Digest {
public:
    void add(std::uint64_t v) {
        for (int k = 0; k < 8; ++k) {
            h_ ^= v & 0xFFu;
            h_ *= 1099511628211ull;
            v >>= 8;
        }
    }
    // The length goes in first so neighbouring strings cannot run together: "ab", "c" feeds 2ab1c,
    // while "a", "bc" feeds 1a2bc.
    void add(const std::string& s) {
        add(s.size());
        for (const char c : s) {
            // Without the unsigned cast a negative char would sign-extend and flip the upper bits
            // of the hash too.
            h_ ^= static_cast<unsigned char>(c);
            h_ *= 1099511628211ull;
        }
    }
    // A control where the layout puts it.
    void add(const Control& c, const ControlRect& r) {
        // The step through 32 bits keeps a negative top, such as -1, from sign-extending over the
        // half that holds left.
        add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.left)) << 32 |
            static_cast<std::uint32_t>(r.top));
        add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.width)) << 32 |
            static_cast<std::uint32_t>(r.height));
        add(static_cast<std::uint64_t>(c.visible) | static_cast<std::uint64_t>(c.enabled) << 1 |
            static_cast<std::uint64_t>(c.checked) << 2 |
            static_cast<std::uint64_t>(c.fontColor) << 8);
        add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.position)));
        add(c.caption);
    }
    void add(const ImageControl& c, const ControlRect& r) {
        // The cast selects the Control overload; passing c itself would call this function again
        // without end.
        add(static_cast<const Control&>(c), r);
        add(c.generation);
    }
    void add(const TopLevelWindow& f) {
        add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(f.width)) << 32 |
            static_cast<std::uint32_t>(f.height));
        add(static_cast<std::uint64_t>(f.visible) | static_cast<std::uint64_t>(f.alphaBlend) << 1 |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(f.alphaBlendValue)) << 8);
        add(f.caption);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

// The windows go in first, then each control with its rectangle from one layout computation. A
// control missing from the tables below changes without altering the digest, so a pass could
// settle although the windows show something new.
std::uint64_t shownDigest(const WindowModel& ui, const ControlPlacement& placement) {
    Digest d;
    d.add(ui.mainWindow);
    d.add(ui.overlayWindow);
    const MainWindowLayout l = layoutMainWindow(ui, placement);
    const std::pair<const ImageControl*, const ControlRect*> images[] = {
        {&ui.splashView, &l.splashView},
        {&ui.sampleView, &l.sampleView},
        {&ui.plotView, &l.plotView},
        {&ui.noiseView, &l.noiseView},
        {&ui.hueStripView, &l.hueStripView},
        {&ui.scaledHueStripView, &l.scaledHueStripView},
        {&ui.saturationStripView, &l.saturationStripView},
        {&ui.zoneStripView, &l.zoneStripView},
        {&ui.scopeView, &l.scopeView},
        {&ui.magnifierView, &l.magnifierView}};
    for (const auto& [image, rect] : images) {
        d.add(*image, *rect);
    }
    const std::pair<const Control*, const ControlRect*> controls[] = {
        {&ui.fitChart, &l.fitChart},
        {&ui.magnifierPanel, &l.magnifierPanel},
        {&ui.xCoordinatesLabel, &l.xCoordinatesLabel},
        {&ui.yCoordinatesLabel, &l.yCoordinatesLabel},
        {&ui.segmentLabel, &l.segmentLabel},
        {&ui.selectionLabel, &l.selectionLabel},
        {&ui.readoutPanel, &l.readoutPanel},
        {&ui.rgbReadoutLabel, &l.rgbReadoutLabel},
        {&ui.colourReadoutLabel, &l.colourReadoutLabel},
        {&ui.helpLabel, &l.helpLabel},
        {&ui.averageAddButton, &l.averageAddButton},
        {&ui.averageDeleteButton, &l.averageDeleteButton},
        {&ui.logAppendButton, &l.logAppendButton},
        {&ui.logSaveButton, &l.logSaveButton},
        {&ui.luminanceBox, &l.luminanceBox},
        {&ui.hueBox, &l.hueBox},
        {&ui.fitCurveBox, &l.fitCurveBox},
        {&ui.rgbBox, &l.rgbBox},
        {&ui.noisePanel, &l.noisePanel},
        {&ui.noiseAveragingBar, &l.noiseAveragingBar},
        {&ui.noiseScaleBar, &l.noiseScaleBar},
        {&ui.noiseLuminanceLabel, &l.noiseLuminanceLabel},
        {&ui.noiseRedLabel, &l.noiseRedLabel},
        {&ui.noiseGreenLabel, &l.noiseGreenLabel},
        {&ui.noiseBlueLabel, &l.noiseBlueLabel},
        {&ui.noiseCbLabel, &l.noiseCbLabel},
        {&ui.noiseCrLabel, &l.noiseCrLabel},
        {&ui.noiseSaturationLabel, &l.noiseSaturationLabel},
        {&ui.noiseHueLabel, &l.noiseHueLabel},
        {&ui.scopeRotationControl, &l.scopeRotationControl},
        {&ui.foldedBar, &l.foldedBar}};
    for (const auto& [control, rect] : controls) {
        d.add(*control, *rect);
    }
    // Each flag has its own bit: sampling on with the scope in the overlay adds 1 | 8 = 9.
    d.add(static_cast<std::uint64_t>(ui.samplingTimerOn) | ui.splashTimerOn << 1 |
          ui.fadeTimerOn << 2 | ui.scopeInOverlay << 3);
    return d.value();
}

}  // namespace hueloupe
