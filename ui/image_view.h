// An image control: paints the picture held by the model (a BGRA bitmap) without converting
// pixels, and repaints only when the model says the picture changed. A picture shown at its own
// size repaints only where its pixels changed: a plot whose one line moved is a few rows for
// Qt to paint and for the window system to copy, not the whole picture.
#pragma once

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class Fit {
        Actual,        // the picture at (0, 0) in its own size
        Stretch,       // scaled to fill the control
        Proportional,  // scaled to fit the control, keeping its proportions
    };

    ImageView(const BgraBitmap& picture, Fit fit, QWidget* parent);

    // Schedules a repaint of what changed since the last refresh when generation differs from
    // the one last shown.
    void refresh(std::uint64_t generation);
    // Schedules a repaint of the whole view whatever the generation.
    void refresh();

    // Where the picture differs from the pixels of the last refresh, as rectangles in picture
    // pixels (whole rows' changed stretches, neighbouring rows joined), and those pixels taken
    // as shown. All of it when the size changed or nothing was shown yet.
    std::vector<QRect> takeChanges();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A view its picture covers is opaque to Qt, which then paints nothing beneath it.
    void markOpacity();

    const BgraBitmap& picture_;
    Fit fit_;
    std::uint64_t shownGeneration_ = ~std::uint64_t{0};
    // The picture's pixels as of the last refresh (at its own size only), to tell what changed.
    std::vector<BgraPixel> shown_;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
};

}  // namespace hueloupe
