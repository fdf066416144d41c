// A label of plain text, set left and top like every label of the windows, that looks and
// sizes itself exactly as a QLabel of its font would, but repaints only what a new text
// changes. The readouts change a few characters of their lines on every pass while the pointer
// moves: a QLabel repaints its whole box then, and with it the buttons and boxes that box
// overlaps, and lays the whole text out again for the paint.
#pragma once

#include <QHash>
#include <QLabel>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

namespace hueloupe {

class CaptionLabel : public QWidget {
    Q_OBJECT
public:
    explicit CaptionLabel(QWidget* parent = nullptr);

    QString text() const { return shadow_.text(); }
    // Shows the text, repainting the area changedArea names.
    void setText(const QString& text);
    // The size a QLabel of the same font asks for with this text (and the same history).
    QSize sizeHint() const override;

    // What changing the shown text from `from` to `to` repaints: for texts drawn line by line
    // (printable ASCII, a single line when underlined), the rectangle around the pixels the
    // lines that differ touch, before and after, with a pixel more on either side, and in a
    // fixed-pitch font only in the columns that differ (one rectangle:
    // every rectangle of a repaint is a request of its own to the X server); otherwise (and
    // while disabled) the whole label.
    QRegion changedArea(const QString& from, const QString& to) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Whether the text is drawn line by line from the cache: printable ASCII lines, a single
    // one in a font with decoration lines.
    bool drawnByLines(const QString& text) const;
    // The top of each line of a text of `count` lines, as QPainter places the lines of a label.
    const std::vector<int>& lineTops(qsizetype count) const;
    int lineWidth(const QString& line) const;
    int linesHeight(qsizetype count) const;
    const QStaticText& laidOut(const QString& line) const;
    // The pixels a line drawn at the top of the label touches.
    QRect inkOf(const QString& line) const;
    // In a fixed-pitch font, the columns from the first character that differs between two
    // texts of a line to the last (to the end when their lengths differ); none otherwise.
    std::optional<QRect> changedColumns(const QString& was, const QString& now) const;
    void forgetMeasures();

    // Holds the text and answers the size of a text a line-by-line measure cannot give (empty
    // or other characters) exactly as the label would, history included.
    QLabel shadow_;
    // Measures single lines and line counts; what it answered is kept.
    mutable QLabel probe_;
    mutable QHash<QString, int> widths_;
    mutable std::vector<int> heights_;
    mutable std::vector<int> tops_;
    mutable QHash<QString, QStaticText> layouts_;
    mutable QHash<QString, QRect> inks_;
    // The advance of every character in a fixed-pitch font, 0 in others, -1 until known.
    mutable qreal columnWidth_ = -1;
    QStringList lines_;
};

}  // namespace hueloupe
