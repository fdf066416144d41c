// The controls of the main window: creation with their parents, fonts and colours, and the
// wiring of their Qt signals to the handlers.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "core/model/measurement_log.h"
#include "core/plot/noise_channels.h"
#include "core/sampling/averaging_set.h"
#include "core/sampling/loupe.h"
#include "core/sampling/magnifier_view.h"
#include "core/scope/graticule.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "platform/screen_source.h"
#include "ui/caption_label.h"
#include "ui/image_view.h"
#include "ui/main_window.h"
#include "ui/mouse_router.h"
#include "ui/up_down.h"

namespace hueloupe {

namespace {

// Spliced as text into the style sheet by checkBoxStyle(), so it has to stay a valid CSS colour
// expression.
const char* const kOrangeCss = "rgb(255,128,0)";

// The single arg() call fills all three %1 markers, because QString::arg replaces every occurrence
// of the lowest-numbered one. The 9 px indicator plus a 2 px border on both sides takes 13 px, and
// the checked rule keeps the same border so that a box does not change size when ticked. The
// disabled rule sets only the border colour, so a ticked box that is disabled keeps its orange
// fill.
QString checkBoxStyle() {
    return QStringLiteral(
               "QCheckBox { spacing: 0px; background: transparent; }"
               "QCheckBox::indicator { width: 9px; height: 9px; border: 2px solid %1;"
               " background: black; }"
               "QCheckBox::indicator:checked { background: %1; border: 2px solid %1; }"
               "QCheckBox::indicator:disabled { border-color: rgb(110,70,30); }")
        .arg(QLatin1String(kOrangeCss));
}

}  // namespace

// Finds the widget by the address of the model, not by its contents, so the argument has to be the
// very object that was given to mirror(); a copy of a Control finds nothing. The search is linear
// and the first match wins.
QWidget* MainWindow::widgetOf(const Control& model) const {
    for (const ControlMirror& m : mirrors_) {
        if (m.model == &model) {
            return m.widget;
        }
    }
    return nullptr;
}

// Stores the model's address, so the model must stay where it is for as long as the entry exists.
// The rectangle is a pointer to a member of MainWindowLayout: it names a field to read from some
// layout later, and nothing is positioned here.
void MainWindow::mirror(QWidget* widget, const Control& model, LayoutRect rect, ControlKind kind,
                        bool autoSize) {
    ControlMirror m;
    m.widget = widget;
    m.model = &model;
    m.rect = rect;
    m.kind = kind;
    m.autoSize = autoSize;
    mirrors_.push_back(std::move(m));
}

// Controls created with this panel as their parent are positioned relative to it, clipped to it,
// and hidden and moved along with it.
QWidget* MainWindow::makePanel(const char* name, const Control& model, LayoutRect rect) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QLatin1String(name));
    mirror(panel, model, rect, ControlKind::Plain);
    return panel;
}

// The model is taken as non-const, unlike in makePanel, because the view is constructed on the
// model's own canvas.
ImageView* MainWindow::makeImage(const char* name, ImageControl& model, LayoutRect rect,
                                 ImageView::Fit fit, QWidget* parent) {
    auto* view = new ImageView(model.canvas, fit, parent);
    view->setObjectName(QLatin1String(name));
    mirror(view, model, rect, ControlKind::Image);
    return view;
}

// Of the make functions, this one alone registers its widget with autoSize; the others leave it
// false.
CaptionLabel* MainWindow::makeLabel(const char* name, const Control& model, LayoutRect rect,
                                    const QFont& font, QWidget* parent) {
    auto* label = new CaptionLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    mirror(label, model, rect, ControlKind::Label, /*autoSize=*/true);
    return label;
}

// The box gets no text here, which is why callers add a tooltip to say what it switches. Without
// keyboard focus a click on it does not draw later key presses, such as Space, to the box.
QCheckBox* MainWindow::makeCheckBox(const char* name, Control& model, LayoutRect rect,
                                    QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setStyleSheet(checkBoxStyle());
    box->setFocusPolicy(Qt::NoFocus);
    mirror(box, model, rect, ControlKind::CheckBox);
    return box;
}

