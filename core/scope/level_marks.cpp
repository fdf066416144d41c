// The averaging-set markers shared by the sample bar view and the level strip.
#include "core/scope/level_marks.h"

#include "core/model/averaging_set.h"
#include "core/model/sample_bar_checks.h"

namespace hueloupe::level_marks {

void drawAveragingMarkers(BgraBitmap& bmp, const AveragingSet& a, SampleBarChecks shown, int i,
                          int x, int x2, double rowsPerLevel, int halfHeight) {
    const double n = a.additions;
    auto mark = [&](double v, BgraPixel colour) {
        const int y = levelRow(v, rowsPerLevel);
        bmp.FillRect(x, y - halfHeight, x2, y + halfHeight, withAlpha(colour, 128));
    };
    if (shown.y) {
        mark(truncPixel(a.sumLuma[i] / n), kWhite);
    }
    if (shown.rgb) {
        mark(truncPixel(a.sumRed[i] / n), kRed);
        mark(truncPixel(a.sumGreen[i] / n), kGreen);
        mark(truncPixel(a.sumBlue[i] / n), kBlue);
    }
    if (shown.hue) {
        mark(wholeHueLevel(a.averageHue[i]), kYellow);
        // The saturation is truncated before scaling and the level is not truncated again.
        mark(255.0 * truncPixel(a.averageSaturation[i]) / 100.0, kMagenta);
    }
}

}  // namespace hueloupe::level_marks
