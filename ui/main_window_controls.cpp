// The controls of the main window: creation with their parents, fonts and colours, and the
// wiring of their Qt signals to the handlers.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "core/loupe.h"
#include "core/sampling/averaging_set.h"
#include "core/sampling/magnifier.h"
#include "core/sampling/measurement_log.h"
#include "core/scope/graticule.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "platform/screen_source.h"
#include "ui/image_view.h"
#include "ui/main_window.h"
#include "ui/mouse_router.h"
#include "ui/up_down.h"

namespace hueloupe {

namespace {

const char* const kOrangeCss = "rgb(255,128,0)";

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

void MainWindow::mirror(QWidget* widget, const Control& model, ControlKind kind, bool autoSize) {
    ControlMirror m;
    m.widget = widget;
    m.model = &model;
    m.kind = kind;
    m.autoSize = autoSize;
    mirrors_.push_back(std::move(m));
}

QWidget* MainWindow::makePanel(const char* name, const Control& model) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QLatin1String(name));
    mirror(panel, model, ControlKind::Plain);
    return panel;
}

ImageView* MainWindow::makeImage(const char* name, ImageControl& model, ImageView::Fit fit,
                                 QWidget* parent) {
    auto* view = new ImageView(model.canvas, fit, parent);
    view->setObjectName(QLatin1String(name));
    mirror(view, model, ControlKind::Image);
    return view;
}

QLabel* MainWindow::makeLabel(const char* name, const Control& model, const QFont& font,
                              QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(0, 0, 0, 0);
    mirror(label, model, ControlKind::Label, /*autoSize=*/true);
    return label;
}

QCheckBox* MainWindow::makeCheckBox(const char* name, Control& model, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setStyleSheet(checkBoxStyle());
    box->setFocusPolicy(Qt::NoFocus);
    mirror(box, model, ControlKind::CheckBox);
    return box;
}

QPushButton* MainWindow::makeButton(const char* name, const Control& model, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(arialFont(12));
    button->setFocusPolicy(Qt::NoFocus);
    mirror(button, model, ControlKind::Button);
    return button;
}

void MainWindow::buildControls() {
    auto& ui = L_.ui;
    using Fit = ImageView::Fit;
    // Pictures first: every other control stands above them, as windowed controls do.
    makeImage("Image2", ui.Image2, Fit::Actual, this);
    makeImage("Image3", ui.Image3, Fit::Actual, this);
    makeImage("Image1", ui.Image1, Fit::Stretch, this);
    makeImage("Image5", ui.Image5, Fit::Actual, this);
    makeImage("Image5a", ui.Image5a, Fit::Actual, this);
    makeImage("Image6", ui.Image6, Fit::Actual, this);
    makeImage("Image7", ui.Image7, Fit::Proportional, this);
    image8_ = makeImage("Image8", ui.Image8, Fit::Actual, this);

    auto* chart = new QWidget(this);
    chart->setObjectName(QStringLiteral("Chart1"));
    mirror(chart, ui.Chart1, ControlKind::Plain);

    makeCheckBox("cbLumNoise", ui.cbLumNoise, this);
    makeCheckBox("cbRNoise", ui.cbRNoise, this);
    makeCheckBox("cbGNoise", ui.cbGNoise, this);
    makeCheckBox("cbBNoise", ui.cbBNoise, this);
    makeCheckBox("cbSATNoise", ui.cbSATNoise, this);
    makeCheckBox("cbHUENoise", ui.cbHUENoise, this);
    makeCheckBox("cbCbNoise", ui.cbCbNoise, this);
    makeCheckBox("cbCrNoise", ui.cbCrNoise, this);

    buildPanel1();
    buildPanel2();
    buildPanel3();

    upDown1_ = new UpDown(this);
    upDown1_->setObjectName(QStringLiteral("UpDown1"));
    upDown1_->setStep(15);
    mirror(upDown1_, ui.UpDown1, ControlKind::UpDown);

    makeLabel("lbTime", ui.lbTime, arialFont(12), this);

    auto* minimize = makePanel("Panel_Minimize", ui.Panel_Minimize);
    minimize->setAutoFillBackground(true);
    QPalette green = minimize->palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    minimize->setPalette(green);
    minimize->setToolTip(tr("Click to unfold hueLOUPE; right button: narrow the bar"));
    // Without a title bar the folded window would be an anonymous green strip.
    auto* hint = new QLabel(tr("hueLOUPE – click to unfold"), minimize);
    hint->setObjectName(QStringLiteral("foldedHint"));
    hint->setFont(arialFont(12));
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette white = hint->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    hint->setPalette(white);
    hint->move(6, 4);

    // Over everything: the snapshot shown while "X" is held.
    cover_ = new ImageView(L_.st.bmp.BITMAP1, ImageView::Fit::Actual, this);
    cover_->setObjectName(QStringLiteral("snapshotCover"));
    cover_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover_->hide();
}

