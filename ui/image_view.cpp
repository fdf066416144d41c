#include "ui/image_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>

#include "ui/bitmap_image.h"

namespace hueloupe {

ImageView::ImageView(const BgraBitmap& picture, Fit fit, QWidget* parent)
    : QWidget(parent), picture_(picture), fit_(fit) {}

namespace {

// Rows joined into one rectangle may repaint pixels that did not change, up to this many more
// than the changed stretches themselves (a repaint of a rectangle costs about as much).
constexpr long long kJoinSlackPixels = 2048;

// The stretch [first, last] of a row where a and b differ; false when they are the same. Blocks
// of pixels are compared whole before the pixels of the block that differs.
bool changedStretch(const BgraPixel* a, const BgraPixel* b, int width, int& first, int& last) {
    constexpr int kBlock = 16;
    constexpr std::size_t kBlockBytes = kBlock * sizeof(BgraPixel);
    if (std::memcmp(a, b, static_cast<std::size_t>(width) * sizeof(BgraPixel)) == 0) {
        return false;
    }
    first = 0;
    while (first + kBlock <= width && std::memcmp(a + first, b + first, kBlockBytes) == 0) {
        first += kBlock;
    }
    while (std::memcmp(a + first, b + first, sizeof(BgraPixel)) == 0) {
        ++first;
    }
    last = width - 1;
    while (last - kBlock >= first &&
           std::memcmp(a + last - kBlock + 1, b + last - kBlock + 1, kBlockBytes) == 0) {
        last -= kBlock;
    }
    while (std::memcmp(a + last, b + last, sizeof(BgraPixel)) == 0) {
        --last;
    }
    return true;
}

long long area(const QRect& r) {
    return static_cast<long long>(r.width()) * r.height();
}

}  // namespace

void ImageView::refresh(std::uint64_t generation) {
    if (generation != shownGeneration_) {
        shownGeneration_ = generation;
        if (fit_ == Fit::Actual) {
            for (const QRect& r : takeChanges()) {
                update(r);
            }
        } else {
            update();
        }
    }
    markOpacity();
}

void ImageView::refresh() {
    shownWidth_ = 0;
    shownHeight_ = 0;
    update();
    markOpacity();
}

std::vector<QRect> ImageView::takeChanges() {
    const int width = picture_.width();
    const int height = picture_.height();
    std::vector<QRect> changes;
    if (width != shownWidth_ || height != shownHeight_) {
        shownWidth_ = width;
        shownHeight_ = height;
        shown_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            std::memcpy(shown_.data() + static_cast<std::size_t>(y) * width, picture_.scanline(y),
                        static_cast<std::size_t>(width) * sizeof(BgraPixel));
        }
        if (width > 0 && height > 0) {
            changes.emplace_back(0, 0, width, height);
        }
        return changes;
    }
    QRect joined;  // the rows joined so far, ending at the row above
    long long joinedChanged = 0;
    for (int y = 0; y < height; ++y) {
        BgraPixel* was = shown_.data() + static_cast<std::size_t>(y) * width;
        const BgraPixel* now = picture_.scanline(y);
        int first = 0;
        int last = 0;
        if (!changedStretch(was, now, width, first, last)) {
            continue;
        }
        std::memcpy(was + first, now + first,
                    static_cast<std::size_t>(last - first + 1) * sizeof(BgraPixel));
        const QRect row(first, y, last - first + 1, 1);
        if (!joined.isNull() && joined.bottom() == y - 1) {
            const QRect both = joined.united(row);
            if (area(both) - (joinedChanged + area(row)) <= kJoinSlackPixels) {
                joined = both;
                joinedChanged += area(row);
                continue;
            }
        }
        if (!joined.isNull()) {
            changes.push_back(joined);
        }
        joined = row;
        joinedChanged = area(row);
    }
    if (!joined.isNull()) {
        changes.push_back(joined);
    }
    return changes;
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
            painter.setClipRegion(event->region());
            painter.drawImage(0, 0, image);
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
