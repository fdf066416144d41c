/*
 * Keeps a tool window and the model's overlayWindow record in step in both directions. syncForm
 * carries the model to the window, while resize, move and close events write what the user did
 * back to the model, let its rules adjust the result and then sync the main window. Comparing with
 * the size, position, title and opacity already in place stops one direction from setting off the
 * other without end. Typed keys are caught at the window handle and handed to the shell.
 */
#include "ui/scope_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>

#include "core/model/colour_difference.h"
#include "core/sampling/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/overlay.h"
#include "core/shell/shell.h"
#include "ui/image_view.h"
#include "ui/main_window.h"

namespace hueloupe {

ScopeWindow::ScopeWindow(Loupe& L, MainWindow& main)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint), L_(L), main_(main) {
    setObjectName(QStringLiteral("overlayWindow"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    cover_ = new ImageView(L_.averaging.overlaySnapshot, ImageView::Fit::Actual, this);
    cover_->setObjectName(QStringLiteral("snapshotCover"));
    // While shown, the cover lies over the controls, so mouse events must pass through it to the
    // widgets below.
    cover_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover_->hide();
    installKeyFilter();
}

void ScopeWindow::adopt(QWidget* vectorscope, QWidget* rotation) {
    vectorscope->setParent(this);
    rotation->setParent(this);
    // The stacking from bottom to top is vectorscope, rotation, cover. The cover existed first, so
    // without its own raise the adopted widgets would hide it.
    rotation->raise();
    cover_->raise();
}

void ScopeWindow::showSnapshot(bool show) {
    if (show && cover_->isHidden()) {
        // The cover does not follow resizes while hidden, so it is fitted to the window here.
        // Repeated calls with the same value do nothing.
        cover_->setGeometry(rect());
        cover_->raise();
        cover_->show();
        cover_->refresh();
    } else if (!show && !cover_->isHidden()) {
        cover_->hide();
    }
}

void ScopeWindow::syncForm() {
    TopLevelWindow& f = L_.ui.overlayWindow;
    const QSize wanted(f.width, f.height);
    if (size() != wanted) {
        resize(wanted);
        // Size limits can make the window take another size than asked for. Storing the size it
        // took keeps the next call from asking again.
        f.width = width();
        f.height = height();
    }
    // A hidden window is not laid out here; that waits until it has been shown at the end.
    if (isVisible() && size() != laidOutSize_) {
        onSizeChanged();
    }
    if (isHidden() && f.visible) {
        fitWindowOnScreen(f, L_.ui.desktop);  // opening: on its monitor, however small
    }
    if (pos() != QPoint(f.left, f.top)) {
        move(f.left, f.top);
    }
    // 51 gives 0.2 and 300 is clamped to 1.0; without alphaBlend the window is opaque.
    // shownOpacity_ starts at -1.0, so the first call sets the opacity in any case.
    const double opacity = f.alphaBlend ? std::clamp(f.alphaBlendValue, 0, 255) / 255.0 : 1.0;
    if (opacity != shownOpacity_) {
        shownOpacity_ = opacity;
        setWindowOpacity(opacity);
    }
    QString title = QString::fromStdString(f.caption);
    // The colour difference of the readouts, where the scope's window has room for it.
    if (const auto& difference = L_.readout.difference()) {
        title += QStringLiteral("  \u2014  ") + QString::fromStdString(differenceText(*difference));
    }
    if (title != shownTitle_) {
        shownTitle_ = title;
        setWindowTitle(title);
    }
    // Equal values mean disagreement: hidden while the model wants it visible, or the reverse.
    if (isHidden() == f.visible) {
        setVisible(f.visible);
        if (f.visible && size() != laidOutSize_) {
            onSizeChanged();
        }
    }
}

void ScopeWindow::onSizeChanged() {
    // The rule needs the width before this change. Dragged from 326 by 300 to 400 by 300, it is
    // given 326 while the model already holds 400. On the first layout there is no earlier width,
    // so the present one is passed.
    const int laidOutWidth = laidOutSize_.isValid() ? laidOutSize_.width() : width();
    laidOutSize_ = size();
    L_.ui.overlayWindow.width = width();
    L_.ui.overlayWindow.height = height();
    // The resize rule widens the window to height + 26 (kept on its monitor); the resize that
    // follows changes nothing more, since laidOutSize_ then matches.
    onOverlayResized(L_.ui, L_.scope, L_.st.views.colourModel, laidOutWidth);
    main_.sync();
}

void ScopeWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!cover_->isHidden()) {
        cover_->setGeometry(rect());
    }
    if (isVisible() && size() != laidOutSize_) {
        onSizeChanged();
    }
}

void ScopeWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    TopLevelWindow& f = L_.ui.overlayWindow;
    // Moves of a hidden window, and those syncForm made to match the model, are not the user's and
    // stop here.
    if (!isVisible() || pos() == QPoint(f.left, f.top)) {
        return;
    }
    f.left = x();
    f.top = y();
    main_.noteStateChange();
    onOverlayMove(L_.ui);
    // onOverlayMove may have shifted the position in the model; only then does the window have to
    // follow.
    if (QPoint(f.left, f.top) != pos()) {
        main_.sync();
    }
}

void ScopeWindow::closeEvent(QCloseEvent* event) {
    onOverlayClose(L_.ui);
    // The window is going away: the model follows what the user did.
    L_.ui.overlayWindow.visible = false;
    event->accept();
    // Runs after the flag is cleared; a syncForm during it would otherwise find the model still
    // asking for a visible window.
    main_.sync();
}

void ScopeWindow::installKeyFilter() {
    // create(), not winId(): asking a window that has a parent widget for its id makes every
    // control of that parent a platform window of its own.
    create();
    if (QWindow* window = windowHandle()) {
        window->installEventFilter(this);
        keyFilterInstalled_ = true;
    }
}

// The filter sees a press before the child widgets do. Copy is consumed and never reaches the
// shell; other keys go to the shell and then on to the widgets as usual. Keys without text, such
// as the arrows, skip the shell.
bool ScopeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (keyFilterInstalled_ && watched == windowHandle() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            main_.copyReadouts();
            return true;
        }
        if (!key->text().isEmpty()) {
            main_.takePointerForPick();
            Shell(L_).onOverlayKeyPress(key->text().toStdString());
            main_.sync();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hueloupe
