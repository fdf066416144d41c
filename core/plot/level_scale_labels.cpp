#include "core/plot/level_scale_labels.h"

#include <string>

#include "core/plot/plot_geometry.h"
#include "core/raster/bgra_bitmap.h"
#include "core/raster/level_scale.h"
#include "core/text/number_text.h"

namespace hueloupe {

int levelScaleLabelTop(const LevelScaleLabel& label, double rowsPerLevel) {
    const int row = levelRow(label.level, rowsPerLevel);
    // Above the 100 % row a label would stand outside the plot.
    return label.percent == 100 ? row + 1 : row - kLevelScaleFontHeight;
}

void drawLevelScaleLabels(Canvas& picture, double rowsPerLevel) {
    // The picture's font is left as it was for the texts drawn after these.
    const std::string family = picture.fontName();
    const int height = picture.fontFullHeight();
    picture.setFontName("Arial");
    picture.SetFontFullHeight(kLevelScaleFontHeight);
    for (const LevelScaleLabel& label : kLevelScaleLabels) {
        picture.TextOut(kLevelScaleLeft, levelScaleLabelTop(label, rowsPerLevel),
                        integerText(label.percent) + "%", plot::kCoarseGridColour);
    }
    picture.setFontName(family);
    picture.SetFontFullHeight(height);
}

}  // namespace hueloupe
