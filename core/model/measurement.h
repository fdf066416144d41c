// What one sampling pass measured: per patch its mean, deviation and neighbour distance of the
// nine sampled quantities and the previous pass's means, and the samples of every patch in the
// order they were read. The measuring step (core/sampling/measure.h) fills it; every view draws
// from it and none measures again.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "core/model/point_limits.h"

namespace hueloupe {

// The nine quantities of a sample, or of a patch's statistics. chromaCb and chromaCr are the
// model's chroma pair (Cb, Cr in Y'CbCr; a*, b* in the CIE models; the saturation vector in
// L*S*h); chroma is its length in the model's unit and saturation its relative chroma in percent.
struct PatchQuantities {
    double red = 0;
    double green = 0;
    double blue = 0;
    double luma = 0;  // the first channel in levels 0..255, truncated per sample
    double chromaCb = 0;
    double chromaCr = 0;
    double chroma = 0;
    double saturation = 0;
    double hue = 0;  // degrees, -1 where undefined
};

// One patch of a pass.
struct PatchStats {
    // Over the patch's N samples (a sample outside the capture counts as black).
    PatchQuantities mean;
    // The root mean square of each sample's difference from previousMean.
    PatchQuantities deviation;
    // The means of the last pass that measured this patch (zero before the first).
    PatchQuantities previousMean;
    // The root mean square distance of each sample from its diagonal neighbour (J + 1, K + 1),
    // the first channel in untruncated levels, the chroma pair as it is.
    double neighbourDistance = 0;
    // The patch stands well inside the capture: its point lies more than half a patch from
    // every edge.
    bool wellInside = false;
};

using PatchStatsArray = std::array<PatchStats, kMaxPointIndex + 1>;

// One sample of a patch as the views draw it.
struct PatchSample {
    int red = 0;
    int green = 0;
    int blue = 0;
    int luma = 0;  // the first channel in levels, truncated
    double chromaCb = 0;
    double chromaCr = 0;
    double saturation = 0;  // the relative chroma, percent
    double hue = 0;
};

struct Measurement {
    // Patches 0 (the pointer) to lastPatch were measured by the last pass; the entries past it
    // keep what an earlier pass left.
    int lastPatch = -1;
    // The selected point when measured; its samples are selectedSamples().
    int selected = 0;
    // Samples per side of a patch; a patch has side * side samples, column J major.
    int side = 0;
    PatchStatsArray patches{};

    // The samples of patch i (0..lastPatch), sample (J, K) at J * side + K; none before the
    // first measurement.
    std::span<const PatchSample> patchSamples(int i) const {
        if (i < 0 || i > lastPatch || samples.empty()) {
            return {};
        }
        return {samples.data() + static_cast<std::size_t>(i) * perPatch(), perPatch()};
    }
    // The samples of the selected patch, also when it lies past lastPatch (its stored position
    // is measured then, without statistics); none when the selection is no patch index.
    std::span<const PatchSample> selectedSamples() const {
        if (selected < 0 || selected > kMaxPointIndex || samples.empty()) {
            return {};
        }
        const int block = selected <= lastPatch ? selected : lastPatch + 1;
        return {samples.data() + static_cast<std::size_t>(block) * perPatch(), perPatch()};
    }

    // Patches 0..lastPatch in order, then the selected patch when it lies past them; the buffer
    // keeps its memory from pass to pass.
    std::vector<PatchSample> samples;

private:
    std::size_t perPatch() const { return static_cast<std::size_t>(side) * side; }
};

}  // namespace hueloupe
