// The averaging set: each "+" press adds the patch means of every placed point to running sums
// (entry = point number, 1..100; entry 0, the pointer patch, is never added to), so the views
// can show the mean over all additions beside the live values.
#include "core/sampling/averaging_set.h"

#include <algorithm>
#include <climits>

#include "core/model/loupe.h"

namespace hueloupe {

namespace {

struct AveragedChroma {
    double relative;  // percent
    double absolute;  // the model's chroma unit
    double hue;       // degrees, -1 undefined
};

// Chroma and hue of an averaged chroma pair in the active model. The pair goes into the record
// both as a*, b* and as Cb, Cr; the polar step of the model then gives chroma and hue.
//
// In the saturation model (2) the patch means of channels 2 and 3 are the saturation vector
// S cos h, S sin h (percent), so the averaged pair is the mean saturation vector. Its length,
// labChroma after the CIE polar step, is the averaged saturation itself, in the same unit as the
// live channel 4 (S) and channel 4 relative (also S). The step's own channelChromaRelative (C*
// / 1.35) and its labSaturation (which would need an L* the pair does not carry) mean nothing for
// such a vector, so both readings take the length.
AveragedChroma averagedChroma(ColourReading& cs, int modelIndex, double first, double second) {
    cs.labA = first;
    cs.labB = second;
    cs.rec709Cb = first;
    cs.rec709Cr = second;
    if (modelIndex == 0) {
        cs.ycbcrToYch();
        return {cs.channelChromaRelative, cs.channelChroma, cs.channelHue};
    }
    cs.labToLch();
    if (modelIndex == 1) {
        return {cs.channelChromaRelative, cs.channelChroma, cs.channelHue};
    }
    return {cs.labChroma, cs.labChroma, cs.channelHue};
}

}  // namespace

void onAverageAdd(Loupe& L) {
    auto& avg = L.st.avg;
    // Line mode: the press only refreshes the views, takes the snapshots and fills the clipboard.
    if (!lineMode(L.ui)) {
        avg.addPending = true;
        if (avg.additions < INT_MAX) {
            ++avg.additions;
        }
    }
    L.st.log.takingSnapshot = true;
}

void finishAverageAdd(Loupe& L) {
    L.st.log.takingSnapshot = false;
}

void addToAveragingSet(Loupe& L) {
    auto& s = L.st;
    auto& avg = s.avg;
    const auto& st = s.stats;
    avg.addPending = false;
    // A pending addition always comes with a count of at least one; the guard only keeps a
    // hand-set state from dividing by zero.
    const double count = std::max(avg.additions, 1);
    const int last = std::min(s.points.count, kMaxPointIndex);
    for (int i = 1; i <= last; ++i) {
        avg.sumRed[i] += st.meanRed[i];
        avg.sumGreen[i] += st.meanGreen[i];
        avg.sumBlue[i] += st.meanBlue[i];
        avg.sumLuma[i] += st.meanLuma[i];
        avg.sumCb[i] += st.meanCb[i];
        avg.sumCr[i] += st.meanCr[i];

        const AveragedChroma chroma = averagedChroma(s.colours.averagedRecord, s.views.colourModel,
                                                     avg.sumCb[i] / count, avg.sumCr[i] / count);
        avg.averageSaturation[i] = chroma.relative;
        avg.averageChroma[i] = chroma.absolute;
        avg.averageHue[i] = chroma.hue;
    }
}

void onAverageDeletePress(Loupe& L, const MouseInput& m) {
    if (m.left) {
        // The ui shows the snapshots of the last "+" press on both windows while this is set;
        // no pass runs until the button is released.
        L.st.log.showingSnapshot = true;
        L.ui.samplingTimerOn = false;
    }
    if (m.right) {
        clearAveragingSet(L);
    }
}

void onAverageDeleteRelease(Loupe& L) {
    L.st.log.showingSnapshot = false;
    L.st.log.takingSnapshot = false;
    L.ui.samplingTimerOn = true;
}

void clearAveragingSet(Loupe& L) {
    auto& avg = L.st.avg;
    avg.addPending = false;
    avg.additions = 0;
    for (PatchArray* a : {&avg.sumRed, &avg.sumGreen, &avg.sumBlue, &avg.sumLuma, &avg.averageHue,
                          &avg.averageChroma, &avg.averageSaturation, &avg.sumCb, &avg.sumCr}) {
        std::fill(a->begin() + 1, a->end(), 0.0);
    }
}

}  // namespace hueloupe
