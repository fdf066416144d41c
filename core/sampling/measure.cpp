// The measuring step: every patch is read as a small square of screen pixels, each pixel
// converted once and summed into the patch means, the deviations against the previous pass's
// means and the neighbour distance, and each sample kept for the views in the loop's order.
#include "core/sampling/measure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/colour/colour_helpers.h"
#include "core/model/display_values.h"
#include "core/model/measuring_state.h"
#include "core/model/screen_image.h"

namespace hueloupe {

namespace {

constexpr int kQuantities = static_cast<int>(ConvertedPatches::kQuantities);

// The nine quantities of one pixel as the sums run over them, in the order of PatchQuantities.
using Sums = std::array<double, kQuantities>;

// Bit for bit, so that a -0 or a NaN never stands in for another value's sums.
bool sameBits(const Sums& a, const Sums& b) {
    for (std::size_t q = 0; q < a.size(); ++q) {
        if (std::bit_cast<std::uint64_t>(a[q]) != std::bit_cast<std::uint64_t>(b[q])) {
            return false;
        }
    }
    return true;
}

Sums sumsOf(const PatchQuantities& q) {
    return {q.red, q.green, q.blue, q.luma, q.chromaCb, q.chromaCr, q.chroma, q.saturation, q.hue};
}

PatchQuantities quantitiesOf(const Sums& s) {
    return {.red = s[0],
            .green = s[1],
            .blue = s[2],
            .luma = s[3],
            .chromaCb = s[4],
            .chromaCr = s[5],
            .chroma = s[6],
            .saturation = s[7],
            .hue = s[8]};
}

bool insideCapture(const ScreenImage& screen, int x, int y) {
    return x >= 0 && x < screen.width && y >= 0 && y < screen.height && screen.contains(x, y);
}

// Reads screen pixel (x, y) into a colour record, or resets the record to black outside the
// capture (such a sample is still counted). Returns whether a pixel was read.
bool readPixel(const ScreenImage& screen, int x, int y, ColourReading& cs, std::uint32_t& colour) {
    if (!insideCapture(screen, x, y)) {
        cs.reset();
        return false;
    }
    colour = screen.colorAt(x, y);
    cs.red = colorRed(colour);
    cs.green = colorGreen(colour);
    cs.blue = colorBlue(colour);
    return true;
}

using PixelValues = PatchPixelValues;

// Written in place: the cells are filled some 20,000 times a pass.
void storeValues(PixelValues& v, const ColourReading& cs) {
    v.r = cs.red;
    v.g = cs.green;
    v.b = cs.blue;
    v.lumy = static_cast<int>(255 * cs.channelLightness / 100);
    v.ch1 = cs.channelLightness;
    v.ch2 = cs.channelChromaX;
    v.ch3 = cs.channelChromaY;
    v.ch4 = cs.channelChroma;
    v.ch4rel = cs.channelChromaRelative;
    v.ch5 = cs.channelHue;
}

// The pixels of one patch and of its neighbours' edge, converted once each. The diagonal
// neighbour of sample (J, K) is the pixel of sample (J + 1, K + 1), so a patch of S x S samples
// needs (S + 1)^2 conversions instead of 2 S^2. The samples are converted in the sample record
// in the loop's order and the edge pixels in the neighbour record, the last neighbour last, so
// both records end as a pixel-by-pixel loop leaves them (the conversions are pure functions of
// R, G, B and the model). A patch whose pixels are those of its last pass takes its block's
// cells as they are.
class PatchPixels {
public:
    PatchPixels(const MeasureInputs& in, ColourRecords& records, int px, int py, int blockIndex)
        : side_(in.geometry.side() + 1),
          block_(records.patchPixels.block(blockIndex)),
          cells_(block_.cells.data()) {
        const PatchGeometry& g = in.geometry;
        const ColourModel model = in.colourModel;
        std::array<PatchPixelKey, ConvertedPatches::kMaxCells> keys;
        std::array<bool, ConvertedPatches::kMaxCells> inside;
        for (int j = 0; j < side_; ++j) {
            // The edge column and row are the neighbours' J + 1 and K + 1.
            const int x = g.at(px, j);
            for (int k = 0; k < side_; ++k) {
                const int y = g.at(py, k);
                const std::size_t c = cell(j, k);
                PatchPixelKey& key = keys[c];
                inside[c] = insideCapture(in.screen, x, y);
                key.colour = inside[c] ? in.screen.colorAt(x, y) : 0;
                // A patch across two monitors reads each half through its own profile.
                key.profile = in.display.profileAt(x, y);
            }
        }
        if (block_.holds(keys.data(), side_, model, in.display.revision)) {
            // The records end on the last sample and the last edge pixel, converted whole.
            finishRecord(in, records.sampleRecord, g.at(px, side_ - 2), g.at(py, side_ - 2),
                         keys[cell(side_ - 2, side_ - 2)].profile);
            finishRecord(in, records.neighbourRecord, g.at(px, side_ - 1), g.at(py, side_ - 1),
                         keys[cell(side_ - 1, side_ - 1)].profile);
            return;
        }
        block_.statsValid = false;
        convertAll(in, records, keys.data(), inside.data());
        block_.keys = keys;
        block_.side = side_;
        block_.model = model;
        block_.profiles = in.display.revision;
        block_.valid = true;
    }

