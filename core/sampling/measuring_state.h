// The shared measuring state: every value the sampling pass, the views and the handlers share,
// grouped into small structs and owned by one Loupe object for the whole run (no globals).
// Names are the domain vocabulary so a reader can find each one by searching.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/colour/color_space.h"
#include "core/plot/plot_line.h"
#include "core/raster/bgra_bitmap.h"
#include "core/sampling/screen_image.h"
#include "core/shell/window_model.h"

namespace hueloupe {

constexpr int kMaxPointIndex = 100;     // arrays 0..100
constexpr int kMaxPoints = 51;          // placed points
constexpr int kMaxLineIndex = 10000;    // line-sample arrays 0..10000

using PointArray = std::array<std::int32_t, kMaxPointIndex + 1>;
using PatchArray = std::array<double, kMaxPointIndex + 1>;
using LineArray = std::array<std::int32_t, kMaxLineIndex + 1>;

// Own fields of the main window that the views read.
struct FormFields {
    std::int32_t VSCOPEMIDPOS = 150;
    std::int32_t IMAGE8W = 1200;
    std::int32_t IMAGE8H = 1200;
    double RESIZEF2 = 4.0;
    std::int32_t FORM3H = 0;
    std::int32_t FORM3W = 0;
    bool BOOLFORM3ACTIVE = false;
};

// Capture geometry and the picture of the current pass.
struct CaptureState {
    std::int32_t SCREENBITMAPWIDTH = 0;
    std::int32_t SCREENBITMAPHEIGHT = 0;
    // Valid only during a pass (from the capture to the release step).
    ScreenImage SCREENIMAGE;
};

// Pointer position and the values of the sample being processed.
struct SampleValues {
    std::int32_t MOUSEPOSX = 0;
    std::int32_t MOUSEPOSY = 0;
    std::uint32_t TGCOLOR = 0;
    std::uint32_t TGCOLORNEIGHBOUR = 0;
    std::int32_t MOUSERED = 0, MOUSEGREEN = 0, MOUSEBLUE = 0;
    std::int32_t LUMY = 0;
    double CB_709 = 0;
    double CR_709 = 0;
    double SAT_709 = 0;
    double HUE_709 = 0;
    std::int32_t MOUSERED2 = 0, MOUSEGREEN2 = 0, MOUSEBLUE2 = 0;
    std::int32_t MOUSERED3 = 0, MOUSEGREEN3 = 0, MOUSEBLUE3 = 0;
    std::int32_t MOUSERED4 = 0, MOUSEGREEN4 = 0, MOUSEBLUE4 = 0;
    std::int32_t XCUR3 = 0, YCUR3 = 0;
};

// Measuring points and the selection.
struct Points {
    PointArray ARRPX{};
    PointArray ARRPY{};
    std::int32_t NUMPOINTS = 0;
    std::int32_t NUMSELECT = 0;
    std::int32_t NUMSELECT1 = 1;
    std::int32_t NUMSELECT2 = 2;
    bool BOOLNEXT = true;
};

// Patch statistics, one entry per patch index 0..NUMPOINTS, rebuilt every pass.
struct PatchStatistics {
    PatchArray ARRRAV{}, ARRGAV{}, ARRBAV{}, ARRCH1AV{}, ARRCH2AV{}, ARRCH3AV{}, ARRCH4AV{},
        ARRCH4RELAV{}, ARRCH5AV{};
    PatchArray ARRRSTDV{}, ARRGSTDV{}, ARRBSTDV{}, ARRCH1STDV{}, ARRCH2STDV{}, ARRCH3STDV{},
        ARRCH4STDV{}, ARRCH4RELSTDV{}, ARRCH5STDV{};
    // The previous pass's means: the reference of this pass's deviations.
    PatchArray ARRRAV_C{}, ARRGAV_C{}, ARRBAV_C{}, ARRCH1AV_C{}, ARRCH2AV_C{}, ARRCH3AV_C{},
        ARRCH4AV_C{}, ARRCH4RELAV_C{}, ARRCH5AV_C{};
    PatchArray ARRCOLORDISTNEIGHBOUR{};
};

// Averaging set: sums of patch means over the "+" presses, per patch index.
struct AveragingSet {
    std::int32_t NUMAVERAGE = 0;
    bool BOOLAVERAGEADD = false;
    PatchArray ARRAVERAGER{}, ARRAVERAGEG{}, ARRAVERAGEB{}, ARRAVERAGEY{};
    PatchArray ARRAVERAGECB{}, ARRAVERAGECR{};
    PatchArray ARRAVERAGESAT{}, ARRAVERAGESAT_REL{}, ARRAVERAGEHUE{};
    PatchArray ARRAVERAGEPX{}, ARRAVERAGEPY{};
};

// Line samples and the line-plot state kept outside the plot record.
struct LineSamples {
    LineArray ARRRED{}, ARRGREEN{}, ARRBLUE{}, ARRLUM{}, ARRCB{}, ARRCR{}, ARRHUE{}, ARRSAT{};
    LineArray LUMMAX{}, LUMMIN{}, NMAX{}, NMIN{};
    std::int32_t IMAX = 0;
    std::int32_t IMIN = 0;
    long double LUMSUM = 0;
    std::int32_t IW = 0;
    std::int32_t CURX = 0, CURX2 = 0;
    double IMAGE3CURSORX = 0, IMAGE3CURSORX2 = 0;
    double CB_CURX = 0, CR_CURX = 0, SAT_CURX = 0, CB_CURX2 = 0, CR_CURX2 = 0, SAT_CURX2 = 0;
    bool BOOLIMAGE3LEFTDOWN = false;
    bool BOOLIMAGE3RIGHTDOWN = false;
    bool BOOLCOLAREA = false;
    bool BOOLCOLAREA2 = false;
    bool BOOLCUR = true;
    bool BOOLPLOTPOINTS = false;
};

// Noise statistics of the line and their inputs.
struct NoiseStats {
    double DNLUMSUM = 0, DNSATSUM = 0;
    std::int32_t AVLUM01 = 0, AVLUM02 = 0, AVLUM03 = 0;
    std::int32_t LUMNOISE01 = 0, LUMNOISE02 = 0, LUMNOISE03 = 0;
    std::int32_t NXLUM = 0;
    std::int32_t AVSAT01 = 0, AVSAT02 = 0, AVSAT03 = 0;
    std::int32_t SATNOISE01 = 0, SATNOISE02 = 0, SATNOISE03 = 0;
    std::int32_t NXSAT = 0;
    double SUMSQR_Y = 0, SUMSQR_R = 0, SUMSQR_G = 0, SUMSQR_B = 0, SUMSQR_CB = 0,
           SUMSQR_CR = 0, SUMSQR_SAT = 0;
    double STDVNOISER = 0, STDVNOISEG = 0, STDVNOISEB = 0, STDVNOISELUM = 0, STDVNOISESAT = 0,
           STDVNOISECB = 0, STDVNOISECR = 0, NOISECOLORDIST = 0;
    std::int32_t MAXNOISE = 20;
    std::int32_t AVNUM = 50;
    bool BOOLIMAGE4HIST = false;
};

// Fitted contrast curve.
struct FitState {
    double LMAXFREEZE = 0;
    double XFIT = 0, YFIT = 0, XFIT2 = 0, YFIT2 = 0;
    bool BOOLFREEZEMAX = false;
};

// View modes and window values.
struct ViewModes {
    std::int32_t IMG2VIEW = 1;
    std::int32_t IMG12VIEW = 1;
    std::int32_t ZOOM12 = 10;
    std::int32_t INDCOLORSPACE = 0;
    std::int32_t INDVIS1 = 0;
    std::int32_t BACKCOLORVSCOPE = 0;
    std::int32_t RESIZEF = 1;
    std::int32_t FORM1H = 0, FORM1W = 0;
    std::int32_t FORM1ALPHABLENDVALUE = 0;
    std::int32_t FORM3ALPHABLENDVALUE = 180;
};

// The fixed set of colour records.
struct ColourRecords {
    TColorSpace COLORSPACE;           // working record of every patch and line sample
    TColorSpace COLORSPACENEIGHBOUR;  // diagonal neighbour of each patch sample
    TColorSpace COLORSPACEAV;         // averaged chroma pair of the averaging set
    TColorSpace COLORSPACE1;          // private to the value readout
    TColorSpace COLORSPACE3;          // private to the plot cursor
    TColorSpace COLORSPACE9;          // private to the vectorscope background
};

// Trace colours, all alpha 200.
struct TraceColours {
    TBGRAPixel COLORR = BGRA(255, 0, 0, 200);
    TBGRAPixel COLORG = BGRA(0, 255, 0, 200);
    TBGRAPixel COLORB = BGRA(80, 80, 255, 200);
    TBGRAPixel COLORLUM = BGRA(255, 255, 255, 200);
    TBGRAPixel COLORSKIN = BGRA(255, 128, 0, 200);
    TBGRAPixel COLORHUE = BGRA(255, 0, 255, 200);
    TBGRAPixel COLORSAT = BGRA(255, 255, 0, 200);
    TBGRAPixel COLORCB = BGRA(0, 255, 255, 200);
    TBGRAPixel COLORCR = BGRA(255, 128, 255, 200);
};

// Off-screen drawing surfaces. Each view draws here and the pass then puts the bitmap onto
// its image control's canvas.
struct Bitmaps {
    BGRABitmap BMP2;   // sample bar view, per pass
    BGRABitmap BMP3;   // line plot, per plot frame
    BGRABitmap BMP4;   // noise view, per plot frame
    BGRABitmap BMP8;   // vectorscope with traces, per pass
    BGRABitmap BMP9;   // vectorscope background (graticule)
    BGRABitmap BMP5;   // hue strip
    BGRABitmap BMP5A;  // second hue strip
    BGRABitmap BMP7;   // zone strip
    BGRABitmap BMP12;  // magnifier
    // Window snapshots taken at each "+" press (plain pictures of the two windows).
    BGRABitmap BITMAP1;
    BGRABitmap BITMAP3;
};

// Measurement log flags (the file itself is owned by MeasurementLog).
struct LogState {
    bool BOOLSAVE = false;
    bool BOOLSTARTFILE = true;
    bool BOOLWRITEHEAD = true;
    bool BOOLNEWIMAGECOPY = false;
    bool BOOLSHOWIMAGECOPY = false;
};

// Scales computed at the start of every pass.
struct PassScales {
    double IHF = 0;   // (Image2 height - 25) / 258
    double IHF8 = 0;  // overlay height / 258
    std::int32_t IH = 0;  // Image2 height
};

struct MeasuringState {
    FormFields form;
    CaptureState capture;
    SampleValues sample;
    Points points;
    PatchStatistics stats;
    AveragingSet avg;
    LineSamples line;
    NoiseStats noise;
    FitState fit;
    ViewModes views;
    ColourRecords colours;
    TraceColours trace;
    Bitmaps bmp;
    LogState log;
    PassScales scales;
};

}  // namespace hueloupe
