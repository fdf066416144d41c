// The line-plot record: the working state of one line-plot frame and the plot's operations.
// Exactly one instance exists (Loupe::PLOTLINE). Field names are the domain vocabulary.
#pragma once

#include <array>
#include <cstdint>

#include "core/plot/polynomial_fit.h"

namespace hueloupe {

struct Loupe;

struct TPlotLine {
    std::int32_t NOISETXPOS = 0;
    double XN = 0;
    double YN = 0;
    double C = 0;
    double CN = 0;
    double ALPHA = 0;
    double HUE_709_2 = 0;
    double SAT_709_2 = 0;
    double LUMY_3 = 0;
    double HUE_709_3 = 0;
    double SAT_709_3 = 0;
    std::int32_t A = 0;
    std::int32_t B = 0;
    std::int32_t N2 = 0;
    std::int32_t LUMY2 = 0;
    std::int32_t X0 = 0;
    std::int32_t Y0 = 0;
    std::int32_t X1 = 0;
    std::int32_t Y1 = 0;
    std::int32_t X2 = 0;
    std::int32_t Y2 = 0;
    std::int32_t IH = 0;
    std::int32_t IC = 0;
    std::int32_t AVRED = 0, AVGREEN = 0, AVBLUE = 0, AVLUM = 0, AVHUE = 0, AVSAT = 0, AVCB = 0,
                 AVCR = 0;
    std::int32_t AVRED0 = 0, AVGREEN0 = 0, AVBLUE0 = 0, AVLUM0 = 0, AVHUE0 = 0, AVSAT0 = 0,
                 AVCB0 = 0, AVCR0 = 0;
    std::int32_t LUMMID = 0;
    double LMAX = 0;
    std::array<double, 101> SUMRED{};
    std::array<double, 101> SUMGREEN{};
    std::array<double, 101> SUMBLUE{};
    std::array<double, 101> SUMLUM{};
    double RMDNOISE = 0;
    double IHF = 0;

    // The fit series of the main window's hidden chart (Chart1FitSeries1): the contrast points
    // of the last frame whose line was shorter than the plot, and their degree-7 fit. It lives
    // with the one plot record so the point list carries over between frames.
    PolynomialFitSeries Chart1FitSeries1;

    // Prepares one frame: geometry, bitmaps, coarse grid, line map, cleared statistics.
    // LUMMID becomes the previous frame's LUMSUM over IC - 1; with fewer than two plot
    // columns there is nothing to divide among and LUMMID is 0.
    void INIT(Loupe& L);
    // Draws one frame; the entry point called by the sampling pass. Both passes stop at
    // sample kMaxLineIndex, the last index of the line arrays and of the peak/valley lists:
    // wider plots and longer segments are drawn and measured up to that sample only.
    void PLOTLINEYRGB(Loupe& L);
    // Noise panel; n is the last sample number of the pixel pass.
    void PLOTNOISE(Loupe& L, std::int32_t n);
    // Contrast markers and fitted curve; ends with the fine grid. Without a positive
    // reference contrast (LMAX 0) a frame draws no markers and no curve; the curve needs at
    // least eight listed points (a determined degree-7 fit) and IMAX >= 4.
    void PLOTFITCURVE(Loupe& L);
    // Pointer swatch and pointer level readout.
    void PLOTCURSOR(Loupe& L);
};

}  // namespace hueloupe
