// The column pass: one sample per plot column, drawn as curves, noise curves and colour area,
// with the column cursors and the peak/valley lists of the luminance curve.
#include "core/plot/waveform.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/colour/colour_helpers.h"
#include "core/loupe.h"
#include "core/plot/line_sampling.h"
#include "core/plot/moving_sums.h"
#include "core/plot/plot_cursors.h"
#include "core/plot/plot_geometry.h"

namespace hueloupe::plot {

namespace {

// A noise curve: its channel, check box, colour and gain.
struct NoiseCurve {
    SumChannel channel;
    Control WindowModel::*checkBox;
    TBGRAPixel TraceColours::*colour;
    int gain;
};

// Table order is drawing order.
constexpr std::array<NoiseCurve, 8> kNoiseCurves{{
    {kRed, &WindowModel::cbRNoise, &TraceColours::COLORR, 10},
    {kGreen, &WindowModel::cbGNoise, &TraceColours::COLORG, 10},
    {kBlue, &WindowModel::cbBNoise, &TraceColours::COLORB, 10},
    {kLum, &WindowModel::cbLumNoise, &TraceColours::COLORLUM, 10},
    {kHue, &WindowModel::cbHUENoise, &TraceColours::COLORHUE, 1},
    {kSat, &WindowModel::cbSATNoise, &TraceColours::COLORSAT, 10},
    {kCb, &WindowModel::cbCbNoise, &TraceColours::COLORCB, 10},
    {kCr, &WindowModel::cbCrNoise, &TraceColours::COLORCR, 10},
}};

constexpr std::array<SumChannel, 8> kColumnChannels{kRed, kGreen, kBlue, kLum,
                                                    kHue, kSat,   kCb,   kCr};

// The settings a frame reads, taken once so that every column sees the same values.
struct ColumnSettings {
    bool rgb = false;
    bool lum = false;
    bool hue = false;
    bool dots = false;
    std::array<bool, 8> noise{};
    bool anyNoise = false;
    int avnum = 1;
};

ColumnSettings readSettings(const Loupe& L) {
    ColumnSettings cs;
    cs.rgb = L.ui.cbRGB.checked;
    cs.lum = L.ui.cbY.checked;
    cs.hue = L.ui.cbHUE.checked;
    cs.dots = L.st.line.BOOLPLOTPOINTS;
    for (std::size_t i = 0; i < kNoiseCurves.size(); ++i) {
        cs.noise[i] = (L.ui.*kNoiseCurves[i].checkBox).checked;
        cs.anyNoise = cs.anyNoise || cs.noise[i];
    }
    // The window length is a multiple of 10 from 10 to 100; anything below 1 would divide
    // by zero, so it counts as 1.
    cs.avnum = std::max(L.st.noise.AVNUM, 1);
    return cs;
}

// Step 5: each checked channel's deviation from the mean of its window, drawn half a window
// to the left of column n around the middle row, from the sums before this column's update.
void drawNoiseCurves(Loupe& L, const ColumnSettings& cs, int n) {
    const TPlotLine& P = L.PLOTLINE;
    const LineSamples& line = L.st.line;
    const int x1 = n - cs.avnum / 2 - 1;
    const int x2 = n - cs.avnum / 2;
    const double middle = P.IH / 2.0;
    const double bottom = 258.0 * P.IHF;
    for (std::size_t i = 0; i < kNoiseCurves.size(); ++i) {
        if (!cs.noise[i]) {
            continue;
        }
        const NoiseCurve& nc = kNoiseCurves[i];
        const LineArray& v = line.*nc.channel.values;
        const double d1 = std::nearbyint(v[static_cast<std::size_t>(x1)] -
                                         (P.*nc.channel.previous) / static_cast<double>(cs.avnum));
        const double d2 = std::nearbyint(v[static_cast<std::size_t>(x2)] -
                                         (P.*nc.channel.sum) / static_cast<double>(cs.avnum));
        const int y1 = MaxValY(middle - nc.gain * d1, bottom);
        const int y2 = MaxValY(middle - nc.gain * d2, bottom);
        L.st.bmp.BMP3.DrawLine(x1, y1, x2, y2, L.st.trace.*nc.colour, true);
    }
}

bool inSkinRange(const TColorSpace& cs, double hue) {
    return cs.HSKIN_MIN <= hue && hue <= cs.HSKIN_MAX;
}

// Step 7, dot mode: the sample's dots in column n - 1 and short level lines to column n.
void drawDots(Loupe& L, const ColumnSettings& cs, int n) {
    auto& s = L.st;
    const SampleValues& v = s.sample;
    const TraceColours& tc = s.trace;
    const double ihf = L.PLOTLINE.IHF;
    BGRABitmap& bmp = s.bmp.BMP3;
    const int x = n - 1;
    auto dot = [&](double level, TBGRAPixel c) {
        const int row = levelRow(level, ihf) - 1;
        bmp.FillRect(x, row, x + 1, row + 1, c, dmLinearBlend);
    };
    auto stroke = [&](double level, TBGRAPixel c) {
        const int row = levelRow(level, ihf);
        bmp.DrawLine(x, row, n, row, c, true);
    };
    if (cs.rgb) {
        if (nearGrey(v.MOUSERED, v.MOUSEGREEN, v.MOUSEBLUE)) {
            dot((v.MOUSERED + v.MOUSEGREEN + v.MOUSEBLUE) / 3.0, tc.COLORLUM);
        } else {
            dot(v.MOUSERED, tc.COLORR);
            dot(v.MOUSEGREEN, tc.COLORG);
            dot(v.MOUSEBLUE, tc.COLORB);
        }
    }
    if (cs.lum) {
        stroke(v.LUMY, tc.COLORLUM);
    }
    if (cs.hue) {
        const bool skin = inSkinRange(s.colours.COLORSPACE, v.HUE_709);
        stroke(hueLevel(v.HUE_709), skin ? tc.COLORSKIN : tc.COLORHUE);
        stroke(satLevel(v.SAT_709), tc.COLORSAT);
    }
}

// Step 7, line mode: segments from column n back to the previous plotted column.
void drawSegments(Loupe& L, const ColumnSettings& cs, int n) {
    auto& s = L.st;
    const SampleValues& v = s.sample;
    const TraceColours& tc = s.trace;
    const TPlotLine& P = L.PLOTLINE;
    BGRABitmap& bmp = s.bmp.BMP3;
    auto segment = [&](double current, double previous, TBGRAPixel c) {
        bmp.DrawLine(n, levelRow(current, P.IHF), P.N2, levelRow(previous, P.IHF), c, true);
    };
    if (cs.rgb) {
        if (nearGrey(v.MOUSERED, v.MOUSEGREEN, v.MOUSEBLUE)) {
            segment((v.MOUSERED + v.MOUSEGREEN + v.MOUSEBLUE) / 3.0,
                    (v.MOUSERED2 + v.MOUSEGREEN2 + v.MOUSEBLUE2) / 3.0, tc.COLORLUM);
        } else {
            segment(v.MOUSERED, v.MOUSERED2, tc.COLORR);
            segment(v.MOUSEGREEN, v.MOUSEGREEN2, tc.COLORG);
            segment(v.MOUSEBLUE, v.MOUSEBLUE2, tc.COLORB);
        }
    }
    if (cs.lum) {
        segment(v.LUMY, P.LUMY2, tc.COLORLUM);
    }
    if (cs.hue) {
        segment(satLevel(v.SAT_709), satLevel(P.SAT_709_2), tc.COLORSAT);
        // A jump of 340 degrees or more is the hue wrapping round: leave a gap.
        if (std::fabs(P.HUE_709_2 - v.HUE_709) < 340) {
            const TColorSpace& rec = s.colours.COLORSPACE;
            const bool skin = inSkinRange(rec, P.HUE_709_2) && inSkinRange(rec, v.HUE_709);
            segment(hueLevel(v.HUE_709), hueLevel(P.HUE_709_2), skin ? tc.COLORSKIN : tc.COLORHUE);
        }
    }
}

// Step 9.
void rememberColumn(Loupe& L, int n) {
    TPlotLine& P = L.PLOTLINE;
    SampleValues& v = L.st.sample;
    P.N2 = n;
    v.MOUSERED2 = v.MOUSERED;
    v.MOUSEGREEN2 = v.MOUSEGREEN;
    v.MOUSEBLUE2 = v.MOUSEBLUE;
    P.LUMY2 = v.LUMY;
    P.HUE_709_2 = v.HUE_709;
    P.SAT_709_2 = v.SAT_709;
}

// Step 10: each excursion above LUMMID keeps its highest level and first column in one
// LUMMAX/NMAX slot, each excursion below its lowest level in one LUMMIN/NMIN slot; a slot
// closes when the curve crosses to the other side. Returns false when a list is full: the
// pass then stops rather than open a slot past kMaxLineIndex.
bool trackPeaks(LineSamples& line, int lummid, int lumy, int n) {
    auto at = [](LineArray& a, int i) -> std::int32_t& { return a[static_cast<std::size_t>(i)]; };
    if (at(line.LUMMAX, line.IMAX) < lumy && lumy > lummid) {
        at(line.LUMMAX, line.IMAX) = lumy;
        at(line.NMAX, line.IMAX) = n;
    }
    if (lumy < lummid && at(line.LUMMAX, line.IMAX) > 0) {
        if (line.IMAX >= kMaxLineIndex) {
            return false;
        }
        ++line.IMAX;
        at(line.LUMMAX, line.IMAX) = 0;
    }
    if (at(line.LUMMIN, line.IMIN) > lumy && lumy < lummid) {
        at(line.LUMMIN, line.IMIN) = lumy;
        at(line.NMIN, line.IMIN) = n;
    }
    if (lumy > lummid && at(line.LUMMIN, line.IMIN) < 257) {
        if (line.IMIN >= kMaxLineIndex) {
            return false;
        }
        ++line.IMIN;
        at(line.LUMMIN, line.IMIN) = 257;
    }
    return true;
}

}  // namespace

void runColumnPass(Loupe& L) {
    TPlotLine& P = L.PLOTLINE;
    auto& s = L.st;
    LineSamples& line = s.line;
    const ColumnSettings cs = readSettings(L);
    const int last = std::min(P.IC - 1, kMaxLineIndex);
    const int areaTop = truncPixel(262.0 * P.IHF);
    const WalkDirection direction = walkDirection(P);
    if (line.IMAX < 0 || line.IMAX > kMaxLineIndex || line.IMIN < 0 || line.IMIN > kMaxLineIndex) {
        return;  // the counters are reset by INIT; anything else is not a frame of ours
    }

    ConversionMemo memo;
    for (int n = 1; n <= last; ++n) {
        // 1.
        P.CN = n * P.C / P.IC;
        if (!walkTo(P, P.CN, direction)) {
            break;
        }
        // 2. The cursor columns and the cursor distances (the same text for every column).
        line.CURX = roundPixel(line.IW * line.IMAGE3CURSORX);
        line.CURX2 = roundPixel(line.IW * line.IMAGE3CURSORX2);
        if (n == 1) {
            L.ui.lbNum.caption = cursorDistanceText(P.C, line.IMAGE3CURSORX, line.IMAGE3CURSORX2);
        }
        // 3.
        sampleStep(L, n, memo);
        // 4.
        columnCursorStep(L, n);
        // 5.
        if (cs.anyNoise && n > cs.avnum) {
            drawNoiseCurves(L, cs, n);
        }
        // 6.
        advanceMovingSums(P, line, kColumnChannels, n, cs.avnum);
        // 7.
        if (cs.dots) {
            drawDots(L, cs, n);
        } else if (n > 1) {
            drawSegments(L, cs, n);
        }
        // 8. Colour area.
        const SampleValues& v = s.sample;
        s.bmp.BMP3.FillRect(n - 1, areaTop, n, P.IH,
                            BGRA(v.MOUSERED, v.MOUSEGREEN, v.MOUSEBLUE, 255), dmLinearBlend);
        // 9.
        rememberColumn(L, n);
        // 10.
        if (!trackPeaks(line, P.LUMMID, v.LUMY, n)) {
            break;
        }
    }
}

}  // namespace hueloupe::plot
