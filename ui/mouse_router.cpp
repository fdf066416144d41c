#include "ui/mouse_router.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace hueloupe {

namespace {

// The picture pixel under the pointer. On a screen with more than one device pixel per
// logical pixel the position has a fraction (device pixel 21 at ratio 2 is 10.5); the pixel
// drawn there is the one whose square holds it, so the position is floored, never rounded.
QPoint picturePixel(const QPointF& position) {
    return QPoint(static_cast<int>(std::floor(position.x())),
                  static_cast<int>(std::floor(position.y())));
}

// The picture pixel of widget under a native desktop position. Qt keeps each screen's
// top-left corner at the same coordinates in logical and native pixels and scales from there.
QPoint picturePixelAt(const QWidget& widget, QPoint native) {
    const QScreen* screen = widget.screen();
    const double ratio = widget.devicePixelRatioF();
    const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint();
    const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
    const double nativeLeft = origin.x() + (topLeft.x() - origin.x()) * ratio;
    const double nativeTop = origin.y() + (topLeft.y() - origin.y()) * ratio;
    return picturePixel(
        QPointF((native.x() - nativeLeft) / ratio, (native.y() - nativeTop) / ratio));
}

}  // namespace

MouseInput toMouseInput(const QMouseEvent& event, bool changedButtonOnly) {
    const Qt::MouseButtons buttons =
        changedButtonOnly ? Qt::MouseButtons(event.button()) : event.buttons();
    const Qt::KeyboardModifiers mods = event.modifiers();
    const QPoint pos = picturePixel(event.position());
    MouseInput m;
    m.left = buttons.testFlag(Qt::LeftButton);
    m.right = buttons.testFlag(Qt::RightButton);
    m.middle = buttons.testFlag(Qt::MiddleButton);
    m.shift = mods.testFlag(Qt::ShiftModifier);
    m.ctrl = mods.testFlag(Qt::ControlModifier);
    m.alt = mods.testFlag(Qt::AltModifier);
    m.x = pos.x();
    m.y = pos.y();
    return m;
}

MouseInput MouseRouter::input(const QMouseEvent& event, bool changedButtonOnly) const {
    MouseInput m = toMouseInput(event, changedButtonOnly);
    QPoint native;
    if (!nativePointer_ || widget_->devicePixelRatioF() == 1.0 || !nativePointer_(native)) {
        return m;
    }
    const QPoint exact = picturePixelAt(*widget_, native);
    // The pointer may have moved on since the event: only a reading that rounds to the
    // event's own position refines it.
    if (std::abs(exact.x() - m.x) <= 1 && std::abs(exact.y() - m.y) <= 1) {
        m.x = exact.x();
        m.y = exact.y();
    }
    return m;
}

MouseRouter::MouseRouter(QWidget* widget, Mode mode)
    : QObject(widget), widget_(widget), mode_(mode) {
    widget->installEventFilter(this);
}

bool MouseRouter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_) {
        return false;
    }
    bool mouseEvent = true;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto& e = static_cast<const QMouseEvent&>(*event);
            if (e.button() == Qt::LeftButton) {
                leftPressedInside_ = true;
                releaseEndsDoubleClick_ = false;
            }
            emit mouseDown(input(e, true));
            break;
        }
        case QEvent::MouseButtonDblClick: {
            const auto& e = static_cast<const QMouseEvent&>(*event);
            // As with a native double click, the second press is also a press.
            emit mouseDown(input(e, true));
            if (e.button() == Qt::LeftButton) {
                leftPressedInside_ = false;
                releaseEndsDoubleClick_ = true;
                emit doubleClicked();
            }
            break;
        }
        case QEvent::MouseMove: {
            const auto& e = static_cast<const QMouseEvent&>(*event);
            emit mouseMove(input(e, false));
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto& e = static_cast<const QMouseEvent&>(*event);
            emit mouseUp(input(e, true));
            if (e.button() == Qt::LeftButton) {
                const bool inside = widget_->rect().contains(picturePixel(e.position()));
                const bool click = leftPressedInside_ && inside && !releaseEndsDoubleClick_;
                leftPressedInside_ = false;
                releaseEndsDoubleClick_ = false;
                if (click) {
                    emit clicked();
                }
            }
            break;
        }
        default:
            mouseEvent = false;
            break;
    }
    if (mouseEvent && mode_ == Mode::Consume) {
        event->accept();
        return true;
    }
    return false;
}

}  // namespace hueloupe
