// The patch loop: every measuring point (index 0 is the pointer) is sampled as a small square
// of screen pixels, each pixel converted in the shared colour record and accumulated into the
// patch means, the deviations against the previous pass's means and the neighbour distance.
// The views of each patch are drawn from here at their fixed places in the loop.
#include "core/sampling/patch_sampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/colour/colour_helpers.h"
#include "core/loupe.h"
#include "core/sampling/magnifier.h"
#include "core/sampling/readouts.h"
#include "core/sampling/sample_bars.h"
#include "core/scope/traces.h"

namespace hueloupe {

namespace {

constexpr int kQuantities = 9;

// The nine sampled quantities of one pixel, in the order of the statistics arrays.
using Quantities = std::array<double, kQuantities>;

std::array<PatchArray*, kQuantities> meanArrays(PatchStatistics& st) {
    return {&st.ARRRAV,   &st.ARRGAV,   &st.ARRBAV,      &st.ARRCH1AV, &st.ARRCH2AV,
            &st.ARRCH3AV, &st.ARRCH4AV, &st.ARRCH4RELAV, &st.ARRCH5AV};
}

std::array<PatchArray*, kQuantities> deviationArrays(PatchStatistics& st) {
    return {&st.ARRRSTDV,   &st.ARRGSTDV,   &st.ARRBSTDV,      &st.ARRCH1STDV, &st.ARRCH2STDV,
            &st.ARRCH3STDV, &st.ARRCH4STDV, &st.ARRCH4RELSTDV, &st.ARRCH5STDV};
}

std::array<PatchArray*, kQuantities> referenceArrays(PatchStatistics& st) {
    return {&st.ARRRAV_C,   &st.ARRGAV_C,   &st.ARRBAV_C,      &st.ARRCH1AV_C, &st.ARRCH2AV_C,
            &st.ARRCH3AV_C, &st.ARRCH4AV_C, &st.ARRCH4RELAV_C, &st.ARRCH5AV_C};
}

bool insideCapture(const CaptureState& c, int x, int y) {
    return x >= 0 && x < c.SCREENBITMAPWIDTH && y >= 0 && y < c.SCREENBITMAPHEIGHT &&
           c.SCREENIMAGE.contains(x, y);
}

// Reads screen pixel (x, y) into a colour record, or resets the record to black outside the
// capture (such a sample is still counted). Returns whether a pixel was read.
bool readPixel(const CaptureState& c, int x, int y, TColorSpace& cs, std::uint32_t& colour) {
    if (!insideCapture(c, x, y)) {
        cs.INIT();
        return false;
    }
    colour = c.SCREENIMAGE.colorAt(x, y);
    cs.R = colorRed(colour);
    cs.G = colorGreen(colour);
    cs.B = colorBlue(colour);
    return true;
}

// Sample steps 1 to 4: read, copy the components, convert, and leave the values of the sample
// where the drawing steps read them.
void takeSample(Loupe& L, int x, int y) {
    auto& s = L.st;
    TColorSpace& cs = s.colours.COLORSPACE;
    readPixel(s.capture, x, y, cs, s.sample.TGCOLOR);
    s.sample.MOUSERED = cs.R;
    s.sample.MOUSEGREEN = cs.G;
    s.sample.MOUSEBLUE = cs.B;
    convertRgb(cs, s.views.INDCOLORSPACE);
    s.sample.LUMY = static_cast<int>(255 * cs.CH1 / 100);
    s.sample.CB_709 = cs.CH2;
    s.sample.CR_709 = cs.CH3;
    s.sample.SAT_709 = cs.CH4REL;
    s.sample.HUE_709 = cs.CH5;
}

// Samples of this patch go to the vectorscope: placed points well inside the capture in
// multi-patch mode, and always the selected patch. Compared in floating point.
bool plotsOnScope(const Loupe& L, int i, const PatchGeometry& g) {
    const auto& s = L.st;
    if (i == s.points.NUMSELECT) {
        return true;
    }
    const double px = s.points.ARRPX[i];
    const double py = s.points.ARRPY[i];
    const double w = s.capture.SCREENBITMAPWIDTH;
    const double h = s.capture.SCREENBITMAPHEIGHT;
    return !lineMode(L.ui) && g.half < px && px < w - g.half && g.half < py && py < h - g.half &&
           i > 0;
}

// One screen pixel of a patch as the sums need it: its colour and its converted channels.
struct PixelValues {
    std::uint32_t colour;  // the pixel read, 0x00BBGGRR (valid when inside)
    bool inside;
    int r, g, b;
    int lumy;
    double ch1, ch2, ch3, ch4, ch4rel, ch5;
};

// Written in place: the cells are filled some 20,000 times a pass.
void storeValues(PixelValues& v, const TColorSpace& cs, std::uint32_t colour, bool inside) {
    v.colour = colour;
    v.inside = inside;
    v.r = cs.R;
    v.g = cs.G;
    v.b = cs.B;
    v.lumy = static_cast<int>(255 * cs.CH1 / 100);
    v.ch1 = cs.CH1;
    v.ch2 = cs.CH2;
    v.ch3 = cs.CH3;
    v.ch4 = cs.CH4;
    v.ch4rel = cs.CH4REL;
    v.ch5 = cs.CH5;
}

constexpr int kMaxSide = 21;  // 20 samples per side at ZOOM12 = 1, plus the neighbours' edge

// The pixels of one patch and of its neighbours' edge, converted once each. The diagonal
// neighbour of sample (J, K) is the pixel of sample (J + 1, K + 1), so a patch of S x S samples
// needs (S + 1)^2 conversions instead of 2 S^2. The samples are converted in the shared record
// in the loop's order and the edge pixels in the neighbour record, the last neighbour last, so
// both records end as a pixel-by-pixel loop leaves them (the conversions are pure functions of
// R, G, B and the model).
class PatchPixels {
public:
    PatchPixels(Loupe& L, int px, int py, const PatchGeometry& g) : side_(g.last + 2) {
        auto& s = L.st;
        const int model = s.views.INDCOLORSPACE;
        // What each record last converted here: a pixel of the same colour as the record's
        // previous one (flat areas, interface colours) takes the record's values as they are.
        Converted lastSample;
        Converted lastEdge;
        for (int j = 0; j < side_; ++j) {
            for (int k = 0; k < side_; ++k) {
                const bool sample = j < side_ - 1 && k < side_ - 1;
                TColorSpace& cs = sample ? s.colours.COLORSPACE : s.colours.COLORSPACENEIGHBOUR;
                Converted& last = sample ? lastSample : lastEdge;
                // The edge column and row are the neighbours' J + 1 and K + 1.
                const int x = g.at(px, j);
                const int y = g.at(py, k);
                std::uint32_t colour = 0;
                const bool inside = readPixel(s.capture, x, y, cs, colour);
                if (!(inside && last.valid && last.colour == colour)) {
                    convertRgb(cs, model);
                    last = {inside, colour};
                }
                storeValues(cells_[static_cast<std::size_t>(j * side_ + k)], cs, colour, inside);
            }
        }
    }

