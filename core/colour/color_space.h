// The colour-space record: one colour sample and its values in the three colour models
// (Rec. 709 Y'CbCr / YCH, CIE L*a*b* / L*C*h, CIE L*a*b* / L*S*h; D65 white, 2 degree observer).
//
// A plain value type: the working record of the sampling loops, which set R, G, B, run the
// conversion of the active model and read the generic slots (channelLightness..channelHue,
// channelChromaRelative, hue, saturation, luminance), which always hold the model converted last.
// Its steps store the values of the pure conversions (channelsOf in core/colour/model_channels.h,
// which a caller that only wants one colour's channels uses instead). Field names are the domain
// vocabulary; the names the views write for the channels are the model's
// (core/colour/model_names.h).
#pragma once

#include "core/colour/colour_model.h"

namespace hueloupe {

// A colour as sRGB components in 8-bit levels, unclipped (beyond 0..255 outside the gamut).
struct SrgbLevels {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// A colour as linear sRGB components, 1 for the white's, unclipped.
struct LinearRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// CIE XYZ (D65, Y = 100 for the white) as linear sRGB: the inverse of the sRGB-to-XYZ matrix of
// the CIE conversions.
LinearRgb linearSrgbOf(double x, double y, double z);
// A linear sRGB component as an sRGB level (0..255 for 0..1): the companding of IEC 61966-2-1,
// mirrored for negative values, through piecewise parabolas within 6e-6 of a level of it.
double srgbLevelOfLinear(double v);
// CIE XYZ as sRGB levels: linearSrgbOf, then srgbLevelOfLinear.
SrgbLevels srgbLevelsOf(double x, double y, double z);

struct ColourReading {
    // Input components, 0..255. The RGB conversions clamp negatives to 0 (written back).
    int red = 0;
    int green = 0;
    int blue = 0;

    // Rec. 709: Y in percent, Cb/Cr in 8-bit levels, C as a fraction (0..0.6087), relative C in
    // percent.
    double rec709Y = 0;
    double rec709Cb = 0;
    double rec709Cr = 0;
    double rec709Chroma = 0;
    double rec709ChromaRelative = 0;
    double rec709Hue = 0;

    // CIE: XYZ (Y = 100 for white), L*a*b*, saturation vector.
    double cieX = 0;
    double cieY = 0;
    double cieZ = 0;
    double labL = 0;
    double labA = 0;
    double labB = 0;
    double labSaturationA = 0;
    double labSaturationB = 0;

    // Generic channels of the model converted last.
    double channelLightness = 0;
    double channelChromaX = 0;
    double channelChromaY = 0;
    double channelChroma = 0;
    double channelChromaRelative = 0;
    double channelHue = 0;

    double labChroma = 0;
    double labSaturation = 0;
    double labChromaRelative = 0;
    double labSaturationRelative = 0;
    double labHue = 0;

    double hue = 0;
    double saturation = 0;
    double luminance = 0;

    // Black in model 0.
    void reset();
    void rgbToYcbcr();
    void ycbcrToYch();
    void rgbToYch();
    // Inverse polar step of model 0 (works in whatever unit rec709Chroma holds).
    void ychToYcbcr();
    void rgbToXyz();
    void xyzToLab();
    void labToLch();
    void rgbToLchAndYch();
    void rgbToLch();
    void rgbToLsh();
    // Inverse polar step of the CIE models.
    void lchToLab();
    // The colour a monitor shows, as CIE XYZ (D65, Y = 100 for the white), in the model: the
    // CIE models read it directly, Rec. 709 reads it expressed as sRGB levels, unclipped (a
    // colour outside sRGB reads beyond the usual ranges). R, G, B are left as they are: they stay
    // the pixel's own values.
    void shownColourToModel(double x, double y, double z, ColourModel model);
    // The same for Rec. 709 (model 0) from the shown colour as linear sRGB, the form a display
    // profile's channel tables give directly.
    void shownLinearSrgbToYch(const LinearRgb& linear);
    // Turns (channelChromaX, channelChromaY) clockwise by rotationDegrees degrees (channelChromaX
    // right, channelChromaY up).
    void rotateChromaChannels(double rotationDegrees);
};

}  // namespace hueloupe