    const PixelValues& operator()(int j, int k) const { return cells_[cell(j, k)]; }
    ConvertedPatches::Patch& block() const { return block_; }

private:
    std::size_t cell(int j, int k) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(side_) +
               static_cast<std::size_t>(k);
    }

    static void finishRecord(const MeasureInputs& in, ColourReading& cs, int x, int y,
                             const DisplayProfile* profile) {
        std::uint32_t colour = 0;
        readPixel(in.screen, x, y, cs, colour);
        convertPixel(cs, in.colourModel, profile);
    }

    void convertAll(const MeasureInputs& in, ColourRecords& records, const PatchPixelKey* keys,
                    const bool* inside) {
        const ColourModel model = in.colourModel;
        // What each record last converted here: a pixel of the same colour as the record's
        // previous one (flat areas, interface colours) takes the record's values as they are.
        Converted lastSample;
        Converted lastEdge;
        for (int j = 0; j < side_; ++j) {
            for (int k = 0; k < side_; ++k) {
                const bool sample = j < side_ - 1 && k < side_ - 1;
                ColourReading& cs = sample ? records.sampleRecord : records.neighbourRecord;
                Converted& last = sample ? lastSample : lastEdge;
                const PatchPixelKey& key = keys[cell(j, k)];
                std::uint32_t colour = 0;
                if (inside[cell(j, k)]) {
                    colour = key.colour;
                    cs.red = colorRed(colour);
                    cs.green = colorGreen(colour);
                    cs.blue = colorBlue(colour);
                    // Each colour converted once, also across passes.
                    last = {colour, key.profile,
                            !records.patchColours.convert(cs, colour, model, key.profile,
                                                          in.display.revision)};
                } else {
                    cs.reset();
                    convertPixel(cs, model, key.profile);
                    last = {colour, key.profile, false};
                }
                storeValues(cells_[cell(j, k)], cs);
            }
        }
        // A record that took its last colour's channels only is converted whole, so both end
        // as a pixel-by-pixel loop leaves them (every conversion writes the same values).
        if (lastSample.recordBehind) {
            convertPixel(records.sampleRecord, model, lastSample.profile);
        }
        if (lastEdge.recordBehind) {
            convertPixel(records.neighbourRecord, model, lastEdge.profile);
        }
    }

    struct Converted {
        std::uint32_t colour = 0;
        const DisplayProfile* profile = nullptr;
        // The record holds only the channels of its last colour (from patchColours).
        bool recordBehind = false;
    };