void MainWindow::buildPanel1() {
    auto& ui = L_.ui;
    QWidget* panel = makePanel("Panel1", ui.Panel1);
    makeLabel("Label4", ui.Label4, courierFont(14), panel);
    makeLabel("Label5", ui.Label5, courierFont(14), panel);
    makeLabel("Label6", ui.Label6, courierFont(14), panel);
    makeLabel("lbNum", ui.lbNum, courierFont(15), panel);
    makeImage("Image12", ui.Image12, ImageView::Fit::Actual, panel);
}

void MainWindow::buildPanel2() {
    auto& ui = L_.ui;
    QWidget* panel = makePanel("Panel2", ui.Panel2);
    makeLabel("Label2", ui.Label2, courierFont(14), panel);
    makeLabel("Label1", ui.Label1, courierFont(14), panel);
    // "Help" lies under the "Add" button, which covers it in multi-patch mode.
    QFont help = arialNarrowFont(15);
    help.setUnderline(true);
    QLabel* label3 = makeLabel("Label3", ui.Label3, help, panel);
    label3->setCursor(Qt::PointingHandCursor);
    label3->setToolTip(tr("Open the help page"));
    makeButton("btAverageAdd", ui.btAverageAdd, panel)
        ->setToolTip(tr("Add the patch means to the averaging set; copy the window"));
    makeButton("btAverageDelete", ui.btAverageDelete, panel)
        ->setToolTip(tr("Hold: show the last snapshot; right click: clear the averaging set"));
    makeButton("btAppend", ui.btAppend, panel)->setToolTip(tr("Append a row to the log file"));
    makeButton("btSave", ui.btSave, panel)->setToolTip(tr("Close the log file"));
    makeCheckBox("cbY", ui.cbY, panel)->setToolTip(tr("Luminance"));
    makeCheckBox("cbHUE", ui.cbHUE, panel)->setToolTip(tr("Hue and saturation"));
    makeCheckBox("cbLumRes", ui.cbLumRes, panel)
        ->setToolTip(tr("Fitted contrast curve; right button: freeze its maximum"));
    makeCheckBox("cbRGB", ui.cbRGB, panel)->setToolTip(tr("Red, green and blue"));
}

