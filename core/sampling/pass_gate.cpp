// The skip decision of the sampling tick.
#include "core/sampling/pass_gate.h"

#include <string>

#include "core/model/window_model.h"

namespace hueloupe {

bool PassGate::passNeeded(const PassInputs& in, bool contentChanged) {
    ++ticksSincePass_;
    if (!ran_ || !(in == last_)) {
        return true;
    }
    return !settled_ || contentChanged;
}

void PassGate::passRan(const PassInputs& in, bool contentChanged, std::uint64_t shownBefore,
                       std::uint64_t shownAfter) {
    const bool sameInputs = ran_ && in == last_;
    shownChanged_ = shownBefore != shownAfter;
    settled_ = sameInputs && !contentChanged && !shownChanged_;
    ran_ = true;
    last_ = in;
    ticksSincePass_ = 0;
}

bool keysMayAct(KeyState q, KeyState w, KeyState lastQ, KeyState lastW) {
    return keyIsDown(q) || keyIsDown(w) || q != lastQ || w != lastW;
}

namespace {

class Digest {
public:
    void add(std::uint64_t v) {
        for (int k = 0; k < 8; ++k) {
            h_ ^= v & 0xFFu;
            h_ *= 1099511628211ull;
            v >>= 8;
        }
    }
    void add(const std::string& s) {
        add(s.size());
        for (const char c : s) {
            h_ ^= static_cast<unsigned char>(c);
            h_ *= 1099511628211ull;
        }
    }
    void add(const Control& c) {
        add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.left)) << 32 |
            static_cast<std::uint32_t>(c.top));
        add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.width)) << 32 |
            static_cast<std::uint32_t>(c.height));
        add(static_cast<std::uint64_t>(c.visible) | static_cast<std::uint64_t>(c.enabled) << 1 |
            static_cast<std::uint64_t>(c.checked) << 2 |
            static_cast<std::uint64_t>(c.fontColor) << 8);
        add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.position)));
        add(c.caption);
    }
    void add(const ImageControl& c) {
        add(static_cast<const Control&>(c));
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

std::uint64_t shownDigest(const WindowModel& ui) {
    Digest d;
    d.add(ui.mainWindow);
    d.add(ui.overlayWindow);
    for (const ImageControl* image :
         {&ui.splashView, &ui.sampleView, &ui.plotView, &ui.noiseView, &ui.hueStripView,
          &ui.scaledHueStripView, &ui.saturationStripView, &ui.zoneStripView, &ui.scopeView,
          &ui.magnifierView}) {
        d.add(*image);
    }
    for (const Control* c : {&ui.fitChart,           &ui.magnifierPanel,
                             &ui.xCoordinatesLabel,  &ui.yCoordinatesLabel,
                             &ui.segmentLabel,       &ui.selectionLabel,
                             &ui.readoutPanel,       &ui.rgbReadoutLabel,
                             &ui.colourReadoutLabel, &ui.helpLabel,
                             &ui.averageAddButton,   &ui.averageDeleteButton,
                             &ui.logAppendButton,    &ui.logSaveButton,
                             &ui.luminanceBox,       &ui.hueBox,
                             &ui.fitCurveBox,        &ui.rgbBox,
                             &ui.noisePanel,         &ui.noiseAveragingBar,
                             &ui.noiseScaleBar,      &ui.noiseLuminanceLabel,
                             &ui.noiseRedLabel,      &ui.noiseGreenLabel,
                             &ui.noiseBlueLabel,     &ui.noiseCbLabel,
                             &ui.noiseCrLabel,       &ui.noiseSaturationLabel,
                             &ui.noiseHueLabel,      &ui.scopeRotationControl,
                             &ui.foldedBar}) {
        d.add(*c);
    }
    d.add(static_cast<std::uint64_t>(ui.samplingTimerOn) | ui.splashTimerOn << 1 |
          ui.fadeTimerOn << 2 | ui.scopeInOverlay << 3);
    return d.value();
}

}  // namespace hueloupe
