#include "ui/control_mirror.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ui/image_view.h"
#include "ui/up_down.h"

namespace hueloupe {

// A hidden label set up like a mirrored one, asked for the size of single lines and of line
// counts; what it answered is kept (a few hundred lines per readout at most).
class LabelSizer {
public:
    explicit LabelSizer(const QLabel& like) {
        probe_.setTextFormat(like.textFormat());
        probe_.setFont(like.font());
        probe_.setAlignment(like.alignment());
        probe_.setContentsMargins(like.contentsMargins());
        probe_.setMargin(like.margin());
        probe_.setIndent(like.indent());
        probe_.setWordWrap(like.wordWrap());
        // Empty lines are measured as in a label that had a text before.
        probe_.setText(QStringLiteral("x"));
    }

    QSize sizeOf(const QString& text) {
        int width = 0;
        int lines = 0;
        qsizetype start = 0;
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
        return {width, height(lines)};
    }

private:
    QSize hint(const QString& text) {
        probe_.setText(text);
        return probe_.sizeHint();
    }
    int lineWidth(const QString& line) {
        if (const auto known = widths_.constFind(line); known != widths_.cend()) {
            return *known;
        }
        if (widths_.size() >= kMaxLines) {
            widths_.clear();
        }
        const int width = hint(line).width();
        widths_.insert(line, width);
        return width;
    }
    int height(int lines) {
        if (static_cast<int>(heights_.size()) <= lines) {
            heights_.resize(static_cast<std::size_t>(lines) + 1, -1);
        }
        int& h = heights_[static_cast<std::size_t>(lines)];
        if (h < 0) {
            h = hint(QStringList(lines, QStringLiteral("x")).join(u'\n')).height();
        }
        return h;
    }

    static constexpr qsizetype kMaxLines = 4096;
    QLabel probe_;
    QHash<QString, int> widths_;
    std::vector<int> heights_;
};

namespace {

// Captions of printable ASCII lines: a line's glyphs then come from the label's own font, so
// every line is as high as any other.
bool isPrintableAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) {
        const char16_t u = ch.unicode();
        return u == u'\n' || (u >= 0x20 && u <= 0x7E);
    });
}

void applyGeometry(ControlMirror& m) {
    const Control& c = *m.model;
    QRect wanted(c.left, c.top, c.width, c.height);
    if (m.autoSize) {
        wanted.setSize(autoSizeOf(m));
    }
    if (m.widget->geometry() != wanted) {
        m.widget->setGeometry(wanted);
    }
}

void applyCaption(ControlMirror& m) {
    const Control& c = *m.model;
    if (m.captionShown && m.shownCaption == c.caption) {
        return;
    }
    m.shownCaption = c.caption;
    m.captionShown = true;
    const QString text = QString::fromStdString(c.caption);
    if (auto* label = qobject_cast<QLabel*>(m.widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(m.widget)) {
        button->setText(text);
    }
}

void applyFontColor(ControlMirror& m) {
    if (m.shownFontColor == m.model->fontColor) {
        return;
    }
    m.shownFontColor = m.model->fontColor;
    QPalette palette = m.widget->palette();
    palette.setColor(QPalette::WindowText, toQColor(m.model->fontColor));
    m.widget->setPalette(palette);
}

void applyChecked(ControlMirror& m) {
    auto* box = static_cast<QCheckBox*>(m.widget);
    if (box->isChecked() != m.model->checked) {
        const QSignalBlocker quiet(box);
        box->setChecked(m.model->checked);
    }
}

void applyTrackBar(ControlMirror& m) {
    auto* slider = static_cast<QSlider*>(m.widget);
    const Control& c = *m.model;
    const QSignalBlocker quiet(slider);
    if (slider->minimum() != c.minPosition || slider->maximum() != c.maxPosition) {
        slider->setRange(c.minPosition, c.maxPosition);
    }
    if (slider->value() != c.position) {
        slider->setValue(c.position);
    }
}

void applyUpDown(ControlMirror& m) {
    auto* upDown = static_cast<UpDown*>(m.widget);
    const Control& c = *m.model;
    if (upDown->minimum() != c.minPosition || upDown->maximum() != c.maxPosition) {
        upDown->setRange(c.minPosition, c.maxPosition);
    }
    if (upDown->position() != c.position) {
        upDown->setPosition(c.position);
    }
}

}  // namespace

QSize autoSizeOf(ControlMirror& m) {
    auto* label = qobject_cast<QLabel*>(m.widget);
    // An empty label's hint depends on whether it ever had a text: its own answer is kept.
    if (label == nullptr || label->text().isEmpty() || !isPrintableAscii(label->text())) {
        return m.widget->sizeHint();
    }
    if (!m.sizer) {
        m.sizer = std::make_shared<LabelSizer>(*label);
    }
    return m.sizer->sizeOf(label->text());
}

void applyControl(ControlMirror& m) {
    const Control& c = *m.model;
    switch (m.kind) {
        case ControlKind::Label:
            applyCaption(m);
            applyFontColor(m);
            break;
        case ControlKind::Button:
            applyCaption(m);
            break;
        case ControlKind::CheckBox:
            applyChecked(m);
            break;
        case ControlKind::TrackBar:
            applyTrackBar(m);
            break;
        case ControlKind::UpDown:
            applyUpDown(m);
            break;
        case ControlKind::Image:
            static_cast<ImageView*>(m.widget)->refresh(
                static_cast<const ImageControl&>(c).generation);
            break;
        case ControlKind::Plain:
            break;
    }
    applyGeometry(m);
    if (m.widget->isEnabled() != c.enabled) {
        m.widget->setEnabled(c.enabled);
    }
    if (m.widget->isHidden() == c.visible) {
        m.widget->setVisible(c.visible);
    }
}

QColor toQColor(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

QFont courierFont(int pixelSize) {
    // "Courier New" resolves to the metric-compatible Liberation Mono where it is installed.
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Courier")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

QFont arialFont(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QFont arialNarrowFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")});
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::SemiCondensed);
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace hueloupe
