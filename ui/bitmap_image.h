// Moving pictures between the drawing surface and Qt: a BGRA bitmap has the byte layout of
// QImage::Format_ARGB32 on a little-endian machine, so a view wraps it without converting.
#pragma once

#include <QImage>

#include "core/raster/bgra_bitmap.h"

class QWidget;

namespace hueloupe {

// A QImage that reads the bitmap's pixels in place; valid while the bitmap is unchanged.
QImage wrapBitmap(const BgraBitmap& bitmap);
// The same for a bitmap whose pixels are all opaque: painted without a conversion.
QImage wrapOpaqueBitmap(const BgraBitmap& bitmap);
// An independent copy (for the clipboard and for files).
QImage toQImage(const BgraBitmap& bitmap);
// Replaces the bitmap by a copy of the image (any format), every pixel opaque-or-not as given.
void assignFromQImage(BgraBitmap& bitmap, const QImage& image);
// The client area of a window as it is painted now, at its size in device-independent pixels.
void grabInto(BgraBitmap& bitmap, QWidget& window);

}  // namespace hueloupe