    int side_;
    ConvertedPatches::Patch& block_;
    // Only the first side_ * side_ cells are used; each is written before it is read.
    PixelValues* cells_;
};

// The patch's point lies more than half a patch inside every edge, compared in floating point.
bool wellInside(const MeasureInputs& in, int px, int py) {
    const double half = in.geometry.half;
    const double w = in.screen.width;
    const double h = in.screen.height;
    return half < px && px < w - half && half < py && py < h - half;
}

// The samples of the patch around (px, py), in the loop's order, into `samples`.
void keepSamples(const PatchPixels& pixels, int side, PatchSample* samples) {
    for (int j = 0; j < side; ++j) {
        for (int k = 0; k < side; ++k) {
            const PixelValues& p = pixels(j, k);
            *samples++ = {p.r, p.g, p.b, p.lumy, p.ch2, p.ch3, p.ch4rel, p.ch5};
        }
    }
}

// Every sample of patch i into its statistics and its samples.
void measurePatch(const MeasureInputs& in, ColourRecords& records, int i, PatchStats& patch,
                  PatchSample* samples) {
    const PatchGeometry& g = in.geometry;
    const int px = in.points.x[i];
    const int py = in.points.y[i];
    const PatchPixels pixels(in, records, px, py, i);
    ConvertedPatches::Patch& block = pixels.block();

    patch.previousMean = patch.mean;
    patch.wellInside = wellInside(in, px, py);
    const Sums reference = sumsOf(patch.previousMean);
    const double n = g.count;
    const auto perPatch = static_cast<std::size_t>(g.side()) * static_cast<std::size_t>(g.side());
    // The same cells against the same previous means (bit for bit) and N: the sums as before.
    if (block.statsValid && block.count == n && sameBits(block.reference, reference)) {
        patch.mean = block.mean;
        patch.deviation = block.deviation;
        patch.neighbourDistance = block.neighbourDistance;
        std::copy_n(block.samples.data(), perPatch, samples);
        return;
    }
    // The sums run in the loop's order, so they are the very sums of a pixel-by-pixel loop.
    Sums sum{};
    Sums squares{};
    double distance = 0;
    PatchSample* const first = samples;
    for (int j = 0; j <= g.last; ++j) {
        for (int k = 0; k <= g.last; ++k) {
            const PixelValues& p = pixels(j, k);
            const PixelValues& nb = pixels(j + 1, k + 1);
            *samples++ = {p.r, p.g, p.b, p.lumy, p.ch2, p.ch3, p.ch4rel, p.ch5};
            const Sums q = {static_cast<double>(p.r),
                            static_cast<double>(p.g),
                            static_cast<double>(p.b),
                            static_cast<double>(p.lumy),
                            p.ch2,
                            p.ch3,
                            p.ch4,
                            p.ch4rel,
                            p.ch5};
            for (int m = 0; m < kQuantities; ++m) {
                sum[m] += q[m];
                const double d = reference[m] - q[m];
                squares[m] += d * d;
            }
            // The first channel in levels, not truncated here.
            const double d1 = 255 * nb.ch1 / 100 - 255 * p.ch1 / 100;
            const double d2 = nb.ch2 - p.ch2;
            const double d3 = nb.ch3 - p.ch3;
            distance = distance + d1 * d1 + d2 * d2 + d3 * d3;
        }
    }
    for (int q = 0; q < kQuantities; ++q) {
        sum[q] /= n;
        squares[q] = std::sqrt(squares[q] / n);
    }
    patch.mean = quantitiesOf(sum);
    patch.deviation = quantitiesOf(squares);
    patch.neighbourDistance = std::sqrt(distance / n);

    block.statsValid = true;
    block.reference = reference;
    block.count = n;
    block.mean = patch.mean;
    block.deviation = patch.deviation;
    block.neighbourDistance = patch.neighbourDistance;
    std::copy_n(first, perPatch, block.samples.data());
}

}  // namespace

void measure(const MeasureInputs& in, ColourRecords& records, Measurement& into) {
    const int side = in.geometry.side();
    const auto perPatch = static_cast<std::size_t>(side) * side;
    const int last = std::min(in.points.count, kMaxPointIndex);
    const int selected = in.points.selected;
    const bool selectedPastPatches = selected > last && selected <= kMaxPointIndex;
    into.lastPatch = last;
    into.selected = selected;
    into.side = side;
    const auto blocks =
        static_cast<std::size_t>(std::max(last + 1, 0) + (selectedPastPatches ? 1 : 0));
    into.samples.resize(blocks * perPatch);
    PatchSample* samples = into.samples.data();
    for (int i = 0; i <= last; ++i) {
        measurePatch(in, records, i, into.patches[i], samples);
        samples += perPatch;
    }
    if (selectedPastPatches) {
        // The stale stored position of a selection past the points: its samples only.
        const PatchPixels pixels(in, records, in.points.x[selected], in.points.y[selected],
                                 last + 1);
        keepSamples(pixels, side, samples);
    }
}

}  // namespace hueloupe
