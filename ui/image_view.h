// An image control: paints the picture held by the model (a BGRA bitmap) without converting
// pixels, and repaints only when the model says the picture changed.
#pragma once

#include <QSize>
#include <QWidget>
#include <cstdint>

namespace hueloupe {

class BgraBitmap;
struct ImageControl;

class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class Fit {
        Actual,        // the picture at (0, 0) in its own size
        Stretch,       // scaled to fill the control
        Proportional,  // scaled to fit the control, keeping its proportions
    };

    ImageView(const BgraBitmap& picture, Fit fit, QWidget* parent);

    // Schedules a repaint when the image's generation differs from the one last shown: of the
    // pixels its last change could have changed when that change follows the shown generation
    // at the same picture size and the picture is shown at its own size, else of the whole
    // view.
    void refresh(const ImageControl& image);
    // Schedules a repaint whatever the generation.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A view its picture covers is opaque to Qt, which then paints nothing beneath it.
    void markOpacity();

    const BgraBitmap& picture_;
    Fit fit_;
    std::uint64_t shownGeneration_ = ~std::uint64_t{0};
    // The picture's size at that generation.
    QSize shownSize_;
};

}  // namespace hueloupe
