// The sample bar view's drawing. Every call here is a fixed piece of the picture: the order of
// the calls is the drawing order, and it matters where translucent marks overlap.
#include "core/sampling/sample_bar_view.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "core/model/averaging_set.h"
#include "core/model/measurement.h"
#include "core/model/measuring_state.h"
#include "core/model/window_model.h"
#include "core/scope/level_marks.h"

namespace hueloupe {

namespace {

using level_marks::kBlue;
using level_marks::kBracket;
using level_marks::kGreen;
using level_marks::kMagenta;
using level_marks::kRed;
using level_marks::kScaleLine;
using level_marks::kWhite;
using level_marks::kYellow;
using level_marks::wholeHueLevel;
using level_marks::wholeSaturationLevel;
using level_marks::withAlpha;

constexpr BgraPixel kGrid = BGRA(64, 64, 64);

// A patch's bars leave kBarInset pixels free on the left of its column and one on the right.
constexpr int kBarInset = 3;

// The mean colour of the averaging set of patch I; additions > 0 is tested by the callers.
BgraPixel averageColour(const AveragingSet& a, int i) {
    const double n = a.additions;
    return BGRA(truncPixel(a.sumRed[i] / n), truncPixel(a.sumGreen[i] / n),
                truncPixel(a.sumBlue[i] / n));
}

bool validIndex(int i) {
    return i >= 0 && i <= kMaxPointIndex;
}

// FillRect(x, y, x2, y2) of an opaque colour for left <= x < right already inside the picture,
// y < y2. An opaque fill stores the colour exactly, so the per-sample marks and thumbnail pixels
// (a few pixels each, some 20,000 times a pass with 51 patches) are stored one by one, skipping
// the general fill's set-up.
inline void fillOpaqueRows(BgraBitmap& bmp, int left, int right, int y, int y2, BgraPixel c) {
    const int top = std::max(y, 0);
    const int bottom = std::min(y2, bmp.height());
    for (int row = top; row < bottom; ++row) {
        BgraPixel* line = bmp.scanline(row);
        for (int col = left; col < right; ++col) {
            line[col] = c;
        }
    }
}

// Columns 0 to right of every row black: the first row's filled, then copied to the others.
void clearColumns(BgraBitmap& bmp, int right) {
    if (right <= 0 || bmp.height() <= 0) {
        return;
    }
    BgraPixel* first = bmp.scanline(0);
    std::fill_n(first, right, BGRA(0, 0, 0));
    const auto bytes = static_cast<std::size_t>(right) * sizeof(BgraPixel);
    for (int row = 1; row < bmp.height(); ++row) {
        std::memcpy(static_cast<void*>(bmp.scanline(row)), first, bytes);
    }
}

// The rows of the sample marks for the whole levels 0..255 at the view's scale, worked out once
// for all samples (a level outside them is worked out as it comes).
class MarkRows {
public:
    explicit MarkRows(double rowsPerLevel) : rowsPerLevel_(rowsPerLevel) {
        for (int level = 0; level < kLevels; ++level) {
            rows_[static_cast<std::size_t>(level)] = levelRow(level, rowsPerLevel);
        }
    }
    int operator()(int level) const {
        return level >= 0 && level < kLevels ? rows_[static_cast<std::size_t>(level)]
                                             : levelRow(level, rowsPerLevel_);
    }

private:
    static constexpr int kLevels = 256;
    double rowsPerLevel_;
    std::array<int, kLevels> rows_{};
};

// The zoom as the patch geometry reads it (a value below 1 is read as 1).
int zoomOf(const SampleBarInputs& in) {
    return std::max(in.zoom, 1);
}

}  // namespace

void SampleBarView::startPicture(int width, int height) {
    levelScale_ = (static_cast<double>(height) - 25.0) / kLevelSpan;
    constexpr BgraPixel kBlack = BGRA(0, 0, 0);
    if (picture_.width() != width || picture_.height() != height) {
        picture_.recreate(width, height, kBlack);
        madeAnew_ = true;
    } else {
        clearedRight_ = std::max(clearedRight_, drawnRight_);
        clearedRows_.insert(clearedRows_.end(), fullWidthRows_.begin(), fullWidthRows_.end());
        // Only the columns of the last picture's patches and its full-width lines can differ
        // from black: the rest of the picture is black already.
        picture_.clearClip();
        clearColumns(picture_, std::min(drawnRight_, picture_.width()));
        for (const int row : fullWidthRows_) {
            if (row >= 0 && row < picture_.height()) {
                std::fill_n(picture_.scanline(row), picture_.width(), kBlack);
            }
        }
    }
    drawnRight_ = 0;
    fullWidthRows_.clear();
}

void SampleBarView::drewUpTo(int right) {
    drawnRight_ = std::max(drawnRight_, right);
}

void SampleBarView::drawFrame(int pointCount, int selected) {
    BgraBitmap& bmp = picture_;
    const double rowsPerLevel = levelScale_;
    const int scaleBottom = truncPixel(rowsPerLevel * 255) + 6;
    bmp.DrawVertLine(0, 0, scaleBottom, kScaleLine);
    bmp.DrawVertLine(kPatchColumnWidth, 0, scaleBottom, kScaleLine);
    const int gridEnd = (pointCount + 1) * kPatchColumnWidth;
    drewUpTo(std::max(gridEnd, kPatchColumnWidth) + 1);
    for (const int level : {64, 128, 192}) {
        bmp.DrawHorizLine(0, truncPixel(rowsPerLevel * level) + 3, gridEnd, kGrid);
    }
    // No patch in range is selected: column 0 carries the bracket.
    if (selected == 0 || selected > pointCount) {
        const int bottom = truncPixel(rowsPerLevel * 255) + 28;
        bmp.FillRect(0, 0, 1, bottom, kBracket);
        bmp.FillRect(kPatchColumnWidth, 0, kPatchColumnWidth + 1, bottom, kBracket);
    }
}

namespace {

// The samples of patch I, sample (J, K) after (J, K - 1): the sample marks (samples style only)
// and the thumbnail pixel (always). Every sample of a column J draws into the same x range: the
// column shows the spread.
void drawPatchSamples(BgraBitmap& bmp, bool marks, const SampleBarInputs& in, const MarkRows& rows,
                      const PatchSample* sample, int side, int patchIndex) {
    const int z = zoomOf(in);
    const SampleBarChecks c = in.shown;
    // The thumbnail: 20 x 20 pixels from row height - 19 down (its last row falls outside).
    const int thumbnailTop = bmp.height() - 19;
    for (int j = 0; j < side; ++j, sample += side) {
        const int x1 = patchIndex * kPatchColumnWidth + kBarInset + j * z;
        const int left = std::max(x1, 0);
        const int right = std::min(x1 + z, bmp.width());
        if (left >= right) {
            continue;  // the column lies outside the picture: nothing of it is drawn
        }
        for (int k = 0; k < side; ++k) {
            const PatchSample& v = sample[k];
            if (marks) {
                auto mark = [&](int level, BgraPixel colour) {
                    const int y = rows(level);
                    fillOpaqueRows(bmp, left, right, y - 1, y + 1, colour);
                };
                if (c.y) {
                    mark(v.luma, kWhite);
                }
                if (c.rgb) {
                    mark(v.red, kRed);
                    mark(v.green, kGreen);
                    mark(v.blue, kBlue);
                }
                if (c.hue) {
                    mark(wholeHueLevel(v.hue), kYellow);
                    mark(wholeSaturationLevel(v.saturation), kMagenta);
                }
            }
            const int top = k * z + thumbnailTop;
            fillOpaqueRows(bmp, left, right, top, top + z, BGRA(v.red, v.green, v.blue));
        }
    }
}

}  // namespace

void SampleBarView::draw(const Measurement& m, const SampleBarInputs& in) {
    startPicture(in.width, in.height);
    drawFrame(in.pointCount, in.selected);
    drawPatches(m, in);
}

void SampleBarView::show(ImageControl& image) {
    if (madeAnew_ || !shown_.holds(image)) {
        drawOnImage(image, picture_);
    } else {
        // Outside these the picture is black now and was black at the last show.
        const int width = picture_.width();
        const int right = std::min(std::max(clearedRight_, drawnRight_), width);
        changedArea_.assign(1, PixelRect{0, 0, right, picture_.height()});
        clearedRows_.insert(clearedRows_.end(), fullWidthRows_.begin(), fullWidthRows_.end());
        std::sort(clearedRows_.begin(), clearedRows_.end());
        clearedRows_.erase(std::unique(clearedRows_.begin(), clearedRows_.end()),
                           clearedRows_.end());
        for (const int row : clearedRows_) {
            changedArea_.push_back({right, row, width, row + 1});
        }
        drawOnImage(image, picture_, changedArea_);
    }
    shown_ = CanvasMark::of(image);
    madeAnew_ = false;
    clearedRight_ = 0;
    clearedRows_.clear();
}

void SampleBarView::drawPatches(const Measurement& m, const SampleBarInputs& in) {
    const MarkRows rows(levelScale_);
    const bool marks = style_ == SampleBarStyle::Samples;
    for (int i = 0; i <= m.lastPatch; ++i) {
        const PatchStats& patch = m.patches[i];
        // The samples stay inside the patch's column, which the pieces after them mark drawn.
        drawPatchSamples(picture_, marks, in, rows, m.patchSamples(i).data(), m.side, i);
        drawPatchMeanBars(in, i, patch);
        if (i == in.selected) {
            drawSelectedLevelLines(in, i, patch);
        }
        drawPatchDeviationsAndSwatch(in, i, patch);
        if (i == in.selected) {
            drawSelectionBracket(i);
        }
    }
}

void SampleBarView::drawPatchMeanBars(const SampleBarInputs& in, int patchIndex,
                                      const PatchStats& patch) {
    if (!validIndex(patchIndex)) {
        return;
    }
    BgraBitmap& bmp = picture_;
    const PatchQuantities& mean = patch.mean;
    const int x = patchIndex * kPatchColumnWidth + kBarInset;
    const int x2 = (patchIndex + 1) * kPatchColumnWidth - 1;
    drewUpTo(x2 + 1);
    if (style_ != SampleBarStyle::Samples) {
        const double rowsPerLevel = levelScale_;
        const SampleBarChecks c = in.shown;
        auto bar = [&](int level, BgraPixel colour) {
            const int y = levelRow(level, rowsPerLevel);
            bmp.FillRect(x, y - 1, x2, y + 1, colour);
        };
        if (c.y) {
            bar(truncPixel(mean.luma), kWhite);
        }
        if (c.rgb) {
            bar(truncPixel(mean.red), kRed);
            bar(truncPixel(mean.green), kGreen);
            bar(truncPixel(mean.blue), kBlue);
        }
        if (c.hue) {
            bar(wholeHueLevel(mean.hue), kYellow);
            bar(wholeSaturationLevel(mean.saturation), kMagenta);
        }
    }
    const bool markersHere = (style_ == SampleBarStyle::Means && patchIndex == in.selected) ||
                             style_ == SampleBarStyle::MeansEveryMarker;
    if (markersHere && in.averaging.additions > 0 && patchIndex > 0) {
        level_marks::drawAveragingMarkers(bmp, in.averaging, in.shown, patchIndex, x, x2,
                                          levelScale_, 4);
    }
}

void SampleBarView::drawSelectedLevelLines(const SampleBarInputs& in, int patchIndex,
                                           const PatchStats& patch) {
    if (!validIndex(patchIndex)) {
        return;
    }
    BgraBitmap& bmp = picture_;
    const PatchQuantities& mean = patch.mean;
    const double rowsPerLevel = levelScale_;
    const int width = bmp.width();
    const SampleBarChecks c = in.shown;
    auto line = [&](int level, BgraPixel colour) {
        const int row = levelRow(level, rowsPerLevel);
        bmp.DrawHorizLine(0, row, width, withAlpha(colour, 128));
        fullWidthRows_.push_back(row);
    };
    if (c.rgb) {
        line(truncPixel(mean.red), kRed);
        line(truncPixel(mean.green), kGreen);
        line(truncPixel(mean.blue), kBlue);
    }
    if (c.y) {
        line(truncPixel(mean.luma), kWhite);
    }
    if (c.hue) {
        line(wholeSaturationLevel(mean.saturation), kMagenta);
        line(wholeHueLevel(mean.hue), kYellow);
    }
}

void SampleBarView::drawPatchDeviationsAndSwatch(const SampleBarInputs& in, int patchIndex,
                                                 const PatchStats& patch) {
    if (!validIndex(patchIndex)) {
        return;
    }
    BgraBitmap& bmp = picture_;
    const double rowsPerLevel = levelScale_;
    const int x = patchIndex * kPatchColumnWidth;
    drewUpTo(x + kPatchColumnWidth + 1);
    if (in.shown.deviations) {
        // Ten levels per unit of deviation, up from the zero-level row.
        const int zeroRow = levelRow(0, rowsPerLevel);
        auto bar = [&](int from, double deviation, BgraPixel colour) {
            const int top = levelRow(10.0 * deviation, rowsPerLevel) + 2;
            bmp.FillRect(x + from, zeroRow, x + from + 5, top, colour);
        };
        bar(2, patch.deviation.luma, kWhite);
        bar(7, patch.deviation.chromaCb, BGRA(200, 70, 0));
        bar(12, patch.deviation.chromaCr, BGRA(200, 200, 0));
        bar(17, patch.neighbourDistance, BGRA(159, 159, 159));
    }
    bmp.DrawVertLine(x + kPatchColumnWidth, 0, truncPixel(rowsPerLevel * 255) + 6, kScaleLine);
    if (in.averaging.additions > 0 && patchIndex > 0) {
        const int ih = bmp.height();
        bmp.FillRect(x + 3, ih, x + 23, ih - 9, averageColour(in.averaging, patchIndex));
    }
}

void SampleBarView::drawSelectionBracket(int patchIndex) {
    BgraBitmap& bmp = picture_;
    const int bottom = truncPixel(levelScale_ * 255) + 28;
    const int x = patchIndex * kPatchColumnWidth;
    drewUpTo(x + kPatchColumnWidth + 1);
    bmp.FillRect(x, 0, x + 1, bottom, kBracket);
    bmp.FillRect(x + kPatchColumnWidth, 0, x + kPatchColumnWidth + 1, bottom, kBracket);
}

void SampleBarView::stepStyle() {
    switch (style_) {
        case SampleBarStyle::Samples:
            style_ = SampleBarStyle::Means;
            break;
        case SampleBarStyle::Means:
            style_ = SampleBarStyle::MeansEveryMarker;
            break;
        case SampleBarStyle::MeansEveryMarker:
            style_ = SampleBarStyle::Samples;
            break;
    }
}

}  // namespace hueloupe
