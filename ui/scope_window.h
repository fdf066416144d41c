// The scope window: a second tool window that holds the vectorscope and its rotation control
// once the user opens it. It keeps its width 26 pixels wider than its height, snaps to the
// main window and the screen edges, and passes typed keys on like the main window.
#pragma once

#include <QSize>
#include <QWidget>

namespace hueloupe {

struct Loupe;
class ImageView;
class MainWindow;

class ScopeWindow : public QWidget {
    Q_OBJECT
public:
    ScopeWindow(Loupe& L, MainWindow& main);

    // Shows the model's geometry, visibility, caption and opacity.
    void syncForm();
    // Makes the vectorscope and its rotation control children of this window.
    void adopt(QWidget* vectorscope, QWidget* rotation);
    // The snapshot of this window, shown over it while the main window's "X" is held.
    void showSnapshot(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSizeChanged();
    void installKeyFilter();

    Loupe& L_;
    MainWindow& main_;
    ImageView* cover_ = nullptr;
    QSize laidOutSize_;
    QString shownTitle_;
    double shownOpacity_ = -1.0;
    bool keyFilterInstalled_ = false;
};

}  // namespace hueloupe