    const PixelValues& operator()(int j, int k) const {
        return cells_[static_cast<std::size_t>(j * side_ + k)];
    }

private:
    struct Converted {
        bool valid = false;  // a pixel read from the capture was converted
        std::uint32_t colour = 0;
    };

    int side_;
    // Only the first side_ * side_ cells are used; each is written before it is read.
    std::array<PixelValues, kMaxSide * kMaxSide> cells_;
};

// Loop step 1: every sample of patch I, its sums and its per-sample drawing.
void samplePatch(Loupe& L, int i, const PatchGeometry& g) {
    auto& s = L.st;
    auto& st = s.stats;
    auto& v = s.sample;
    const bool toScope = plotsOnScope(L, i, g);
    const auto means = meanArrays(st);
    const auto deviations = deviationArrays(st);
    const auto references = referenceArrays(st);
    const PatchPixels pixels(L, s.points.ARRPX[i], s.points.ARRPY[i], g);

    // The sums run in the loop's order, so they are the very sums of a pixel-by-pixel loop.
    Quantities sum{};
    Quantities squares{};
    Quantities reference{};
    for (int n = 0; n < kQuantities; ++n) {
        sum[n] = (*means[n])[i];
        squares[n] = (*deviations[n])[i];
        reference[n] = (*references[n])[i];
    }
    double distance = st.ARRCOLORDISTNEIGHBOUR[i];

    for (int j = 0; j <= g.last; ++j) {
        for (int k = 0; k <= g.last; ++k) {
            const PixelValues& p = pixels(j, k);
            const PixelValues& nb = pixels(j + 1, k + 1);
            if (p.inside) {
                v.TGCOLOR = p.colour;
            }
            if (nb.inside) {
                v.TGCOLORNEIGHBOUR = nb.colour;
            }
            v.MOUSERED = p.r;
            v.MOUSEGREEN = p.g;
            v.MOUSEBLUE = p.b;
            v.LUMY = p.lumy;
            v.CB_709 = p.ch2;
            v.CR_709 = p.ch3;
            v.SAT_709 = p.ch4rel;
            v.HUE_709 = p.ch5;

            const Quantities q = {static_cast<double>(p.r),
                                  static_cast<double>(p.g),
                                  static_cast<double>(p.b),
                                  static_cast<double>(p.lumy),
                                  p.ch2,
                                  p.ch3,
                                  p.ch4,
                                  p.ch4rel,
                                  p.ch5};
            for (int n = 0; n < kQuantities; ++n) {
                sum[n] += q[n];
                const double d = reference[n] - q[n];
                squares[n] += d * d;
            }
            // The first channel in levels, not truncated here.
            const double d1 = 255 * nb.ch1 / 100 - 255 * p.ch1 / 100;
            const double d2 = nb.ch2 - p.ch2;
            const double d3 = nb.ch3 - p.ch3;
            distance = distance + d1 * d1 + d2 * d2 + d3 * d3;

            if (toScope) {
                DrawVScope1(L, v.CB_709, v.CR_709, 0);
            }
            drawSampleBarSample(L, i, j, k);
        }
    }
    for (int n = 0; n < kQuantities; ++n) {
        (*means[n])[i] = sum[n];
        (*deviations[n])[i] = squares[n];
    }
    st.ARRCOLORDISTNEIGHBOUR[i] = distance;
}

// Loop steps 2 to 4: means, deviations and the references of the next pass.
void finishPatchStatistics(PatchStatistics& st, int i, double n) {
    const auto means = meanArrays(st);
    const auto deviations = deviationArrays(st);
    const auto references = referenceArrays(st);
    for (int q = 0; q < kQuantities; ++q) {
        (*means[q])[i] /= n;
        (*deviations[q])[i] = std::sqrt((*deviations[q])[i] / n);
    }
    st.ARRCOLORDISTNEIGHBOUR[i] = std::sqrt(st.ARRCOLORDISTNEIGHBOUR[i] / n);
    for (int q = 0; q < kQuantities; ++q) {
        (*references[q])[i] = (*means[q])[i];
    }
}

// Loop step 8: readouts, bracket and the position labels of the selected patch.
void showSelectedPatch(Loupe& L, int i) {
    auto& s = L.st;
    if (s.line.BOOLCOLAREA || s.line.BOOLCOLAREA2) {
        // A plot cursor stands in the colour strip of the line plot: show its colour.
        DisplayValues(L, s.sample.MOUSERED4, s.sample.MOUSEGREEN4, s.sample.MOUSEBLUE4);
    } else {
        DisplayValues(L, static_cast<int>(s.stats.ARRRAV[i]), static_cast<int>(s.stats.ARRGAV[i]),
                      static_cast<int>(s.stats.ARRBAV[i]));
    }
    drawSelectionBracket(L, i);
    if (!lineMode(L.ui)) {
        const std::string sel = std::to_string(s.points.NUMSELECT);
        L.ui.Label4.caption = "x" + sel + ":" + std::to_string(s.points.ARRPX[i]) +
                              " x:" + std::to_string(s.sample.MOUSEPOSX);
        L.ui.Label5.caption = "y" + sel + ":" + std::to_string(s.points.ARRPY[i]) +
                              " y:" + std::to_string(s.sample.MOUSEPOSY);
        L.ui.Label6.caption.clear();
    }
}

}  // namespace

PatchGeometry patchGeometry(int zoom12) {
    PatchGeometry g;
    g.zoom = std::max(zoom12, 1);
    const double z = g.zoom;
    g.half = 10.0 / z;
    g.last = static_cast<int>(20.0 / z - 1.0);
    g.count = (400.0 / z) / z;
    return g;
}

void clearPatchStatistics(Loupe& L) {
    auto& st = L.st.stats;
    const int last = std::min(L.st.points.NUMPOINTS, kMaxPointIndex);
    const auto means = meanArrays(st);
    const auto deviations = deviationArrays(st);
    for (int i = 0; i <= last; ++i) {
        for (int q = 0; q < kQuantities; ++q) {
            (*means[q])[i] = 0;
            (*deviations[q])[i] = 0;
        }
        st.ARRCOLORDISTNEIGHBOUR[i] = 0;
    }
}

void runPatchLoop(Loupe& L) {
    auto& s = L.st;
    const PatchGeometry g = patchGeometry(s.views.ZOOM12);
    const int last = std::min(s.points.NUMPOINTS, kMaxPointIndex);
    for (int i = 0; i <= last; ++i) {
        const bool selected = i == s.points.NUMSELECT;
        samplePatch(L, i, g);
        finishPatchStatistics(s.stats, i, g.count);
        drawPatchMeanBars(L, i);
        if (selected) {
            if (s.views.IMG12VIEW == 2 && i > 0) {
                drawMagnifierSwatch(L, i);
            }
            drawSelectedLevelLines(L, i);
        }
        drawPatchDeviationsAndSwatch(L, i);
        if (selected) {
            showSelectedPatch(L, i);
        }
        if (s.avg.NUMAVERAGE > 0) {
            // Entry 0 is always zero, so the pointer patch plots the origin.
            const double n = s.avg.NUMAVERAGE;
            DrawVScope3(L, s.avg.ARRAVERAGECB[i] / n, s.avg.ARRAVERAGECR[i] / n);
        }
    }
}

void sampleSelectedPatchAgain(Loupe& L) {
    auto& s = L.st;
    // Also past NUMPOINTS: the stale stored position is sampled then.
    const int i = s.points.NUMSELECT;
    if (i < 0 || i > kMaxPointIndex) {
        return;
    }
    const PatchGeometry g = patchGeometry(s.views.ZOOM12);
    const int px = s.points.ARRPX[i];
    const int py = s.points.ARRPY[i];
    drawLevelStripBackground(L, i);
    for (int j = 0; j <= g.last; ++j) {
        for (int k = 0; k <= g.last; ++k) {
            takeSample(L, g.at(px, j), g.at(py, k));
            DrawVScope1(L, s.sample.CB_709, s.sample.CR_709, 1);
            if (j == g.last && k == g.last) {
                drawLevelStripSample(L, i, j);
            } else {
                drawLevelStripMarks(L, i, j);
            }
        }
    }
}

}  // namespace hueloupe
