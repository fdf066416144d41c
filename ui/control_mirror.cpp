/*
 * Brings one Qt widget into step with its model control, and builds the colours and fonts for such
 * widgets. applyControl chooses the helpers by the mirror's kind, then sets geometry, enabled
 * state and visibility. Captions and font colours are compared with copies kept in the
 * ControlMirror, most other properties with what the widget itself reports. Several kinds are cast
 * without a check, so kind, widget and model must match when a mirror is filled in.
 */
#include "ui/control_mirror.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QWidget>

#include "ui/caption_label.h"
#include "ui/image_view.h"
#include "ui/up_down.h"

namespace hueloupe {

namespace {

void applyGeometry(ControlMirror& m, const MainWindowLayout& layout) {
    const ControlRect& r = layout.*m.rect;
    QRect wanted(r.left, r.top, r.width, r.height);
    // An auto-sized control takes just its left and top from the layout.
    if (m.autoSize) {
        wanted.setSize(m.widget->sizeHint());
    }
    if (m.widget->geometry() != wanted) {
        m.widget->setGeometry(wanted);
    }
}

void applyCaption(ControlMirror& m) {
    const Control& c = *m.model;
    // captionShown covers the first call: a new mirror's shownCaption is empty and would equal an
    // empty model caption, leaving the widget's initial text in place.
    if (m.captionShown && m.shownCaption == c.caption) {
        return;
    }
    m.shownCaption = c.caption;
    m.captionShown = true;
    const QString text = QString::fromStdString(c.caption);
    if (auto* label = qobject_cast<CaptionLabel*>(m.widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(m.widget)) {
        button->setText(text);
    }
}

void applyFontColor(ControlMirror& m) {
    // The starting value 0xFFFFFFFF is no 0x00BBGGRR colour, so the first call with such a colour
    // sets the palette.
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
        // setChecked emits toggled, which connected handlers could not tell from a click.
        const QSignalBlocker quiet(box);
        box->setChecked(m.model->checked);
    }
}

void applyTrackBar(ControlMirror& m) {
    auto* slider = static_cast<QSlider*>(m.widget);
    const Control& c = *m.model;
    const QSignalBlocker quiet(slider);
    // The range goes first because setValue clamps to it: going from 0..10 to 0..100 with position
    // 50, the other order would stop at 10. Changing the range can itself move the value, so the
    // value is compared afterwards.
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

void applyControl(ControlMirror& m, const MainWindowLayout& layout) {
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
            static_cast<ImageView*>(m.widget)->refresh(static_cast<const ImageControl&>(c));
            break;
        case ControlKind::Plain:
            break;
    }
    // Runs after the caption is set, since an auto-sized label's size hint depends on its text.
    applyGeometry(m, layout);
    if (m.widget->isEnabled() != c.enabled) {
        m.widget->setEnabled(c.enabled);
    }
    // isHidden is the widget's own state. isVisible is also false while a parent is hidden, and
    // would ask for setVisible on each call until the window is shown.
    if (m.widget->isHidden() == c.visible) {
        m.widget->setVisible(c.visible);
    }
}

// Red is in the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is ignored
// and the colour is opaque.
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
    // A pixel size, unlike a point size, does not change with the screen's DPI setting.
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
