#include "ui/caption_label.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hueloupe {

namespace {

constexpr Qt::Alignment kAlignment = Qt::AlignLeft | Qt::AlignTop;
// Lines and laid-out lines kept per label: the readouts meet a few hundred at most.
constexpr qsizetype kMaxKept = 4096;
// Taller than any line: the columns a change covers reach over the whole height.
constexpr int kTall = 1 << 20;

void setUpLike(QLabel& label, const QFont& font) {
    label.setTextFormat(Qt::PlainText);
    label.setFont(font);
    label.setAlignment(kAlignment);
    label.setContentsMargins(0, 0, 0, 0);
}

}  // namespace

CaptionLabel::CaptionLabel(QWidget* parent) : QWidget(parent) {
    // The text stands at the top left: a resize repaints what it uncovers, and the text's own
    // change repaints what changed.
    setAttribute(Qt::WA_StaticContents);
    setUpLike(shadow_, font());
    setUpLike(probe_, font());
    // Empty lines are measured as in a label that had a text before.
    probe_.setText(QStringLiteral("x"));
}

bool CaptionLabel::drawnByLines(const QString& text) const {
    // The lines of an underlined text are underlined as one block: such a text is drawn whole
    // unless it has a single line.
    const QFont& f = font();
    if ((f.underline() || f.strikeOut() || f.overline()) && text.contains(u'\n')) {
        return false;
    }
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar ch) {
        const char16_t u = ch.unicode();
        return u == u'\n' || (u >= 0x20 && u <= 0x7E);
    });
}

void CaptionLabel::setText(const QString& text) {
    const QString before = shadow_.text();
    if (text == before) {
        return;
    }
    shadow_.setText(text);
    lines_ = drawnByLines(text) ? text.split(u'\n') : QStringList();
    // No updateGeometry(): no layout places the labels (the window sets their geometry from the
    // model), and it would post a layout request to the parent on every new text.
    update(changedArea(before, text));
}

QSize CaptionLabel::sizeHint() const {
    const QString text = shadow_.text();
    if (!drawnByLines(text)) {
        return shadow_.sizeHint();
    }
    // A line's glyphs come from the label's own font, so every line is as high as any other and
    // the label is as wide as its widest line.
    int width = 0;
    qsizetype start = 0;
    qsizetype lines = 0;
    while (true) {
        const qsizetype end = text.indexOf(u'\n', start);
        ++lines;
        if (end < 0) {
            width = std::max(width, lineWidth(text.mid(start)));
            break;
        }
        // Spaces before a line break take no room; at the end of the text they do.
        qsizetype last = end;
        while (last > start && text[last - 1] == u' ') {
            --last;
        }
        width = std::max(width, lineWidth(text.mid(start, last - start)));
        start = end + 1;
    }
    return {width, linesHeight(lines)};
}

QRegion CaptionLabel::changedArea(const QString& from, const QString& to) const {
    // A disabled label is drawn by the style, which may etch the text.
    if (!isEnabled() || !drawnByLines(from) || !drawnByLines(to)) {
        return QRegion(rect());
    }
    const QStringList before = from.split(u'\n');
    const QStringList after = to.split(u'\n');
    const qsizetype count = std::max(before.size(), after.size());
    const std::vector<int>& tops = lineTops(count);
    QRect area;
    for (qsizetype i = 0; i < count; ++i) {
        const QString was = i < before.size() ? before[i] : QString();
        const QString now = i < after.size() ? after[i] : QString();
        if (was == now) {
            continue;
        }
        QRect line = inkOf(was) | inkOf(now);
        if (const std::optional<QRect> columns = changedColumns(was, now)) {
            line &= *columns;
        }
        area |= line.translated(0, tops[static_cast<std::size_t>(i)]);
    }
    return QRegion(area & rect());
}