void MainWindow::buildPanel3() {
    auto& ui = L_.ui;
    QWidget* panel = makePanel("Panel3", ui.Panel3);
    makeImage("Image4", ui.Image4, ImageView::Fit::Actual, panel);
    const std::pair<const char*, Control*> tracks[] = {{"TrackBar1", &ui.TrackBar1},
                                                       {"TrackBar2", &ui.TrackBar2}};
    for (const auto& [name, model] : tracks) {
        auto* slider = new QSlider(Qt::Horizontal, panel);
        slider->setObjectName(QLatin1String(name));
        slider->setFocusPolicy(Qt::NoFocus);
        slider->setPageStep(1);
        mirror(slider, *model, ControlKind::TrackBar);
    }
    panel->findChild<QSlider*>(QStringLiteral("TrackBar1"))
        ->setToolTip(tr("Noise averaging length"));
    panel->findChild<QSlider*>(QStringLiteral("TrackBar2"))->setToolTip(tr("Noise full scale"));
    const std::pair<const char*, Control*> labels[] = {
        {"lbNoiseY", &ui.lbNoiseY},     {"lbNoiseR", &ui.lbNoiseR},
        {"lbNoiseG", &ui.lbNoiseG},     {"lbNoiseB", &ui.lbNoiseB},
        {"lbNoiseCb", &ui.lbNoiseCb},   {"lbNoiseCr", &ui.lbNoiseCr},
        {"lbNoiseSat", &ui.lbNoiseSat}, {"lbNoiseHUE", &ui.lbNoiseHUE},
    };
    for (const auto& [name, model] : labels) {
        makeLabel(name, *model, arialFont(12), panel);
    }
}

