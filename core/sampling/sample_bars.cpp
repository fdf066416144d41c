// The sample bar view and the level strip. Every call here is a fixed piece of the picture:
// the order of the calls is the drawing order, and it matters where translucent marks overlap.
#include "core/sampling/sample_bars.h"

#include <algorithm>

#include "core/loupe.h"

namespace hueloupe {

namespace {

// Quantity colours of this view (the line plot uses the trace colours instead, where hue and
// saturation swap magenta and yellow).
constexpr TBGRAPixel kWhite = BGRA(255, 255, 255);
constexpr TBGRAPixel kRed = BGRA(255, 32, 32);
constexpr TBGRAPixel kGreen = BGRA(0, 255, 0);
constexpr TBGRAPixel kBlue = BGRA(64, 150, 255);
constexpr TBGRAPixel kYellow = BGRA(255, 255, 0);
constexpr TBGRAPixel kMagenta = BGRA(255, 0, 255);

constexpr TBGRAPixel kScaleLine = BGRA(128, 64, 0);
constexpr TBGRAPixel kGrid = BGRA(64, 64, 64);
constexpr TBGRAPixel kStripGrid = BGRA(90, 90, 90);
constexpr TBGRAPixel kBracket = BGRA(255, 128, 0);

constexpr TBGRAPixel withAlpha(TBGRAPixel c, int alpha) {
    return BGRA(c.red, c.green, c.blue, alpha);
}

// Trunc toward zero; values far outside the int range (which no real level reaches) are held
// at a large bound so the conversion stays defined and the drawing clips them away.
int truncToInt(double x) {
    constexpr double kBound = 1.0e9;
    if (!(x > -kBound)) {
        return -static_cast<int>(kBound);
    }
    if (x > kBound) {
        return static_cast<int>(kBound);
    }
    return static_cast<int>(x);
}

int levelRow(double v, double scale) {
    return truncToInt((258.0 - v) * scale);
}
int hueLevel(double degrees) {
    return truncToInt(degrees / 360.0 * 255.0);
}
int saturationLevel(double percent) {
    return truncToInt(255.0 * percent / 100.0);
}

struct Checks {
    bool y;
    bool rgb;
    bool hue;
};

Checks checks(const Loupe& L) {
    return {L.ui.cbY.checked, L.ui.cbRGB.checked, L.ui.cbHUE.checked};
}

// The mean colour of the averaging set of patch I; NUMAVERAGE > 0 is tested by the callers.
TBGRAPixel averageColour(const AveragingSet& a, int i) {
    const double n = a.NUMAVERAGE;
    return BGRA(truncToInt(a.ARRAVERAGER[i] / n), truncToInt(a.ARRAVERAGEG[i] / n),
                truncToInt(a.ARRAVERAGEB[i] / n));
}

// The averaging-set markers of patch I: bars 2 * halfHeight rows high around each level,
// alpha 128, from column x to x2. Shared by the bar view and the level strip.
void drawAveragingMarkers(BGRABitmap& bmp, const Loupe& L, int i, int x, int x2, double scale,
                          int halfHeight) {
    const auto& a = L.st.avg;
    const double n = a.NUMAVERAGE;
    const Checks c = checks(L);
    auto mark = [&](double v, TBGRAPixel colour) {
        const int y = levelRow(v, scale);
        bmp.FillRect(x, y - halfHeight, x2, y + halfHeight, withAlpha(colour, 128));
    };
    if (c.y) {
        mark(truncToInt(a.ARRAVERAGEY[i] / n), kWhite);
    }
    if (c.rgb) {
        mark(truncToInt(a.ARRAVERAGER[i] / n), kRed);
        mark(truncToInt(a.ARRAVERAGEG[i] / n), kGreen);
        mark(truncToInt(a.ARRAVERAGEB[i] / n), kBlue);
    }
    if (c.hue) {
        mark(hueLevel(a.ARRAVERAGEHUE[i]), kYellow);
        // The saturation is truncated before scaling and the level is not truncated again.
        mark(255.0 * truncToInt(a.ARRAVERAGESAT_REL[i]) / 100.0, kMagenta);
    }
}

bool validIndex(int i) {
    return i >= 0 && i <= kMaxPointIndex;
}

// FillRect(x, y, x2, y2) of an opaque colour for x < x2, y < y2. An opaque fill stores the
// colour exactly, so the per-sample marks and thumbnail pixels (a few pixels each, some 20,000
// times a pass with 51 patches) are stored one by one, skipping the general fill's set-up.
inline void fillOpaque(BGRABitmap& bmp, int x, int y, int x2, int y2, TBGRAPixel c) {
    const int left = std::max(x, 0);
    const int right = std::min(x2, bmp.width());
    const int top = std::max(y, 0);
    const int bottom = std::min(y2, bmp.height());
    for (int row = top; row < bottom; ++row) {
        TBGRAPixel* line = bmp.scanline(row);
        for (int col = left; col < right; ++col) {
            line[col] = c;
        }
    }
}

// ZOOM12 as the patch loop reads it (a value below 1 is read as 1).
int zoomOf(const Loupe& L) {
    return std::max(L.st.views.ZOOM12, 1);
}

}  // namespace

void drawSampleBarFrame(Loupe& L) {
    auto& s = L.st;
    BGRABitmap& bmp = s.bmp.BMP2;
    const double ihf = s.scales.IHF;
    const int scaleBottom = truncToInt(ihf * 255) + 6;
    bmp.DrawVertLine(0, 0, scaleBottom, kScaleLine);
    bmp.DrawVertLine(24, 0, scaleBottom, kScaleLine);
    const int gridEnd = s.points.NUMPOINTS * 24 + 24;
    for (const int level : {64, 128, 192}) {
        bmp.DrawHorizLine(0, truncToInt(ihf * level) + 3, gridEnd, kGrid);
    }
    // No patch in range is selected: column 0 carries the bracket.
    if (s.points.NUMSELECT == 0 || s.points.NUMSELECT > s.points.NUMPOINTS) {
        const int bottom = truncToInt(ihf * 255) + 28;
        bmp.FillRect(0, 0, 1, bottom, kBracket);
        bmp.FillRect(24, 0, 25, bottom, kBracket);
    }
}

void drawSampleBarSample(Loupe& L, int I, int J, int K) {
    auto& s = L.st;
    BGRABitmap& bmp = s.bmp.BMP2;
    const auto& v = s.sample;
    const int z = zoomOf(L);
    const int x1 = I * 24 + 3 + J * z;
    const int x2 = x1 + z;
    if (s.views.IMG2VIEW == 1) {
        const double ihf = s.scales.IHF;
        const Checks c = checks(L);
        // Every sample of a column J draws into the same x range: the column shows the spread.
        auto mark = [&](int level, TBGRAPixel colour) {
            const int y = levelRow(level, ihf);
            fillOpaque(bmp, x1, y - 1, x2, y + 1, colour);
        };
        if (c.y) {
            mark(v.LUMY, kWhite);
        }
        if (c.rgb) {
            mark(v.MOUSERED, kRed);
            mark(v.MOUSEGREEN, kGreen);
            mark(v.MOUSEBLUE, kBlue);
        }
        if (c.hue) {
            mark(hueLevel(v.HUE_709), kYellow);
            mark(saturationLevel(v.SAT_709), kMagenta);
        }
    }
    // The thumbnail: 20 x 20 pixels from row IH - 19 down (its last row falls outside).
    const int top = K * z + s.scales.IH - 19;
    fillOpaque(bmp, x1, top, x2, top + z, BGRA(v.MOUSERED, v.MOUSEGREEN, v.MOUSEBLUE));
}

void drawPatchMeanBars(Loupe& L, int I) {
    if (!validIndex(I)) {
        return;
    }
    auto& s = L.st;
    BGRABitmap& bmp = s.bmp.BMP2;
    const auto& st = s.stats;
    const int view = s.views.IMG2VIEW;
    const int x = I * 24 + 3;
    const int x2 = I * 24 + 23;
    if (view == 2 || view == 3) {
        const double ihf = s.scales.IHF;
        const Checks c = checks(L);
        auto bar = [&](int level, TBGRAPixel colour) {
            const int y = levelRow(level, ihf);
            bmp.FillRect(x, y - 1, x2, y + 1, colour);
        };
        if (c.y) {
            bar(truncToInt(st.ARRCH1AV[I]), kWhite);
        }
        if (c.rgb) {
            bar(truncToInt(st.ARRRAV[I]), kRed);
            bar(truncToInt(st.ARRGAV[I]), kGreen);
            bar(truncToInt(st.ARRBAV[I]), kBlue);
        }
        if (c.hue) {
            bar(hueLevel(st.ARRCH5AV[I]), kYellow);
            bar(saturationLevel(st.ARRCH4RELAV[I]), kMagenta);
        }
    }
    const bool markersHere = (view == 2 && I == s.points.NUMSELECT) || view == 3;
    if (markersHere && s.avg.NUMAVERAGE > 0 && I > 0) {
        drawAveragingMarkers(bmp, L, I, x, x2, s.scales.IHF, 4);
    }
}

void drawSelectedLevelLines(Loupe& L, int I) {
    if (!validIndex(I)) {
        return;
    }
    auto& s = L.st;
    BGRABitmap& bmp = s.bmp.BMP2;
    const auto& st = s.stats;
    const double ihf = s.scales.IHF;
    const int width = L.ui.Image2.width;
    const Checks c = checks(L);
    auto line = [&](int level, TBGRAPixel colour) {
        bmp.DrawHorizLine(0, levelRow(level, ihf), width, withAlpha(colour, 128));
    };
    if (c.rgb) {
        line(truncToInt(st.ARRRAV[I]), kRed);
        line(truncToInt(st.ARRGAV[I]), kGreen);
        line(truncToInt(st.ARRBAV[I]), kBlue);
    }
    if (c.y) {
        line(truncToInt(st.ARRCH1AV[I]), kWhite);
    }
    if (c.hue) {
        line(saturationLevel(st.ARRCH4RELAV[I]), kMagenta);
        line(hueLevel(st.ARRCH5AV[I]), kYellow);
    }
}

void drawPatchDeviationsAndSwatch(Loupe& L, int I) {
    if (!validIndex(I)) {
        return;
    }
    auto& s = L.st;
    BGRABitmap& bmp = s.bmp.BMP2;
    const auto& st = s.stats;
    const double ihf = s.scales.IHF;
    const int x = I * 24;
    if (L.ui.cbLumRes.checked) {
        // Ten levels per unit of deviation, up from the zero-level row.
        const int zeroRow = truncToInt(ihf * 258);
        auto bar = [&](int from, double deviation, TBGRAPixel colour) {
            const int top = truncToInt((258.0 - 10.0 * deviation) * ihf) + 2;
            bmp.FillRect(x + from, zeroRow, x + from + 5, top, colour);
        };
        bar(2, st.ARRCH1STDV[I], kWhite);
        bar(7, st.ARRCH2STDV[I], BGRA(200, 70, 0));
        bar(12, st.ARRCH3STDV[I], BGRA(200, 200, 0));
        bar(17, st.ARRCOLORDISTNEIGHBOUR[I], BGRA(159, 159, 159));
    }
    bmp.DrawVertLine(x + 24, 0, truncToInt(ihf * 255) + 6, kScaleLine);
    if (s.avg.NUMAVERAGE > 0 && I > 0) {
        const int ih = s.scales.IH;
        bmp.FillRect(x + 3, ih, x + 23, ih - 9, averageColour(s.avg, I));
    }
}

void drawSelectionBracket(Loupe& L, int I) {
    auto& s = L.st;
    BGRABitmap& bmp = s.bmp.BMP2;
    const int bottom = truncToInt(s.scales.IHF * 255) + 28;
    bmp.FillRect(I * 24, 0, I * 24 + 1, bottom, kBracket);
    bmp.FillRect(I * 24 + 24, 0, I * 24 + 25, bottom, kBracket);
}

void drawLevelStripBackground(Loupe& L, int I) {
    if (!validIndex(I)) {
        return;
    }
    auto& s = L.st;
    BGRABitmap& bmp = s.bmp.BMP8;
    const double ihf8 = s.scales.IHF8;
    bmp.FillRect(0, 0, 28, truncToInt(ihf8 * 255) + 6, BGRA(0, 0, 0));
    if (s.avg.NUMAVERAGE > 0 && I > 0) {
        drawAveragingMarkers(bmp, L, I, 0, 30, ihf8, 6);
    }
}

namespace {

// One sample of the level strip. The opaque parts (orange bars, mean bars, grid) are the same
// for every sample and cover whatever translucent marks earlier samples left on them, so the
// picture only depends on the marks of all samples plus the full sequence of the last one:
// withOpaque is false for the samples before the last.
void levelStripSample(Loupe& L, int I, int J, bool withOpaque) {
    auto& s = L.st;
    BGRABitmap& bmp = s.bmp.BMP8;
    const auto& st = s.stats;
    const auto& v = s.sample;
    const double ihf8 = s.scales.IHF8;
    const int z = zoomOf(L);
    const int x1 = J * z + 3;
    const int x2 = x1 + z;
    const Checks c = checks(L);

    if (withOpaque) {
        const int bottom = truncToInt(ihf8 * 255) + 6;
        bmp.FillRect(0, 0, 1, bottom, kBracket);
        bmp.FillRect(24, 0, 25, bottom, kBracket);
    }
    // Drawn again for every sample, the opaque mean bars stay on top of the translucent marks
    // of the samples before.
    auto meanBar = [&](int level, TBGRAPixel colour) {
        if (withOpaque) {
            const int y = levelRow(level, ihf8);
            bmp.FillRect(0, y - 2, 30, y + 2, colour);
        }
    };
    auto mark = [&](int level, TBGRAPixel colour, DrawMode mode) {
        const int y = levelRow(level, ihf8);
        bmp.FillRect(x1, y - 1, x2, y + 1, colour, mode);
    };
    if (c.y) {
        meanBar(truncToInt(st.ARRCH1AV[I]), kWhite);
        mark(v.LUMY, withAlpha(kWhite, 127), dmLinearBlend);
    }
    if (c.rgb) {
        meanBar(truncToInt(st.ARRRAV[I]), kRed);
        meanBar(truncToInt(st.ARRGAV[I]), kGreen);
        meanBar(truncToInt(st.ARRBAV[I]), kBlue);
        mark(v.MOUSERED, withAlpha(kRed, 96), dmDrawWithTransparency);
        mark(v.MOUSEGREEN, withAlpha(kGreen, 96), dmDrawWithTransparency);
        mark(v.MOUSEBLUE, withAlpha(kBlue, 96), dmDrawWithTransparency);
    }
    if (c.hue) {
        meanBar(saturationLevel(st.ARRCH4RELAV[I]), kMagenta);
        meanBar(hueLevel(st.ARRCH5AV[I]), kYellow);
        mark(hueLevel(v.HUE_709), withAlpha(kYellow, 127), dmLinearBlend);
        mark(saturationLevel(v.SAT_709), withAlpha(kMagenta, 127), dmLinearBlend);
    }
    if (withOpaque) {
        for (const int level : {64, 128, 192, 256}) {
            bmp.DrawHorizLine(0, truncToInt(ihf8 * level) + 3, 24, kStripGrid);
        }
    }
}

}  // namespace

void drawLevelStripSample(Loupe& L, int I, int J) {
    if (validIndex(I)) {
        levelStripSample(L, I, J, true);
    }
}

void drawLevelStripMarks(Loupe& L, int I, int J) {
    if (validIndex(I)) {
        levelStripSample(L, I, J, false);
    }
}

}  // namespace hueloupe