// The caption is not set here. As with the check boxes, the button refuses the focus, so a key
// press cannot trigger it after it has been clicked.
QPushButton* MainWindow::makeButton(const char* name, const Control& model, LayoutRect rect,
                                    QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(arialFont(12));
    button->setFocusPolicy(Qt::NoFocus);
    mirror(button, model, rect, ControlKind::Button);
    return button;
}

// Qt stacks siblings in the order of their creation, the latest on top, so the order of the calls
// here decides what covers what. This must run before wireHandlers(), which looks the widgets up
// in the list that mirror() fills.
void MainWindow::buildControls() {
    auto& ui = L_.ui;
    using Fit = ImageView::Fit;
    // Pictures first: every other control stands above them, as windowed controls do.
    makeImage("sampleView", ui.sampleView, &MainWindowLayout::sampleView, Fit::Actual, this);
    makeImage("plotView", ui.plotView, &MainWindowLayout::plotView, Fit::Actual, this);
    makeImage("splashView", ui.splashView, &MainWindowLayout::splashView, Fit::Stretch, this);
    makeImage("hueStripView", ui.hueStripView, &MainWindowLayout::hueStripView, Fit::Actual, this);
    makeImage("scaledHueStripView", ui.scaledHueStripView, &MainWindowLayout::scaledHueStripView,
              Fit::Actual, this);
    makeImage("saturationStripView", ui.saturationStripView, &MainWindowLayout::saturationStripView,
              Fit::Actual, this);
    makeImage("zoneStripView", ui.zoneStripView, &MainWindowLayout::zoneStripView,
              Fit::Proportional, this);
    // Kept in a member because this view later moves to the scope window; wireHandlers() reaches
    // it through the member rather than through widgetOf().
    scopeView_ =
        makeImage("scopeView", ui.scopeView, &MainWindowLayout::scopeView, Fit::Actual, this);

    auto* chart = new QWidget(this);
    chart->setObjectName(QStringLiteral("fitChart"));
    mirror(chart, ui.fitChart, &MainWindowLayout::fitChart, ControlKind::Plain);

    // The panels follow the pictures so that they lie above them. Each panel is a parent of its
    // own, so the stacking inside one depends only on the order within its build function.
    buildMagnifierPanel();
    buildReadoutPanel();
    buildNoisePanel();

    scopeRotationControl_ = new UpDown(this);
    scopeRotationControl_->setObjectName(QStringLiteral("scopeRotationControl"));
    scopeRotationControl_->setStep(15);
    mirror(scopeRotationControl_, ui.scopeRotationControl, &MainWindowLayout::scopeRotationControl,
           ControlKind::UpDown);

    auto* minimize = makePanel("foldedBar", ui.foldedBar, &MainWindowLayout::foldedBar);
    // A plain child widget does not paint its own background by default; without this the green
    // set below would not show.
    minimize->setAutoFillBackground(true);
    // palette() gives a read-only reference, so the colour is changed in a copy that takes effect
    // only through setPalette().
    QPalette green = minimize->palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    minimize->setPalette(green);
    minimize->setToolTip(tr("Click to unfold hueLOUPE; right button: narrow the bar"));
    // Without a title bar the folded window would be an anonymous green strip.
    auto* hint = new QLabel(tr("hueLOUPE – click to unfold"), minimize);
    hint->setObjectName(QStringLiteral("foldedHint"));
    hint->setFont(arialFont(12));
    // Clicks on the text fall through to the bar beneath, whose router unfolds the window or
    // narrows the bar.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette white = hint->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    hint->setPalette(white);
    // The hint has no entry in mirrors_, so this fixed offset inside the bar is its position, and
    // it travels with the bar as its child.
    hint->move(6, 4);

    // Over everything: the snapshot shown while "X" is held.
    cover_ = new ImageView(L_.averaging.mainSnapshot, ImageView::Fit::Actual, this);
    // The cover is created last to lie on top, and it is not registered with mirror(), so
    // widgetOf() does not know it and it has no rectangle in the layout.
    cover_->setObjectName(QStringLiteral("snapshotCover"));
    // Mouse events go to the controls underneath, so showing the cover does not cut off the button
    // that is being held.
    cover_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child that is not hidden explicitly would appear together with its parent when the window
    // is first shown.
    cover_->hide();
}

