/*
 * Computes a colour's channels in one model from the polar form of its Y'CbCr or L*a*b* value;
 * channelsOf converts the RGB colour first, then hands it on.
 */
#include "core/colour/model_channels.h"

namespace hueloupe {

ModelChannels ychChannelsOf(const Ycbcr& v) {
    const YcbcrPolar p = polarOf(v);
    // The polar chroma is a fraction; 255 brings it to 8-bit levels, so 0.5 becomes 127.5.
    return {.lightness = v.y,
            .chromaX = v.cb,
            .chromaY = v.cr,
            .chroma = 255.0 * p.chroma,
            .chromaRelative = p.chromaRelative,
            .hue = p.hue,
            .saturation = p.chromaRelative};
}

ModelChannels cieChannelsOf(const Lab& v, ColourModel model) {
    const LabPolar p = polarOf(v);
    // Ych would land here too, so channelsOf branches it off beforehand.
    if (model != ColourModel::Lsh) {
        return {.lightness = v.l,
                .chromaX = v.a,
                .chromaY = v.b,
                .chroma = p.chroma,
                .chromaRelative = p.chromaRelative,
                .hue = p.hue,
                .saturation = p.chroma};
    }
    // L* 50, a* 30, b* 40 has C* 50 and S 70.7, giving the vector (42.4, 56.6).
    const SaturationVector s = saturationVectorOf(p);
    return {.lightness = v.l,
            .chromaX = s.a,
            .chromaY = s.b,
            .chroma = p.saturation,
            .chromaRelative = p.saturation,
            .hue = p.hue,
            .saturation = p.saturation};
}

ModelChannels channelsOf(Rgb8 colour, ColourModel model) {
    if (model == ColourModel::Ych) {
        return ychChannelsOf(ycbcrOf(colour));
    }
    return cieChannelsOf(labOf(colour), model);
}

}  // namespace hueloupe