void MainWindow::wireHandlers() {
    // Every handler runs on the model; the window then shows the result.
    using Plain = void (*)(Loupe&);
    using Mouse = void (*)(Loupe&, const MouseInput&);
    auto run = [this](Plain handler) {
        return [this, handler] {
            handler(L_);
            sync();
        };
    };
    auto runMouse = [this](Mouse handler) {
        return [this, handler](const MouseInput& m) {
            handler(L_, m);
            sync();
        };
    };
    const MouseRouter::NativePointer nativePointer = [this](QPoint& at) {
        return source_.pointer(at.rx(), at.ry());
    };
    auto route = [this, nativePointer](const char* name,
                                       MouseRouter::Mode mode = MouseRouter::Mode::Consume) {
        auto* router = new MouseRouter(findChild<QWidget*>(QLatin1String(name)), mode);
        router->setNativePointer(nativePointer);
        return router;
    };

    MouseRouter* image2 = route("Image2");
    connect(image2, &MouseRouter::doubleClicked, this, run(&Image2DblClick));
    connect(image2, &MouseRouter::mouseDown, this, runMouse(&Image2MouseDown));
    connect(image2, &MouseRouter::mouseMove, this, runMouse(&Image2MouseMove));
    // The strips beside the plot act like the plot.
    for (const char* name : {"Image3", "Image5", "Image5a", "Image6", "Image7"}) {
        MouseRouter* plot = route(name);
        connect(plot, &MouseRouter::doubleClicked, this, run(&Image3DblClick));
        connect(plot, &MouseRouter::mouseDown, this, runMouse(&Image3MouseDown));
        connect(plot, &MouseRouter::mouseMove, this, runMouse(&Image3MouseMove));
    }

    auto* scope = new MouseRouter(image8_);
    scope->setNativePointer(nativePointer);
    connect(scope, &MouseRouter::doubleClicked, this, run(&Image8DblClick));
    connect(scope, &MouseRouter::mouseDown, this, runMouse(&Image8MouseDown));
    connect(scope, &MouseRouter::mouseMove, this, runMouse(&Image8MouseMove));
    connect(upDown1_, &UpDown::changing, this, [this](int position) {
        UpDown1ChangingEx(L_, position);
        sync();
    });

    MouseRouter* magnifier = route("Image12");
    connect(magnifier, &MouseRouter::doubleClicked, this, run(&Image12DblClick));
    connect(magnifier, &MouseRouter::mouseDown, this, runMouse(&Image12MouseDown));
    MouseRouter* noise = route("Image4");
    connect(noise, &MouseRouter::clicked, this, run(&Image4Click));
    connect(noise, &MouseRouter::doubleClicked, this, run(&Label4DblClick));

    for (const char* name : {"Label1", "Label2"}) {
        MouseRouter* readout = route(name);
        connect(readout, &MouseRouter::doubleClicked, this, run(&Label1DblClick));
        connect(readout, &MouseRouter::mouseDown, this, runMouse(&Label2MouseDown));
    }
    MouseRouter* help = route("Label3");
    connect(help, &MouseRouter::clicked, this, [this] { openHelp(); });
    connect(help, &MouseRouter::doubleClicked, this, run(&Label1DblClick));
    for (const char* name : {"Label4", "Label5", "Label6", "lbNum"}) {
        connect(route(name), &MouseRouter::doubleClicked, this, run(&Label4DblClick));
    }
    const char* const noiseLabels[] = {"lbNoiseY",  "lbNoiseR",  "lbNoiseG",   "lbNoiseB",
                                       "lbNoiseCb", "lbNoiseCr", "lbNoiseSat", "lbNoiseHUE"};
    for (int i = 0; i < 8; ++i) {
        MouseRouter* label = route(noiseLabels[i]);
        connect(label, &MouseRouter::clicked, this, [this, i] {
            noiseLabelClick(L_, i);
            sync();
        });
        connect(label, &MouseRouter::doubleClicked, this, run(&Label4DblClick));
    }

    MouseRouter* bar = route("Panel_Minimize");
    connect(bar, &MouseRouter::clicked, this, run(&Panel_MinimizeClick));
    connect(bar, &MouseRouter::mouseDown, this, [this](const MouseInput& m) {
        if (m.right) {
            Panel_MinimizeRightDown(L_);
            sync();
        }
    });

    connect(findChild<QPushButton*>(QStringLiteral("btAverageAdd")), &QPushButton::clicked, this,
            [this] { averageAdd(); });
    // "X" is watched, not taken: the button still shows itself pressed.
    MouseRouter* remove = route("btAverageDelete", MouseRouter::Mode::Observe);
    connect(remove, &MouseRouter::mouseDown, this, runMouse(&btAverageDeleteMouseDown));
    connect(remove, &MouseRouter::mouseUp, this, [this](const MouseInput&) {
        btAverageDeleteMouseUp(L_);
        sync();
    });
    for (const auto& [name, handler] : {std::pair<const char*, Plain>{"btAppend", &btAppendClick},
                                        std::pair<const char*, Plain>{"btSave", &btSaveClick}}) {
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this,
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
    auto onToggle = [this](const char* name, Control& model) {
        connect(findChild<QCheckBox*>(QLatin1String(name)), &QCheckBox::toggled, this,
                [this, &model](bool checked) {
                    setCheckBox(L_, model, checked);
                    sync();
                });
    };
    const std::pair<const char*, Control*> boxes[] = {
        {"cbY", &ui.cbY},
        {"cbRGB", &ui.cbRGB},
        {"cbHUE", &ui.cbHUE},
        {"cbLumRes", &ui.cbLumRes},
        {"cbLumNoise", &ui.cbLumNoise},
        {"cbRNoise", &ui.cbRNoise},
        {"cbGNoise", &ui.cbGNoise},
        {"cbBNoise", &ui.cbBNoise},
        {"cbSATNoise", &ui.cbSATNoise},
        {"cbHUENoise", &ui.cbHUENoise},
        {"cbCbNoise", &ui.cbCbNoise},
        {"cbCrNoise", &ui.cbCrNoise},
    };
    for (const auto& [name, model] : boxes) {
        onToggle(name, *model);
    }
    auto* lumRes = new MouseRouter(findChild<QWidget*>(QStringLiteral("cbLumRes")),
                                   MouseRouter::Mode::Observe);
    connect(lumRes, &MouseRouter::mouseDown, this, [this](const MouseInput& m) {
        cbLumResMouseDown(L_, m);
        sync();
    });

    auto onSlide = [this](const char* name, Control& model, void (*handler)(Loupe&)) {
        connect(findChild<QSlider*>(QLatin1String(name)), &QSlider::valueChanged, this,
                [this, &model, handler](int position) {
                    model.position = position;
                    handler(L_);
                    sync();
                });
    };
    onSlide("TrackBar1", ui.TrackBar1, &TrackBar1Change);
    onSlide("TrackBar2", ui.TrackBar2, &TrackBar2Change);
}

}  // namespace hueloupe