// The view is created after the labels and therefore lies above them wherever their rectangles
// overlap.
void MainWindow::buildMagnifierPanel() {
    auto& ui = L_.ui;
    QWidget* panel =
        makePanel("magnifierPanel", ui.magnifierPanel, &MainWindowLayout::magnifierPanel);
    makeLabel("xCoordinatesLabel", ui.xCoordinatesLabel, &MainWindowLayout::xCoordinatesLabel,
              courierFont(14), panel);
    makeLabel("yCoordinatesLabel", ui.yCoordinatesLabel, &MainWindowLayout::yCoordinatesLabel,
              courierFont(14), panel);
    makeLabel("segmentLabel", ui.segmentLabel, &MainWindowLayout::segmentLabel, courierFont(14),
              panel);
    makeLabel("selectionLabel", ui.selectionLabel, &MainWindowLayout::selectionLabel,
              courierFont(15), panel);
    makeImage("magnifierView", ui.magnifierView, &MainWindowLayout::magnifierView,
              ImageView::Fit::Actual, panel);
}

void MainWindow::buildReadoutPanel() {
    auto& ui = L_.ui;
    QWidget* panel = makePanel("readoutPanel", ui.readoutPanel, &MainWindowLayout::readoutPanel);
    makeLabel("colourReadoutLabel", ui.colourReadoutLabel, &MainWindowLayout::colourReadoutLabel,
              courierFont(14), panel);
    makeLabel("rgbReadoutLabel", ui.rgbReadoutLabel, &MainWindowLayout::rgbReadoutLabel,
              courierFont(14), panel);
    // "Help" lies under the "Add" button, which covers it in multi-patch mode.
    QFont help = arialNarrowFont(15);
    help.setUnderline(true);
    // Must be created before the "Add" button: both are children of the same panel, and the later
    // one is drawn on top and gets the clicks.
    CaptionLabel* helpLink =
        makeLabel("helpLabel", ui.helpLabel, &MainWindowLayout::helpLabel, help, panel);
    helpLink->setCursor(Qt::PointingHandCursor);
    helpLink->setToolTip(tr("Open the help page"));
    makeButton("averageAddButton", ui.averageAddButton, &MainWindowLayout::averageAddButton, panel)
        ->setToolTip(tr("Add the patch means to the averaging set; copy the window"));
    makeButton("averageDeleteButton", ui.averageDeleteButton,
               &MainWindowLayout::averageDeleteButton, panel)
        ->setToolTip(tr("Hold: show the last snapshot; right click: clear the averaging set"));
    makeButton("logAppendButton", ui.logAppendButton, &MainWindowLayout::logAppendButton, panel)
        ->setToolTip(tr("Append a row to the log file"));
    makeButton("logSaveButton", ui.logSaveButton, &MainWindowLayout::logSaveButton, panel)
        ->setToolTip(tr("Close the log file"));
    makeCheckBox("luminanceBox", ui.luminanceBox, &MainWindowLayout::luminanceBox, panel)
        ->setToolTip(tr("Luminance"));
    makeCheckBox("hueBox", ui.hueBox, &MainWindowLayout::hueBox, panel)
        ->setToolTip(tr("Hue and saturation"));
    makeCheckBox("fitCurveBox", ui.fitCurveBox, &MainWindowLayout::fitCurveBox, panel)
        ->setToolTip(tr("Fitted contrast curve; right button: freeze its maximum"));
    makeCheckBox("rgbBox", ui.rgbBox, &MainWindowLayout::rgbBox, panel)
        ->setToolTip(tr("Red, green and blue"));
}

