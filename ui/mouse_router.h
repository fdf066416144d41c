// Reports the mouse gestures of one widget in the terms the handlers use: a button press with
// the modifier keys, moves with the buttons held, a release, a click and a double click.
//
// It watches its widget through an event filter, so any widget (a label, a panel, a button)
// can report presses without being subclassed. The widget still sees every event.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

#include "core/model/input.h"

class QMouseEvent;
class QWidget;

namespace hueloupe {

// The handlers' view of a Qt mouse event. For a press or release the button flags name the
// one button that changed; for a move they name every button held.
MouseInput toMouseInput(const QMouseEvent& event, bool changedButtonOnly);

class MouseRouter : public QObject {
    Q_OBJECT
public:
    // Watches widget; the router is a child of the widget and dies with it. A consuming
    // router takes the mouse events (the widget becomes the mouse grabber on a press, so the
    // release comes back to it); otherwise the widget handles them as usual as well.
    enum class Mode { Consume, Observe };
    explicit MouseRouter(QWidget* widget, Mode mode = Mode::Consume);

    // The pointer in native (device) pixels of the desktop, as the screen source reads it.
    using NativePointer = std::function<bool(QPoint&)>;
    // With more than one device pixel per logical pixel, Qt rounds a device position to the
    // nearest logical pixel, so a press on the right half of a picture pixel is reported on
    // the next one. Given the native pointer, the router names the picture pixel drawn under
    // it instead (when that pointer is where the event says; otherwise the event counts).
    void setNativePointer(NativePointer nativePointer) {
        nativePointer_ = std::move(nativePointer);
    }

signals:
    void mouseDown(const hueloupe::MouseInput& m);
    void mouseMove(const hueloupe::MouseInput& m);
    void mouseUp(const hueloupe::MouseInput& m);
    // Left button pressed and released over the widget; not sent for the release that ends a
    // double click.
    void clicked();
    // The second press of a double click (it also reports mouseDown first).
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MouseInput input(const QMouseEvent& event, bool changedButtonOnly) const;

    QWidget* widget_;
    NativePointer nativePointer_;
    Mode mode_;
    bool leftPressedInside_ = false;
    bool releaseEndsDoubleClick_ = false;
};

}  // namespace hueloupe
