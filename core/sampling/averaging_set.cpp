// The averaging set: each "+" press adds the patch means of every placed point to running sums
// (entry = point number, 1..100; entry 0, the pointer patch, is never added to), so the views
// can show the mean over all additions beside the live values.
#include "core/sampling/averaging_set.h"

#include <algorithm>
#include <climits>

#include "core/colour/model_channels.h"

namespace hueloupe {

namespace {

struct AveragedChroma {
    double relative;  // percent
    double absolute;  // the model's chroma unit
    double hue;       // degrees, -1 undefined
};

// Chroma and hue of an averaged chroma pair in the active model: the pair taken as Cb, Cr or as
// a*, b* (with a lightness of 0, which the chroma and hue do not use) in the model's polar form.
//
// In the saturation model the patch means of the chroma coordinates are the saturation vector
// S cos h, S sin h (percent), so the averaged pair is the mean saturation vector. Its length,
// C* of the CIE polar form, is the averaged saturation itself, in the same unit as the live
// chroma (S) and relative chroma (also S). The polar form's own relative chroma (C* / 1.35) and
// its saturation (which would need an L* the pair does not carry) mean nothing for such a
// vector, so both readings take the length.
AveragedChroma averagedChroma(ColourModel model, double first, double second) {
    if (model == ColourModel::Ych) {
        const ModelChannels c = ychChannelsOf(Ycbcr{.y = 0, .cb = first, .cr = second});
        return {c.chromaRelative, c.chroma, c.hue};
    }
    const ModelChannels c = cieChannelsOf(Lab{.l = 0, .a = first, .b = second}, ColourModel::Lch);
    if (model == ColourModel::Lch) {
        return {c.chromaRelative, c.chroma, c.hue};
    }
    return {c.chroma, c.chroma, c.hue};
}

}  // namespace

void onAverageAdd(AveragingSet& set, bool lineMode) {
    // Line mode: the press only refreshes the views, takes the snapshots and fills the clipboard.
    if (!lineMode) {
        set.addPending = true;
        if (set.additions < INT_MAX) {
            ++set.additions;
        }
    }
    set.takingSnapshot = true;
}

void finishAverageAdd(AveragingSet& set) {
    set.takingSnapshot = false;
}

void addToAveragingSet(AveragingSet& set, const Measurement& measurement, int pointCount,
                       ColourModel colourModel) {
    set.addPending = false;
    // A pending addition always comes with a count of at least one; the guard only keeps a
    // hand-set state from dividing by zero.
    const double count = std::max(set.additions, 1);
    const int last = std::min(pointCount, kMaxPointIndex);
    for (int i = 1; i <= last; ++i) {
        const PatchQuantities& mean = measurement.patches[i].mean;
        set.sumRed[i] += mean.red;
        set.sumGreen[i] += mean.green;
        set.sumBlue[i] += mean.blue;
        set.sumLuma[i] += mean.luma;
        set.sumCb[i] += mean.chromaCb;
        set.sumCr[i] += mean.chromaCr;

        const AveragedChroma chroma =
            averagedChroma(colourModel, set.sumCb[i] / count, set.sumCr[i] / count);
        set.averageSaturation[i] = chroma.relative;
        set.averageChroma[i] = chroma.absolute;
        set.averageHue[i] = chroma.hue;
    }
}

void onAverageDeletePress(AveragingSet& set, WindowModel& ui, const MouseInput& m) {
    if (m.left) {
        // The ui shows the snapshots of the last "+" press on both windows while this is set;
        // no pass runs until the button is released.
        set.showingSnapshot = true;
        ui.samplingTimerOn = false;
    }
    if (m.right) {
        clearAveragingSet(set);
    }
}

void onAverageDeleteRelease(AveragingSet& set, WindowModel& ui) {
    set.showingSnapshot = false;
    set.takingSnapshot = false;
    ui.samplingTimerOn = true;
}

void clearAveragingSet(AveragingSet& set) {
    set.addPending = false;
    set.additions = 0;
    for (PatchArray* a : {&set.sumRed, &set.sumGreen, &set.sumBlue, &set.sumLuma, &set.averageHue,
                          &set.averageChroma, &set.averageSaturation, &set.sumCb, &set.sumCr}) {
        std::fill(a->begin() + 1, a->end(), 0.0);
    }
}

}  // namespace hueloupe
