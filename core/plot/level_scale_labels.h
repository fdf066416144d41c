// The line plot's level scale: the rows of 0, 25, 50, 75 and 100 % of the level range labelled
// "0%" ... "100%" at the plot's left edge, in small text of the coarse grid's colour. Each
// label stands just above its row (the 100 % row, three design rows from the top, just below
// it), is drawn before the curves so that it hides none of them, and is clipped by the plot.
#pragma once

#include <array>

namespace hueloupe {

class Canvas;

struct LevelScaleLabel {
    int percent;
    double level;  // on the 0..255 level scale
};

inline constexpr std::array<LevelScaleLabel, 5> kLevelScaleLabels = {{
    {0, 0.0},
    {25, 63.75},
    {50, 127.5},
    {75, 191.25},
    {100, 255.0},
}};

inline constexpr int kLevelScaleFontHeight = 10;  // full height in pixels
inline constexpr int kLevelScaleLeft = 2;         // the labels' left edge

// The top of a label's line box in a plot of scale rowsPerLevel.
int levelScaleLabelTop(const LevelScaleLabel& label, double rowsPerLevel);

// Draws the five labels into the plot picture.
void drawLevelScaleLabels(Canvas& picture, double rowsPerLevel);

}  // namespace hueloupe