std::optional<QRect> CaptionLabel::changedColumns(const QString& was, const QString& now) const {
    if (columnWidth_ < 0) {
        // Every character of a fixed-pitch font takes the same advance (checked on the widest
        // and the narrowest letters): the characters of a column stand at the same place.
        const QFontMetricsF metrics(font());
        const qreal wide = metrics.horizontalAdvance(u'W');
        columnWidth_ =
            QFontInfo(font()).fixedPitch() && wide == metrics.horizontalAdvance(u'i') ? wide : 0;
    }
    if (columnWidth_ <= 0) {
        return std::nullopt;
    }
    qsizetype first = 0;
    while (first < was.size() && first < now.size() && was[first] == now[first]) {
        ++first;
    }
    qsizetype last = std::max(was.size(), now.size()) - 1;
    if (was.size() == now.size()) {
        while (last > first && was[last] == now[last]) {
            --last;
        }
    }
    // Two pixels more on either side for glyphs reaching past their cell and for positions
    // rounded to whole pixels.
    const int left = static_cast<int>(std::floor(static_cast<qreal>(first) * columnWidth_)) - 2;
    const int right = static_cast<int>(std::ceil(static_cast<qreal>(last + 1) * columnWidth_)) + 2;
    return QRect(left, -kTall, right - left, 2 * kTall);
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QString text = shadow_.text();
    if (lines_.isEmpty() || !isEnabled()) {
        // As a QLabel paints: the style's item text, etched or dithered when disabled.
        style()->drawItemText(
            &painter, contentsRect(),
            static_cast<int>(kAlignment | Qt::TextExpandTabs | Qt::TextForceLeftToRight), palette(),
            isEnabled(), text, foregroundRole());
        return;
    }
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    const std::vector<int>& tops = lineTops(lines_.size());
    const QRect dirty = event->rect();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const int top = tops[static_cast<std::size_t>(i)];
        if (!inkOf(lines_[i]).translated(0, top).intersects(dirty)) {
            continue;
        }
        painter.drawStaticText(QPointF(0, top), laidOut(lines_[i]));
    }
}

void CaptionLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        shadow_.setFont(font());
        probe_.setFont(font());
        forgetMeasures();
        lines_ = drawnByLines(text()) ? text().split(u'\n') : QStringList();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

const std::vector<int>& CaptionLabel::lineTops(qsizetype count) const {
    if (static_cast<qsizetype>(tops_.size()) < count) {
        // As QPainter sets the lines of a text: each on a whole pixel row below the one before,
        // the font's leading apart.
        const QFontMetricsF metrics(font());
        const qreal leading = metrics.leading();
        const qreal height = metrics.ascent() + metrics.descent();
        tops_.clear();
        qreal y = -leading;
        for (qsizetype i = 0; i < count; ++i) {
            y = std::ceil(y + leading);
            tops_.push_back(static_cast<int>(y));
            y += height;
        }
    }
    return tops_;
}

int CaptionLabel::lineWidth(const QString& line) const {
    if (const auto known = widths_.constFind(line); known != widths_.cend()) {
        return *known;
    }
    if (widths_.size() >= kMaxKept) {
        widths_.clear();
    }
    probe_.setText(line);
    const int width = probe_.sizeHint().width();
    widths_.insert(line, width);
    return width;
}

int CaptionLabel::linesHeight(qsizetype count) const {
    const auto lines = static_cast<std::size_t>(count);
    if (heights_.size() <= lines) {
        heights_.resize(lines + 1, -1);
    }
    int& h = heights_[lines];
    if (h < 0) {
        probe_.setText(QStringList(count, QStringLiteral("x")).join(u'\n'));
        h = probe_.sizeHint().height();
    }
    return h;
}

const QStaticText& CaptionLabel::laidOut(const QString& line) const {
    if (const auto known = layouts_.constFind(line); known != layouts_.cend()) {
        return *known;
    }
    if (layouts_.size() >= kMaxKept) {
        layouts_.clear();
    }
    QStaticText text(line);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font());
    return *layouts_.insert(line, text);
}

QRect CaptionLabel::inkOf(const QString& line) const {
    if (const auto known = inks_.constFind(line); known != inks_.cend()) {
        return *known;
    }
    if (inks_.size() >= kMaxKept) {
        inks_.clear();
    }
    // The line drawn as paintEvent draws it, white on black with room on every side; the
    // rows' fraction of the baseline is the same at any whole-pixel top.
    const QFontMetrics metrics(font());
    const int pad = 2 * metrics.height();
    QImage image(metrics.horizontalAdvance(line) + 2 * pad, 3 * metrics.height() + 2 * pad,
                 QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setFont(font());
        painter.setPen(Qt::white);
        painter.drawStaticText(QPointF(pad, pad), laidOut(line));
    }
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xFFFFFFu) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A pixel more on either side for sub-pixel anti-aliasing, which spreads sideways.
    const QRect ink =
        right < 0 ? QRect()
                  : QRect(QPoint(left - pad - 1, top - pad), QPoint(right - pad + 1, bottom - pad));
    inks_.insert(line, ink);
    return ink;
}

void CaptionLabel::forgetMeasures() {
    columnWidth_ = -1;
    inks_.clear();
    widths_.clear();
    heights_.clear();
    tops_.clear();
    layouts_.clear();
}

}  // namespace hueloupe
