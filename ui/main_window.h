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
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/model/input.h"  // KeyState
#include "core/shell/layout.h"
#include "core/shell/shell.h"
#include "core/shell/tick_scheduler.h"
#include "ui/control_mirror.h"
#include "ui/image_view.h"

class QCheckBox;
class QPushButton;
class QTimer;

namespace hueloupe {

struct Loupe;
class CaptionLabel;
class ScreenSource;
class ScopeWindow;
class UpDown;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // false: the QTimers stay idle and the owner calls the tick slots (tests, snapshots).
        bool driveTimers = true;
        // false: every tick runs the pass on a full capture, changed or not: the reference the
        // skipping and the partial capture are tested against.
        bool skipUnchangedPasses = true;
        // --display-profile: these bytes stand for every monitor's profile (empty: the ones
        // the desktop publishes); the name is said in messages.
        std::vector<std::uint8_t> displayProfileOverride;
        std::string displayProfileOverrideName;
    };

    MainWindow(Loupe& L, ScreenSource& source, Options options);
    MainWindow(Loupe& L, ScreenSource& source) : MainWindow(L, source, Options{}) {}
    ~MainWindow() override;

    Loupe& loupe() { return L_; }
    ScopeWindow& scopeWindow() { return *scope_; }

    // After a handler changed the model: shows it on every widget of both windows and serves
    // the one-shot requests. Counts as a change of state for the next tick's pass.
    void sync();
    // The model changed without a sync (a window moved by the user): the next tick runs the pass.
    void noteStateChange() {
        scheduler_.stateChanged();
        ++shownChanges_;
    }
    // Counts the occasions on which what the windows show (model, captions, geometry, monitors)
    // may have changed; a tick that changed nothing leaves it alone.
    std::uint64_t shownChanges() const { return shownChanges_; }
    // One sampling pass on a fresh capture; false when the capture failed or the pass threw
    // (pass skipped; a throwing pass is reported once, in the caption and on stderr).
    bool runPass();
    // Passes run by ticks and handlers so far (tests watch the skipping with it).
    std::uint64_t passCount() const { return scheduler_.passCount(); }
    // The monitors as Qt reports them, in the windows' coordinates; the model's copy
    // (L.ui.desktop) is refreshed from this whenever a screen comes, goes or changes.
    static Desktop currentDesktop();
    // Before the window first shows: its stored position moved onto its monitor, should it
    // stick out of it.
    void fitOnScreen();

    // A message for the user that must not block sampling: shown after the window caption and
    // in the readouts' tooltip until another replaces it (and printed on stderr once).
    void showMessage(const QString& text);
    // A second start of the tool asked this copy to come to the front.
    void raiseOnRequest();
    // Reads the pointer now for a pick key that went down (typed, polled, chord or shortcut).
    void takePointerForPick();
    // Ctrl+C in either window: the readouts as one line of text on the clipboard.
    void copyReadouts();
    // What the caption shows after the mode: the screen source's standing condition and the
    // last message.
    QString message() const;
    // The readouts' tooltip: the mode, the colour model and the message, in full.
    QString readoutToolTip() const;

    // The widgets of the vectorscope, which move into the scope window when it first opens.
    ImageView* vectorscopeView() const { return scopeView_; }
    UpDown* rotationControl() const { return scopeRotationControl_; }

public slots:
    void onSamplingTimer();
    void onSplashTimer();
    void onFadeTimer();

signals:
    // After every tick of the sampling timer.
    void ticked();
    // The window closed for good (the second close request).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMagnifierPanel();
    void buildReadoutPanel();
    void buildNoisePanel();
    void wireHandlers();
    void wireCheckBoxes();
    // Each control is made with its model and its rectangle in the layout.
    using LayoutRect = ControlRect MainWindowLayout::*;
    QWidget* makePanel(const char* name, const Control& model, LayoutRect rect);
    ImageView* makeImage(const char* name, ImageControl& model, LayoutRect rect, ImageView::Fit fit,
                         QWidget* parent);
    CaptionLabel* makeLabel(const char* name, const Control& model, LayoutRect rect,
                            const QFont& font, QWidget* parent);
    QCheckBox* makeCheckBox(const char* name, Control& model, LayoutRect rect, QWidget* parent);
    QPushButton* makeButton(const char* name, const Control& model, LayoutRect rect,
                            QWidget* parent);
    void mirror(QWidget* widget, const Control& model, LayoutRect rect, ControlKind kind,
                bool autoSize = false);
    // The widget made for this control of the model (null for a control without one).
    QWidget* widgetOf(const Control& model) const;

    void reportFailedPass(const QString& why);
    void mirrorModel();
    void syncOnce();
    // The tick's pass when anything it reads changed; true when a pass ran.
    bool samplingTick();
    ScreenRegion ownWindows() const;
    // What a pass's outcome means for the window; true when the pass ran.
    bool answer(PassOutcome outcome);
    void syncForm();
    void syncTimers();
    void syncSnapshotCovers();
    void adoptScopeControls();
    void serveRequests();
    void onSizeChanged();
    void installKeyFilter();
    void followScreens();
    void averageAdd();
    void openHelp();
    bool showLogMessage();
    bool showSourceNotices();
    void updateTitle();
    // Takes the monitors' display profiles again when the source says they changed.
    void followDisplayProfiles();
    // Says which profile each monitor uses, when display values are shown.
    void tellDisplayProfiles();
    // Clears the message if it is still `text` (its condition has ended).
    void clearMessage(const QString& text);

    Loupe& L_;
    // The handlers that reach most of the tool, on L_.
    Shell shell_{L_};
    ScreenSource& source_;
    Options options_;
    ScopeWindow* scope_ = nullptr;

    QTimer* samplingTimer_ = nullptr;
    QTimer* splashTimer_ = nullptr;
    QTimer* fadeTimer_ = nullptr;

    ImageView* scopeView_ = nullptr;
    UpDown* scopeRotationControl_ = nullptr;
    ImageView* cover_ = nullptr;  // the window snapshot shown while "X" is held
    std::vector<ControlMirror> mirrors_;

    QSize laidOutSize_;
    bool syncing_ = false;
    bool syncAgain_ = false;
    QString message_;
    QString failedPassMessage_;
    std::optional<std::uint64_t> profileRevision_;  // none: not asked yet
    bool displayShown_ = false;
    QString shownReadoutTip_;
    QString sourceStatus_;
    QString shownTitle_;
    double shownOpacity_ = -1.0;
    bool keyFilterInstalled_ = false;
    bool passFailing_ = false;  // the last pass threw and has been reported

    TickScheduler scheduler_;
    std::uint64_t shownChanges_ = 0;
};

}  // namespace hueloupe