void MainWindow::buildNoisePanel() {
    auto& ui = L_.ui;
    QWidget* panel = makePanel("noisePanel", ui.noisePanel, &MainWindowLayout::noisePanel);
    makeImage("noiseView", ui.noiseView, &MainWindowLayout::noiseView, ImageView::Fit::Actual,
              panel);
    // One row per slider: the model and the rectangle differ, while the widget settings in the
    // loop below are shared. The tips are QString because tr() returns one.
    const struct {
        const char* name;
        Control* model;
        LayoutRect rect;
        QString tip;
    } tracks[] = {{"noiseAveragingBar", &ui.noiseAveragingBar, &MainWindowLayout::noiseAveragingBar,
                   tr("Noise averaging length")},
                  {"noiseScaleBar", &ui.noiseScaleBar, &MainWindowLayout::noiseScaleBar,
                   tr("Noise full scale")}};
    for (const auto& track : tracks) {
        auto* slider = new QSlider(Qt::Horizontal, panel);
        slider->setObjectName(QLatin1String(track.name));
        slider->setFocusPolicy(Qt::NoFocus);
        // A click in the groove or a Page key step moves a slider by its page step, which is 10 by
        // default; here it moves a single position.
        slider->setPageStep(1);
        slider->setToolTip(track.tip);
        mirror(slider, *track.model, track.rect, ControlKind::TrackBar);
    }
    // Each table entry holds pointers to members, so ui.*ch.label picks that channel's own label
    // out of the model. wireHandlers() finds the same labels again by their index in this table.
    for (const plot::NoiseChannel& ch : plot::kNoiseChannels) {
        makeLabel(ch.labelName, ui.*ch.label, ch.labelRect, arialFont(12), panel);
    }
}

