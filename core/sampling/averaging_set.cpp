// The averaging set: each "+" press adds the patch means of every placed point to running sums
// (entry = point number, 1..100; entry 0, the pointer patch, is never added to), so the views
// can show the mean over all additions beside the live values.
#include "core/sampling/averaging_set.h"

#include <algorithm>
#include <climits>

#include "core/loupe.h"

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
// LAB_C after the CIE polar step, is the averaged saturation itself, in the same unit as the
// live channel 4 (S) and channel 4 relative (also S). The step's own CH4REL (C* / 1.35) and its
// LAB_S (which would need an L* the pair does not carry) mean nothing for such a vector, so
// both readings take the length.
AveragedChroma averagedChroma(TColorSpace& cs, int indColorSpace, double first, double second) {
    cs.LAB_A = first;
    cs.LAB_B = second;
    cs.REC709_CB = first;
    cs.REC709_CR = second;
    if (indColorSpace == 0) {
        cs.CALCYCBCRTOYCH();
        return {cs.CH4REL, cs.CH4, cs.CH5};
    }
    cs.CALCLABTOLCH();
    if (indColorSpace == 1) {
        return {cs.CH4REL, cs.CH4, cs.CH5};
    }
    return {cs.LAB_C, cs.LAB_C, cs.CH5};
}

}  // namespace

void btAverageAddClick(Loupe& L) {
    auto& avg = L.st.avg;
    // Line mode: the press only refreshes the views, takes the snapshots and fills the clipboard.
    if (!lineMode(L.ui)) {
        avg.BOOLAVERAGEADD = true;
        if (avg.NUMAVERAGE < INT_MAX) {
            ++avg.NUMAVERAGE;
        }
    }
    L.st.log.BOOLNEWIMAGECOPY = true;
}

void finishAverageAdd(Loupe& L) {
    L.st.log.BOOLNEWIMAGECOPY = false;
}

void addToAveragingSet(Loupe& L) {
    auto& s = L.st;
    auto& avg = s.avg;
    const auto& st = s.stats;
    avg.BOOLAVERAGEADD = false;
    // A pending addition always comes with a count of at least one; the guard only keeps a
    // hand-set state from dividing by zero.
    const double count = std::max(avg.NUMAVERAGE, 1);
    const int last = std::min(s.points.NUMPOINTS, kMaxPointIndex);
    for (int i = 1; i <= last; ++i) {
        avg.ARRAVERAGER[i] += st.ARRRAV[i];
        avg.ARRAVERAGEG[i] += st.ARRGAV[i];
        avg.ARRAVERAGEB[i] += st.ARRBAV[i];
        avg.ARRAVERAGEY[i] += st.ARRCH1AV[i];
        avg.ARRAVERAGECB[i] += st.ARRCH2AV[i];
        avg.ARRAVERAGECR[i] += st.ARRCH3AV[i];

        const AveragedChroma chroma =
            averagedChroma(s.colours.COLORSPACEAV, s.views.INDCOLORSPACE,
                           avg.ARRAVERAGECB[i] / count, avg.ARRAVERAGECR[i] / count);
        avg.ARRAVERAGESAT_REL[i] = chroma.relative;
        avg.ARRAVERAGESAT[i] = chroma.absolute;
        avg.ARRAVERAGEHUE[i] = chroma.hue;

        avg.ARRAVERAGEPX[i] += s.points.ARRPX[i];
        avg.ARRAVERAGEPY[i] += s.points.ARRPY[i];
    }
}

void btAverageDeleteMouseDown(Loupe& L, const MouseInput& m) {
    if (m.left) {
        // The ui shows the snapshots of the last "+" press on both windows while this is set;
        // no pass runs until the button is released.
        L.st.log.BOOLSHOWIMAGECOPY = true;
        L.ui.Timer1Enabled = false;
    }
    if (m.right) {
        clearAveragingSet(L);
    }
}

void btAverageDeleteMouseUp(Loupe& L) {
    L.st.log.BOOLSHOWIMAGECOPY = false;
    L.st.log.BOOLNEWIMAGECOPY = false;
    L.ui.Timer1Enabled = true;
}

void clearAveragingSet(Loupe& L) {
    auto& avg = L.st.avg;
    avg.BOOLAVERAGEADD = false;
    avg.NUMAVERAGE = 0;
    for (PatchArray* a :
         {&avg.ARRAVERAGER, &avg.ARRAVERAGEG, &avg.ARRAVERAGEB, &avg.ARRAVERAGEY,
          &avg.ARRAVERAGEHUE, &avg.ARRAVERAGESAT, &avg.ARRAVERAGESAT_REL, &avg.ARRAVERAGECB,
          &avg.ARRAVERAGECR, &avg.ARRAVERAGEPX, &avg.ARRAVERAGEPY}) {
        std::fill(a->begin() + 1, a->end(), 0.0);
    }
}

}  // namespace hueloupe
