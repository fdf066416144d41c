#include "ui/image_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

#include "core/model/window_model.h"
#include "core/raster/bgra_bitmap.h"
#include "ui/bitmap_image.h"

namespace hueloupe {

ImageView::ImageView(const BgraBitmap& picture, Fit fit, QWidget* parent)
    : QWidget(parent), picture_(picture), fit_(fit) {}

void ImageView::refresh(const ImageControl& image) {
    if (image.generation != shownGeneration_) {
        const ChangedArea& change = image.lastChange;
        // A canvas made anew at another size may leave shown pixels outside the new one.
        const QSize size(picture_.width(), picture_.height());
        if (fit_ == Fit::Actual && image.generation == shownGeneration_ + 1 && !change.empty() &&
            size == shownSize_) {
            // A picture pixel is a widget pixel; one more round it keeps a fractional screen
            // scale from leaving an edge unpainted.
            QRegion region;
            for (const PixelRect& r : change.rects()) {
                region +=
                    QRect(r.left, r.top, r.right - r.left, r.bottom - r.top).adjusted(-1, -1, 1, 1);
            }
            update(region);
        } else {
            update();
        }
        shownGeneration_ = image.generation;
        shownSize_ = size;
    }
    markOpacity();
}

void ImageView::refresh() {
    update();
    markOpacity();
}

void ImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    markOpacity();
}

void ImageView::markOpacity() {
    bool covers = false;
    switch (fit_) {
        case Fit::Actual:
            covers = picture_.width() >= width() && picture_.height() >= height();
            break;
        case Fit::Stretch:
            covers = !picture_.empty();
            break;
        case Fit::Proportional:
            break;
    }
    if (testAttribute(Qt::WA_OpaquePaintEvent) != covers) {
        setAttribute(Qt::WA_OpaquePaintEvent, covers);
    }
}

void ImageView::paintEvent(QPaintEvent* event) {
    // A shown picture is opaque (the model blends every view onto it), so it is painted as it
    // is, without a conversion to the window's format.
    const QImage image = wrapOpaqueBitmap(picture_);
    if (image.isNull()) {
        return;
    }
    QPainter painter(this);
    // On a high-density screen each picture pixel becomes a block of whole device pixels:
    // the views are read pixel by pixel, so no smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    switch (fit_) {
        case Fit::Actual:
            // One rectangle at a time: under a clip of several rectangles Qt blends the picture
            // span by span and hands the spans to its thread pool; under one rectangle it copies
            // the rows.
            for (const QRect& r : event->region()) {
                painter.setClipRect(r);
                painter.drawImage(r.topLeft(), image, r);
            }
            break;
        case Fit::Stretch:
            painter.drawImage(rect(), image);
            break;
        case Fit::Proportional: {
            const QSize size = image.size().scaled(this->size(), Qt::KeepAspectRatio);
            painter.drawImage(QRect(QPoint(0, 0), size), image);
            break;
        }
    }
}

}  // namespace hueloupe