// Nearly every connection follows one pattern: run a handler on the model, then call sync() to
// show the result. It must run once, after buildControls(): before it the widgets cannot be found,
// and a second run would make each event fire its handler twice. Passing this as the context
// object makes Qt drop the connections when the window is destroyed.
void MainWindow::wireHandlers() {
    auto& ui = L_.ui;
    // Every handler runs on the model; the window then shows the result.
    using Plain = void (Shell::*)();
    using Mouse = void (Shell::*)(const MouseInput&);
    // Turns a Shell member function into a slot. The returned lambda holds copies of this and the
    // member pointer, so it stays valid after the local helper is gone.
    auto run = [this](Plain handler) {
        return [this, handler] {
            (shell_.*handler)();
            sync();
        };
    };
    auto runMouse = [this](Mouse handler) {
        return [this, handler](const MouseInput& m) {
            (shell_.*handler)(m);
            sync();
        };
    };
    const auto clearPicksOrToggle = [this] {
        clearPicksOrToggleDots(L_.ui, L_.placement, L_.plot, L_.st.points, L_.log);
        sync();
    };
    // The source is told that the pointer may have moved before it is asked for the position, so
    // the order matters. The position comes back through the references to the point's
    // coordinates, and the source's bool is passed on to the router.
    const MouseRouter::NativePointer nativePointer = [this](QPoint& at) {
        source_.pointerMayHaveMoved();
        return source_.pointer(at.rx(), at.ry());
    };
    // Needs a control that has been registered with mirror(), as widgetOf() returns null for any
    // other. Each router receives its own copy of nativePointer, which therefore outlives this
    // function.
    auto route = [this, nativePointer](const Control& model,
                                       MouseRouter::Mode mode = MouseRouter::Mode::Consume) {
        auto* router = new MouseRouter(widgetOf(model), mode);
        router->setNativePointer(nativePointer);
        return router;
    };

    MouseRouter* sampleBars = route(ui.sampleView);
    connect(sampleBars, &MouseRouter::doubleClicked, this, run(&Shell::switchToLineMode));
    connect(sampleBars, &MouseRouter::mouseDown, this, [this](const MouseInput& m) {
        onSampleViewPress(L_.sampleBars, L_.st.points, L_.ui, m);
        sync();
    });
    connect(sampleBars, &MouseRouter::mouseMove, this, [this](const MouseInput& m) {
        onSampleViewMove(L_.ui.mainWindow, m);
        sync();
    });
    // The strips beside the plot act like the plot.
    for (const Control* strip : {&ui.plotView, &ui.hueStripView, &ui.scaledHueStripView,
                                 &ui.saturationStripView, &ui.zoneStripView}) {
        // Each strip has a router of its own, but all share the plot's handlers, which are given
        // the mouse input and not which strip was hit.
        MouseRouter* plot = route(*strip);
        connect(plot, &MouseRouter::doubleClicked, this, run(&Shell::switchToMultiPatchMode));
        connect(plot, &MouseRouter::mouseDown, this, [this](const MouseInput& m) {
            onPlotPress(L_.plot, L_.ui.mainWindow, m);
            sync();
        });
        connect(plot, &MouseRouter::mouseMove, this, [this](const MouseInput& m) {
            onPlotMove(L_.plot, L_.ui.mainWindow, m);
            sync();
        });
    }

    // Built directly on the stored view, so the native pointer that route() would have supplied is
    // set by hand.
    auto* scope = new MouseRouter(scopeView_);
    scope->setNativePointer(nativePointer);
    connect(scope, &MouseRouter::doubleClicked, this, [this] {
        L_.scope.onDoubleClick();
        sync();
    });
    // The colour model is read from the measuring state when the event arrives, not when the
    // connection is made, so a later change of model needs no rewiring.
    connect(scope, &MouseRouter::mouseDown, this, [this](const MouseInput& m) {
        onScopePress(L_.scope, L_.ui, L_.st.views.colourModel, m);
        sync();
    });
    connect(scope, &MouseRouter::mouseMove, this, [this](const MouseInput& m) {
        onScopeMove(L_.scope, L_.ui, L_.st.views.colourModel, m);
        sync();
    });
    // The new position is handed to the handler together with the control, not written to the
    // model here, unlike the sliders in wireCheckBoxes().
    connect(scopeRotationControl_, &UpDown::changing, this, [this](int position) {
        onScopeRotationChanging(L_.scope, L_.ui.scopeRotationControl, L_.st.views.colourModel,
                                position);
        sync();
    });

    MouseRouter* magnifier = route(ui.magnifierView);
    // lineMode() is evaluated at each double click, so the magnifier is told the mode in force at
    // that moment.
    connect(magnifier, &MouseRouter::doubleClicked, this, [this] {
        L_.magnifier.onDoubleClick(lineMode(L_.ui));
        sync();
    });
    connect(magnifier, &MouseRouter::mouseDown, this, [this](const MouseInput& m) {
        L_.magnifier.onPress(m);
        sync();
    });
    MouseRouter* noise = route(ui.noiseView);
    connect(noise, &MouseRouter::clicked, this, [this] {
        onNoiseViewClick(L_.plot, L_.ui);
        sync();
    });
    connect(noise, &MouseRouter::doubleClicked, this, run(&Shell::switchLowerPanel));

    for (const Control* label : {&ui.rgbReadoutLabel, &ui.colourReadoutLabel}) {
        MouseRouter* readout = route(*label);
        connect(readout, &MouseRouter::doubleClicked, this, clearPicksOrToggle);
        connect(readout, &MouseRouter::mouseDown, this, runMouse(&Shell::onReadoutPress));
    }
    MouseRouter* help = route(ui.helpLabel);
    connect(help, &MouseRouter::clicked, this, [this] { openHelp(); });
    connect(help, &MouseRouter::doubleClicked, this, clearPicksOrToggle);
    for (const Control* label :
         {&ui.xCoordinatesLabel, &ui.yCoordinatesLabel, &ui.segmentLabel, &ui.selectionLabel}) {
        connect(route(*label), &MouseRouter::doubleClicked, this, run(&Shell::switchLowerPanel));
    }
    // Counts by index because the handler takes the channel's number; i is captured by value,
    // since a reference would dangle once the loop ends. The channel table must have at least
    // kNoiseSlotCount entries, each with a label made in buildNoisePanel().
    for (int i = 0; i < static_cast<int>(plot::kNoiseSlotCount); ++i) {
        MouseRouter* label = route(ui.*plot::kNoiseChannels[static_cast<std::size_t>(i)].label);
        connect(label, &MouseRouter::clicked, this, [this, i] {
            noiseLabelClick(L_.plot, L_.ui, L_.placement, L_.log, i);
            sync();
        });
        connect(label, &MouseRouter::doubleClicked, this, run(&Shell::switchLowerPanel));
    }

    MouseRouter* bar = route(ui.foldedBar);
    connect(bar, &MouseRouter::clicked, this, [this] {
        unfoldMainWindow(L_.ui);
        sync();
    });
    connect(bar, &MouseRouter::mouseDown, this, [this](const MouseInput& m) {
        // Other buttons change nothing on the press, so sync() runs only for the right one.
        if (m.right) {
            narrowFoldedBar(L_.ui);
            sync();
        }
    });

    // widgetOf() returns a plain QWidget, and the clicked signal belongs to the button class. If
    // the control were made as another kind of widget, the cast would give null and connect()
    // would fail with a warning at run time, not at compile time.
    connect(qobject_cast<QPushButton*>(widgetOf(ui.averageAddButton)), &QPushButton::clicked, this,
            [this] { averageAdd(); });
    // "X" is watched, not taken: the button still shows itself pressed.
    MouseRouter* remove = route(ui.averageDeleteButton, MouseRouter::Mode::Observe);
    connect(remove, &MouseRouter::mouseDown, this, [this](const MouseInput& m) {
        onAverageDeletePress(L_.averaging, L_.ui, m);
        sync();
    });
    // The release handler is not told which button went up, so it has to cope with the end of a
    // right click as well as the end of a hold.
    connect(remove, &MouseRouter::mouseUp, this, [this](const MouseInput&) {
        onAverageDeleteRelease(L_.averaging, L_.ui);
        sync();
    });
    using LogHandler = void (*)(Loupe&);
    // The lambdas capture nothing, which lets them convert to plain function pointers and share
    // the table below; they get the Loupe as a parameter instead. The row's inputs are gathered at
    // the click, so they reflect the state at that moment.
    const LogHandler logAppend = [](Loupe& L) {
        onLogAppend(L.log, logInputs(L.ui, L.st, L.averaging), L.ui.logSaveButton);
    };
    const LogHandler logSave = [](Loupe& L) { onLogSave(L.log, L.ui.logSaveButton); };
    for (const auto& [button, handler] :
         {std::pair<const Control*, LogHandler>{&ui.logAppendButton, logAppend},
          std::pair<const Control*, LogHandler>{&ui.logSaveButton, logSave}}) {
        // The copy in handler = handler is needed because a structured binding cannot be captured
        // by name before C++20. Between the handler and sync(), showLogMessage() gets its turn,
        // which the other wirings do not have.
        connect(qobject_cast<QPushButton*>(widgetOf(*button)), &QPushButton::clicked, this,
                [this, handler = handler] {
                    handler(L_);
                    showLogMessage();
                    sync();
                });
    }

    wireCheckBoxes();
}

