/*
 * Steps a position with two auto-repeating buttons. Clicks go through stepBy(), which limits the
 * new position, announces it and then stores it; a step that changes nothing stays silent.
 */
#include "ui/up_down.h"

#include <QToolButton>
#include <algorithm>

namespace hueloupe {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(
            "QToolButton { background: rgb(40,40,40); color: rgb(255,128,0);"
            " border: 1px solid rgb(255,128,0); }"
            "QToolButton:pressed { background: rgb(255,128,0); color: black; }");
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setToolTip(tr("Turn the vectorscope by +15 degrees"));
    down_->setToolTip(tr("Turn the vectorscope by -15 degrees"));
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered limits. The
    // position itself is not moved.
    maximum_ = std::max(minimum, maximum);
}

void UpDown::stepBy(int delta) {
    const int next = std::clamp(position_ + delta, minimum_, maximum_);
    if (next == position_) {
        return;
    }
    // A directly connected slot still sees the old position(), and a setPosition() made there is
    // overwritten by the next line.
    emit changing(next);
    position_ = next;
}

void UpDown::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace hueloupe
