// The start-up picture and the program icon, drawn by the program itself: the orange
// "hueLOUPE" wordmark under a small vectorscope with its hexagon of primaries and
// secondaries.
#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace hueloupe {

// The vectorscope mark fitted into the square of bounds: graticule ring, skin-tone line and
// the hexagon through red, magenta, blue, cyan, green and yellow at their Rec. 709 angles.
void drawScopeMark(QPainter& painter, const QRectF& bounds);

// The splash picture, black with the mark and the wordmark.
QImage makeSplashPicture(int width, int height);

// The icon: the mark on a rounded black tile.
QImage makeIconPicture(int size);

}  // namespace hueloupe