void MainWindow::wireCheckBoxes() {
    auto& ui = L_.ui;
    // The user's toggle goes through the one path by which a box changes: the model takes
    // the new state and the box's change handler runs.
    auto onToggle = [this](Control& model) {
        // Qt emits toggled whenever the state changes, also through setChecked() in code, so
        // mirroring the model onto a box reaches this slot too unless the box's signals are
        // blocked. The captured reference is bound to the control in L_.ui, not to the loop
        // variable below.
        connect(qobject_cast<QCheckBox*>(widgetOf(model)), &QCheckBox::toggled, this,
                [this, &model](bool checked) {
                    setCheckBox(L_.ui, L_.placement, L_.log, model, checked);
                    sync();
                });
    };
    for (Control* box : {&ui.luminanceBox, &ui.rgbBox, &ui.hueBox, &ui.fitCurveBox}) {
        onToggle(*box);
    }
    // A second listener on this box, beside its toggle: it only observes, so the box still handles
    // its own clicks. Every press is forwarded, and the handler has to tell the buttons apart.
    auto* lumRes = new MouseRouter(widgetOf(ui.fitCurveBox), MouseRouter::Mode::Observe);
    connect(lumRes, &MouseRouter::mouseDown, this, [this](const MouseInput& m) {
        onFitCurveBoxPress(L_.plot, m);
        sync();
    });

    // The position must be stored first, because the handler receives the control as const and
    // gets the new value only through it. As with toggled, valueChanged is also emitted when code
    // sets a different value.
    auto onSlide = [this](Control& model, void (*handler)(PlotView&, const Control&)) {
        connect(qobject_cast<QSlider*>(widgetOf(model)), &QSlider::valueChanged, this,
                [this, &model, handler](int position) {
                    model.position = position;
                    handler(L_.plot, model);
                    sync();
                });
    };
    onSlide(ui.noiseAveragingBar, &onNoiseAveragingChange);
    onSlide(ui.noiseScaleBar, &onNoiseScaleChange);
}

}  // namespace hueloupe
