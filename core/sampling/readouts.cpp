// The value readout panel. colourReadoutLabel's names carry their own spacing: a non-negative
// chroma figure gets one blank after its name so that it starts where a negative figure has its
// minus sign.
#include "core/sampling/readouts.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/colour/model_names.h"
#include "core/model/averaging_set.h"
#include "core/model/colour_difference.h"
#include "core/model/display_values.h"
#include "core/model/measurement.h"
#include "core/model/measuring_state.h"
#include "core/model/window_model.h"
#include "core/sampling/readout_view.h"
#include "core/text/number_text.h"

namespace hueloupe {

namespace {

// A chroma coordinate's name, with the blank that stands where a negative figure has its minus
// sign. Rounded -0.4 is -0, which counts as non-negative.
std::string chromaName(std::string_view name, double value) {
    std::string text(name);
    if (std::nearbyint(value) >= 0) {
        text += ' ';
    }
    return text;
}

}  // namespace

std::string readoutFigure(double value) {
    // Adding +0.0 turns the -0 of a rounded small negative value into +0.
    const double rounded = std::nearbyint(value) + 0.0;
    return fixedText(rounded, 0);
}

void showReadouts(const Readouts& out, ColourModel model, const DisplayProfile* profile, int red,
                  int green, int blue) {
    const ModelChannels c = channelsOf(Rgb8{red, green, blue}, model, profile);

    out.rgbLabel.caption =
        "R " + std::to_string(red) + "\nG " + std::to_string(green) + "\nB " + std::to_string(blue);

    const ModelNames& names = modelNames(model);
    out.colourLabel.caption = std::string(names.lightness) + readoutFigure(c.lightness) + "%\n" +
                              std::string(names.chroma) + readoutFigure(c.saturation) + "%\n" +
                              std::string(names.hue) + readoutFigure(c.hue) + "deg\n" +
                              chromaName(names.chromaX, c.chromaX) + readoutFigure(c.chromaX) +
                              "\n" + chromaName(names.chromaY, c.chromaY) +
                              readoutFigure(c.chromaY);
}

void ReadoutView::draw(const Measurement& m, const ReadoutInputs& in) {
    showSelectedPatch(m, in);
    measureSelectedDifference(m, in);
}

// The readouts and the position labels of the selected patch.
void ReadoutView::showSelectedPatch(const Measurement& m, const ReadoutInputs& in) {
    const int i = m.selected;
    if (i < 0 || i > m.lastPatch) {
        return;
    }
    const Points& points = in.points;
    const SampleValues& sample = in.sample;
    const Readouts readouts{in.labels.rgb, in.labels.colour};
    if (in.plotCursorPlaced) {
        // A plot cursor stands in the colour strip of the line plot: show its colour.
        // The cursor stands on the line, which starts at point 1.
        showReadouts(readouts, in.colourModel, in.display.profileAt(points.x[1], points.y[1]),
                     sample.cursorRed, sample.cursorGreen, sample.cursorBlue);
        colour_ = Rgb8{sample.cursorRed, sample.cursorGreen, sample.cursorBlue};
        showsSelectedPatch_ = false;
    } else {
        const Rgb8 c = patchColour(m.patches[i]);
        showReadouts(readouts, in.colourModel, in.display.profileAt(points.x[i], points.y[i]), c.r,
                     c.g, c.b);
        colour_ = c;
        showsSelectedPatch_ = true;
    }
    if (!in.lineMode) {
        const std::string sel = std::to_string(points.selected);
        in.labels.xCoordinates.caption =
            "x" + sel + ":" + std::to_string(points.x[i]) + " x:" + std::to_string(sample.pointerX);
        in.labels.yCoordinates.caption =
            "y" + sel + ":" + std::to_string(points.y[i]) + " y:" + std::to_string(sample.pointerY);
        in.labels.segment.caption.clear();
    }
}

// Once every patch is measured: the selected patch's difference from its reference.
void ReadoutView::measureSelectedDifference(const Measurement& m, const ReadoutInputs& in) {
    const Points& points = in.points;
    if (points.selected < 0 || points.selected > std::min(points.count, kMaxPointIndex)) {
        return;
    }
    difference_ = showsSelectedPatch_
                      ? selectedDifference(m, in.averaging, points.selected, points.count)
                      : std::nullopt;
}

}  // namespace hueloupe
