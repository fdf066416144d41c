// What the program should show for a known colour or chart, computed independently of the
// program's views from the chart's colours with the colour record's conversions: readout
// texts, where a sample lands on the vectorscope, the sample bar view's columns; and the flat
// colour charts the end-to-end tests put on the screen.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/colour/model_channels.h"

namespace hueloupe::e2e {

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
    QColor toQColor() const { return QColor(r, g, b); }
    static Rgb of(QRgb c) { return Rgb{qRed(c), qGreen(c), qBlue(c)}; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// --- readout texts ---------------------------------------------------------------------------

// A readout figure: rounded to a whole number, halves to even, never "-0".
inline std::string readoutNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", std::nearbyint(value) + 0.0);
    return text;
}

inline std::string expectedRgbReadout(const Rgb& c) {
    return "R " + std::to_string(c.r) + "\nG " + std::to_string(c.g) + "\nB " + std::to_string(c.b);
}

// The five-line readout of a colour in the Rec. 709 model (model 0, the start model). A
// non-negative chroma figure stands one column right of its name, where a minus sign would be.
inline std::string expectedYchReadout(const Rgb& c) {
    const ModelChannels ch = channelsOf(Rgb8{c.r, c.g, c.b}, ColourModel::Ych);
    const auto chroma = [](const char* name, double v) {
        return std::string(name) + (std::nearbyint(v) >= 0 ? " " : "") + readoutNumber(v);
    };
    return "Y: " + readoutNumber(ch.lightness) + "%\nC: " + readoutNumber(ch.saturation) +
           "%\nH: " + readoutNumber(ch.hue) + "deg\n" + chroma("Cb:", ch.chromaX) + "\n" +
           chroma("Cr:", ch.chromaY);
}

// (Cb, Cr) of a colour in model 0, the axes of the vectorscope.
inline std::pair<double, double> chromaOf(const Rgb& c) {
    const Ycbcr v = ycbcrOf(Rgb8{c.r, c.g, c.b});
    return {v.cb, v.cr};
}

// Where a sample of this colour lands on a vectorscope picture h pixels tall (model 0, no
// rotation, trace zoom 1): centre (h/2 + 26, h/2), Cb to the right, Cr up, h/300 pixels per
// level. The sample's 4 x 4 mark covers columns X - 2 .. X + 1 and rows Y - 2 .. Y + 1.
inline Pixel scopeTracePoint(const Rgb& c, int scopeHeight) {
    const auto [cb, cr] = chromaOf(c);
    const int mid = scopeHeight / 2;
    const double scale = scopeHeight / 300.0;
    return Pixel{mid + 26 + static_cast<int>(cb * scale), mid - static_cast<int>(cr * scale)};
}

// A trace mark is white at half opacity, drawn once per sample; a 2 x 2 patch lays four of
// them on top of each other, so a measured colour shows as a near-white block. Nothing else
// on the scope (gamut outline, target lines, skin-tone lines, boxes) is near-white.
inline bool nearWhite(QRgb c) {
    return qRed(c) >= 170 && qGreen(c) >= 170 && qBlue(c) >= 170;
}

// Whether a near-white 2 x 2 block lies within `tolerance` pixels of the centre of the mark of
// trace point p (pixels X - 1 .. X, Y - 1 .. Y) in a picture whose top-left is at origin.
inline testing::AssertionResult hasTraceMarkNear(const QImage& picture, Pixel origin, Pixel p,
                                                 int tolerance) {
    for (int dy = -tolerance; dy <= tolerance; ++dy) {
        for (int dx = -tolerance; dx <= tolerance; ++dx) {
            const int x = origin.x + p.x - 1 + dx;
            const int y = origin.y + p.y - 1 + dy;
            if (x < 0 || y < 0 || x + 1 >= picture.width() || y + 1 >= picture.height()) {
                continue;
            }
            if (nearWhite(picture.pixel(x, y)) && nearWhite(picture.pixel(x + 1, y)) &&
                nearWhite(picture.pixel(x, y + 1)) && nearWhite(picture.pixel(x + 1, y + 1))) {
                return testing::AssertionSuccess();
            }
        }
    }
    const int x = origin.x + p.x - 1;
    const int y = origin.y + p.y - 1;
    return testing::AssertionFailure()
           << "no trace mark near " << p << " of the scope (screen " << Pixel{x, y}
           << "); the pixel there is "
           << (picture.valid(x, y) ? Rgb::of(picture.pixel(x, y)) : Rgb{-1, -1, -1});
}

// The sample bar view at the main window's top-left: one 24-pixel column per patch (column 0
// the pointer), each with the patch's pixels as a thumbnail at its foot and a mark per channel
// on the row of its level. After a pick the view starts 2 pixels in; the view is as tall as the
// window less the readout panel. Checks the thumbnail and the red, green and blue marks of
// one column in a picture of the window at `window`.
inline testing::AssertionResult sampleBarColumnShows(const QImage& picture, Pixel window,
                                                     int windowHeight, int column, const Rgb& c) {
    constexpr int kPanelHeight = 84;
    const int viewHeight = windowHeight - kPanelHeight;
    const double levelScale = (viewHeight - 25) / 258.0;
    const int x = window.x + 2 + column * 24 + 13;
    const Rgb thumbnail = Rgb::of(picture.pixel(x, window.y + viewHeight - 9));
    if (thumbnail != c) {
        return testing::AssertionFailure()
               << "column " << column << " has the thumbnail " << thumbnail << ", not " << c;
    }
    const struct {
        int level;
        Rgb mark;
    } marks[] = {{c.r, {255, 32, 32}}, {c.g, {0, 255, 0}}, {c.b, {64, 150, 255}}};
    const auto row = [&](int level) {
        return window.y + static_cast<int>((258 - level) * levelScale);
    };
    for (std::size_t i = 0; i < std::size(marks); ++i) {
        const auto& m = marks[i];
        const int y = row(m.level);
        // The marks are two rows high and drawn red, green, blue: a later one on (nearly)
        // the same row covers this one.
        bool covered = false;
        for (std::size_t j = i + 1; j < std::size(marks); ++j) {
            covered = covered || std::abs(row(marks[j].level) - y) <= 1;
        }
        if (covered) {
            continue;
        }
        const Rgb seen = Rgb::of(picture.pixel(x, y));
        // Column 0 lies under the translucent level lines of the selected patch, which repeat
        // the mark colours; a colour blended over itself may move by a level.
        if (std::abs(seen.r - m.mark.r) > 2 || std::abs(seen.g - m.mark.g) > 2 ||
            std::abs(seen.b - m.mark.b) > 2) {
            return testing::AssertionFailure()
                   << "column " << column << " shows " << seen << " on the row of level " << m.level
                   << ", not the mark " << m.mark;
        }
    }
    return testing::AssertionSuccess();
}

// A column beyond the last patch: its thumbnail place stays black.
inline bool sampleBarColumnEmpty(const QImage& picture, Pixel window, int windowHeight,
                                 int column) {
    const int x = window.x + 2 + column * 24 + 13;
    return Rgb::of(picture.pixel(x, window.y + windowHeight - 84 - 9)) == Rgb{0, 0, 0};
}

// --- charts ------------------------------------------------------------------------------------

struct ChartPatch {
    int x, y, width, height;
    Rgb colour;
    Pixel centre() const { return Pixel{x + width / 2, y + height / 2}; }
};

inline QImage flatChart(int width, int height, const Rgb& background,
                        const std::vector<ChartPatch>& patches) {
    QImage chart(width, height, QImage::Format_RGB32);
    chart.fill(background.toQColor());
    QPainter painter(&chart);
    for (const ChartPatch& p : patches) {
        painter.fillRect(p.x, p.y, p.width, p.height, p.colour.toQColor());
    }
    return chart;
}

}  // namespace hueloupe::e2e
