// The main window: every control of the tool as a Qt widget, the three timers, and the glue
// that forwards Qt events to the handlers and mirrors the window model back onto the widgets.
//
// The window computes nothing itself. Handlers change the model (L.ui) and the measuring
// state (L.st); after every event and every tick sync() shows the model. Real geometry
// changes made by the user or the window manager flow the other way: a resize lays the window
// out again and a move applies the snap rules.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/shell/layout.h"
#include "ui/control_mirror.h"
#include "ui/image_view.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace hueloupe {

struct Loupe;
class ScreenSource;
class ScopeWindow;
class UpDown;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // false: the QTimers stay idle and the owner calls the tick slots (tests, snapshots).
        bool driveTimers = true;
    };

    MainWindow(Loupe& L, ScreenSource& source, Options options);
    MainWindow(Loupe& L, ScreenSource& source) : MainWindow(L, source, Options{}) {}
    ~MainWindow() override;

    Loupe& loupe() { return L_; }
    ScopeWindow& scopeWindow() { return *scope_; }

    // Shows the model on every widget of both windows and serves the one-shot requests.
    void sync();
    // One sampling pass on a fresh capture; false when the capture failed (pass skipped).
    bool runPass();
    // The screen size the snap rules use.
    ScreenGeometry screenGeometry() const;
    // Before the window first shows: its stored position moved onto a screen too small for it.
    void fitOnScreen();

    // A message for the user that must not block sampling: shown after the window caption
    // for a while (and printed on stderr).
    void showMessage(const QString& text);
    // What the caption shows after the mode: the passing message, or else the screen source's
    // standing condition.
    QString message() const { return message_.isEmpty() ? sourceStatus_ : message_; }

    // The widgets of the vectorscope, which move into the scope window when it first opens.
    ImageView* vectorscopeView() const { return image8_; }
    UpDown* rotationControl() const { return upDown1_; }

public slots:
    void timer1Tick();
    void timer2Tick();
    void timer3Tick();

signals:
    // After every tick of Timer1.
    void ticked();
    // The window closed for good (the second close request).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildPanel1();
    void buildPanel2();
    void buildPanel3();
    void wireHandlers();
    void wireCheckBoxes();
    QWidget* makePanel(const char* name, const Control& model);
    ImageView* makeImage(const char* name, ImageControl& model, ImageView::Fit fit,
                         QWidget* parent);
    QLabel* makeLabel(const char* name, const Control& model, const QFont& font, QWidget* parent);
    QCheckBox* makeCheckBox(const char* name, Control& model, QWidget* parent);
    QPushButton* makeButton(const char* name, const Control& model, QWidget* parent);
    void mirror(QWidget* widget, const Control& model, ControlKind kind, bool autoSize = false);

    void syncOnce();
    void syncForm();
    void syncTimers();
    void syncSnapshotCovers();
    void adoptScopeControls();
    void serveRequests();
    void onSizeChanged();
    void installKeyFilter();
    void averageAdd();
    void openHelp();
    void showLogMessage();
    void showSourceNotices();
    void updateTitle();

    Loupe& L_;
    ScreenSource& source_;
    Options options_;
    ScopeWindow* scope_ = nullptr;

    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QTimer* timer3_ = nullptr;
    QTimer* messageTimer_ = nullptr;

    ImageView* image8_ = nullptr;
    UpDown* upDown1_ = nullptr;
    ImageView* cover_ = nullptr;  // the window snapshot shown while "X" is held
    std::vector<ControlMirror> mirrors_;

    QSize laidOutSize_;
    bool syncing_ = false;
    bool syncAgain_ = false;
    QString message_;
    QString sourceStatus_;
    QString shownTitle_;
    double shownOpacity_ = -1.0;
    bool keyFilterInstalled_ = false;
};

}  // namespace hueloupe
