/*
 * Converts in both directions through 32-bit QImages. Wrapping borrows the bitmap's memory, and
 * toQImage detaches such a wrap with a deep copy. The other way, grabInto renders a widget and
 * hands the picture to assignFromQImage, which resizes the bitmap to fit.
 */
#include "ui/bitmap_image.h"

#include <QPixmap>
#include <QWidget>
#include <cstring>

namespace hueloupe {

namespace {

QImage wrapAs(const BgraBitmap& bitmap, QImage::Format format) {
    if (bitmap.empty()) {
        return {};
    }
    return QImage(bitmap.data(), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(), format);
}

}  // namespace

QImage wrapBitmap(const BgraBitmap& bitmap) {
    return wrapAs(bitmap, QImage::Format_ARGB32);
}

QImage wrapOpaqueBitmap(const BgraBitmap& bitmap) {
    return wrapAs(bitmap, QImage::Format_RGB32);
}

QImage toQImage(const BgraBitmap& bitmap) {
    return wrapBitmap(bitmap).copy();
}

void assignFromQImage(BgraBitmap& bitmap, const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    bitmap.recreate(argb.width(), argb.height(), BGRA(0, 0, 0));
    const auto rowBytes = static_cast<std::size_t>(bitmap.bytesPerLine());
    // Row by row, since each side finds its rows by its own stride.
    for (int y = 0; y < argb.height(); ++y) {
        std::memcpy(bitmap.scanline(y), argb.constScanLine(y), rowBytes);
    }
}

void grabInto(BgraBitmap& bitmap, QWidget& window) {
    QImage picture = window.grab().toImage();
    // At a pixel ratio of 2 a 400x300 window is grabbed as 800x600 and scaled back to 400x300.
    if (picture.size() != window.size() && !window.size().isEmpty()) {
        // High-density screens: keep the window's own pixel size, as the views use it.
        picture = picture.scaled(window.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    assignFromQImage(bitmap, picture);
}

}  // namespace hueloupe
