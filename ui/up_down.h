// The rotation control: two small arrow buttons that step a position within a range, without
// wrapping. Each step reports the new position before the control takes it, so the owner can
// act on the value the user asked for.
#pragma once

#include <QWidget>

class QToolButton;

namespace hueloupe {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent);

    void setRange(int minimum, int maximum);
    void setStep(int step) { step_ = step; }
    // Sets the shown position without reporting it.
    void setPosition(int position) { position_ = position; }
    int position() const { return position_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // The user's steps; public so keyboard-free tests and other owners can drive them.
    void stepUp() { stepBy(step_); }
    void stepDown() { stepBy(-step_); }

signals:
    // The user stepped the control; newPosition is already limited to the range.
    void changing(int newPosition);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void stepBy(int delta);

    QToolButton* up_;
    QToolButton* down_;
    int minimum_ = 0;
    int maximum_ = 100;
    int step_ = 1;
    int position_ = 0;
};

}  // namespace hueloupe
