// The colour-space record: one colour sample and its values in the three colour models
// (Rec. 709 Y'CbCr / YCH, CIE L*a*b* / L*C*h, CIE L*a*b* / L*S*h; D65 white, 2 degree observer).
//
// A plain value type. Every caller sets R, G, B, runs the conversion of the active model and
// reads the generic slots (CH1..CH5, CH4REL, HUE, SATURATION, LUMINANCE and their names),
// which always hold the model converted last. Field names are the domain vocabulary.
#pragma once

#include <string>

namespace hueloupe {

struct TColorSpace {
    // Input components, 0..255. The RGB conversions clamp negatives to 0 (written back).
    int R = 0;
    int G = 0;
    int B = 0;

    // Rec. 709: Y in percent, Cb/Cr in 8-bit levels, C as a fraction (0..0.6087), CREL percent.
    double REC709_Y = 0;
    double REC709_CB = 0;
    double REC709_CR = 0;
    double REC709_C = 0;
    double REC709_CREL = 0;
    double REC709_S = 0;     // reserved; no operation sets it
    double REC709_SREL = 0;  // reserved; no operation sets it
    double REC709_H = 0;

    // CIE: XYZ (Y = 100 for white), L*a*b*, saturation vector.
    double LAB_X = 0;
    double LAB_Y = 0;
    double LAB_Z = 0;
    double LAB_L = 0;
    double LAB_A = 0;
    double LAB_B = 0;
    double LAB_AS = 0;
    double LAB_BS = 0;

    // Generic channels of the model converted last.
    double CH1 = 0;
    double CH2 = 0;
    double CH3 = 0;
    double CH4 = 0;
    double CH4REL = 0;
    double CH5 = 0;

    double LAB_C = 0;
    double LAB_S = 0;
    double LAB_CREL = 0;
    double LAB_SREL = 0;
    double LAB_H = 0;

    // Skin-tone hue ranges in degrees.
    int LAB_HSKIN_MIN = 0;
    int LAB_HSKIN_MAX = 0;
    int REC709_HSKIN_MIN = 0;
    int REC709_HSKIN_MAX = 0;
    int HSKIN_MIN = 0;
    int HSKIN_MAX = 0;

    double HUE = 0;
    double SATURATION = 0;
    double LUMINANCE = 0;

    std::string NAME_HUE;
    std::string NAME_SATURATION;
    std::string NAME_LUMINANCE;
    std::string NAME_CH1;
    std::string NAME_CH2;
    std::string NAME_CH3;
    std::string NAME_CH4;
    std::string NAME_CH5;
    std::string NAME_COLORSPACE;

    // Black in model 0 with the skin-tone limits set.
    void INIT();
    void CALCRGBTOYCBCR();
    void CALCYCBCRTOYCH();
    void CALCRGBTOYCH();
    // Inverse polar step of model 0 (works in whatever unit REC709_C holds).
    void CALCYCHTOYCBCR();
    void CALCRGBTOXYZ();
    void CALCXYZTOLAB();
    void CALCLABTOLCH();
    void CALCLCHANDYCH();
    void CALCRGBTOLCH();
    void CALCRGBTOLSH();
    // Inverse polar step of the CIE models.
    void CALCLCHTOLAB();
    // Turns (CH2, CH3) clockwise by alphaDeg degrees (CH2 right, CH3 up).
    void ROTATIONTRANSCH23(double alphaDeg);
};

}  // namespace hueloupe
