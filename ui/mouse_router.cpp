#include "ui/mouse_router.h"

#include <QMouseEvent>
#include <QWidget>
#include <cmath>

namespace hueloupe {

namespace {

// The picture pixel under the pointer. On a screen with more than one device pixel per
// logical pixel the position has a fraction (device pixel 21 at ratio 2 is 10.5); the pixel
// drawn there is the one whose square holds it, so the position is floored, never rounded.
QPoint picturePixel(const QPointF& position) {
    return QPoint(static_cast<int>(std::floor(position.x())),
                  static_cast<int>(std::floor(position.y())));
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
            emit mouseDown(toMouseInput(e, true));
            break;
        }
        case QEvent::MouseButtonDblClick: {
            const auto& e = static_cast<const QMouseEvent&>(*event);
            // As with a native double click, the second press is also a press.
            emit mouseDown(toMouseInput(e, true));
            if (e.button() == Qt::LeftButton) {
                leftPressedInside_ = false;
                releaseEndsDoubleClick_ = true;
                emit doubleClicked();
            }
            break;
        }
        case QEvent::MouseMove: {
            const auto& e = static_cast<const QMouseEvent&>(*event);
            emit mouseMove(toMouseInput(e, false));
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto& e = static_cast<const QMouseEvent&>(*event);
            emit mouseUp(toMouseInput(e, true));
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
