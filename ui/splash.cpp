/*
 * Paints the splash and the icon with QPainter at the size asked for. Both fill a fresh image
 * first, then call the same scope mark, which derives its radii and pen widths from the shorter
 * side of its rectangle. Layout is in fractions of the picture's size, with lower limits that keep
 * thin lines and small text visible.
 */
#include "ui/splash.h"

#include <QFont>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>

namespace hueloupe {

namespace {

const QColor kOrange(255, 128, 0);

// Primaries and secondaries in the order they follow around the hexagon, at their angles on a
// Rec. 709 vectorscope (Cb to the right, Cr up).
constexpr std::array<double, 6> kAngles{103.0, 61.0, 347.0, 283.0, 241.0, 167.0};
// Entry i belongs to the angle at i in kAngles, so the two tables must be reordered together.
// Entries three apart are complements and lie 180 degrees apart, such as red at 103 and cyan at
// 283.
const std::array<QColor, 6> kColours{QColor(255, 40, 40), QColor(255, 40, 255),
                                     QColor(80, 80, 255), QColor(40, 255, 255),
                                     QColor(40, 255, 40), QColor(255, 255, 40)};

// Angles run counter-clockwise from the right. The sine is subtracted because y grows downwards in
// a picture: centre (50, 50), radius 40 and 90 degrees give (50, 10), above the centre.
QPointF onCircle(const QPointF& centre, double radius, double degrees) {
    const double a = qDegreesToRadians(degrees);
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

}  // namespace

void drawScopeMark(QPainter& painter, const QRectF& bounds) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(bounds.width(), bounds.height());
    const QPointF c = bounds.center();
    const double r = side / 2.0;
    // A side of 160 gives a pen of 2; below 80 the floor of 1 takes over.
    const double pen = std::max(1.0, side / 80.0);

    painter.setPen(QPen(QColor(90, 90, 90), pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, r * 0.96, r * 0.96);
    painter.setPen(QPen(QColor(60, 60, 60), pen * 0.7));
    painter.drawEllipse(c, r * 0.5, r * 0.5);
    painter.drawLine(QPointF(c.x() - r * 0.96, c.y()), QPointF(c.x() + r * 0.96, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - r * 0.96), QPointF(c.x(), c.y() + r * 0.96));

    // Skin-tone line.
    painter.setPen(QPen(kOrange, pen * 1.3));
    painter.drawLine(c, onCircle(c, r * 0.92, 123.0));

    // The hexagon, each edge running from one target's colour to the next.
    std::array<QPointF, 6> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = onCircle(c, r * 0.78, kAngles[i]);
    }
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const QPointF a = corners[i];
        // The modulo closes the hexagon: the edge from corner 5 ends at corner 0.
        const QPointF b = corners[(i + 1) % corners.size()];
        QLinearGradient g(a, b);
        g.setColorAt(0, kColours[i]);
        g.setColorAt(1, kColours[(i + 1) % kColours.size()]);
        painter.setPen(QPen(QBrush(g), pen * 2.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(a, b);
    }
    // The dots come after the edges to cover their joins. Without NoPen they would be outlined
    // with the last edge's gradient.
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        painter.setBrush(kColours[i]);
        painter.drawEllipse(corners[i], pen * 3.0, pen * 3.0);
    }
    painter.restore();
}

QImage makeSplashPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The mark ends at 0.68 of the height at the lowest, above the wordmark's box at 0.70. At 400
    // x 300 the side is 186, so it spans y 18 to 204 and the box starts at 210.
    const double side = std::min(static_cast<double>(width), height * 0.62);
    drawScopeMark(painter, QRectF((width - side) / 2.0, height * 0.06, side, side));

    QFont word(QStringLiteral("Arial"));
    word.setStyleHint(QFont::SansSerif);
    word.setBold(true);
    word.setPixelSize(std::max(8, height / 8));
    painter.setFont(word);
    const QRectF wordBox(0, height * 0.70, width, height * 0.16);
    const QString hue = QStringLiteral("hue");
    const QString loupe = QStringLiteral("LOUPE");
    const QFontMetricsF metrics(word);
    // The word is measured whole to centre it, then drawn in two pieces because each has its own
    // colour.
    const double total = metrics.horizontalAdvance(hue + loupe);
    const double x = (width - total) / 2.0;
    const double baseline = wordBox.top() + metrics.ascent();
    painter.setPen(QColor(235, 235, 235));
    painter.drawText(QPointF(x, baseline), hue);
    painter.setPen(kOrange);
    painter.drawText(QPointF(x + metrics.horizontalAdvance(hue), baseline), loupe);

    QFont line(QStringLiteral("Arial"));
    line.setStyleHint(QFont::SansSerif);
    line.setPixelSize(std::max(6, height / 24));
    painter.setFont(line);
    painter.setPen(QColor(150, 150, 150));
    painter.drawText(QRectF(0, height * 0.87, width, height * 0.08), Qt::AlignCenter,
                     QStringLiteral("vectorscope \u00b7 waveform \u00b7 loupe"));
    return image;
}

QImage makeIconPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = std::max(1.0, size / 24.0);
    // A pen straddles its path, so the tile is inset by half the border: at size 48 the border is
    // 2 and the path runs from 1 to 47, keeping the stroke inside the image.
    const QRectF tile(border / 2, border / 2, size - border, size - border);
    painter.setPen(QPen(kOrange, border));
    painter.setBrush(QColor(12, 12, 12));
    painter.drawRoundedRect(tile, size * 0.18, size * 0.18);
    const double inset = size * 0.1;
    drawScopeMark(painter, QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    return image;
}

}  // namespace hueloupe
