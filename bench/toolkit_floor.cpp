// The least a Qt widget program does to follow the pointer ten times a second, for
// run_idle_cost.sh to measure beside the program and the peers: on every tick of a 100 ms
// timer it asks the X server for the pointer and the keyboard (one round trip), fills a
// 285x281 view with a colour that follows the pointer and repaints it, and shows a five-line
// readout of that colour. No capture, no colour maths, nothing else.
//
//   toolkit_floor
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

// After Qt: Xlib defines macros (Bool, Status, CursorShape) that clash with Qt's names.
#include <X11/Xlib.h>

namespace {

class View : public QWidget {
public:
    explicit View(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        picture.fill(Qt::black);
    }
    QImage picture{285, 281, QImage::Format_RGB32};

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.drawImage(0, 0, picture);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 1;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("toolkit floor"));
    window.resize(285, 365);
    auto* view = new View(&window);
    view->setGeometry(0, 0, 285, 281);
    auto* readout = new QLabel(&window);
    readout->setGeometry(0, 281, 200, 84);
    readout->setFont(QFont(QStringLiteral("Courier New"), 14));
    window.show();

    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        Window root = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int buttons = 0;
        char keys[32];
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX,
                      &windowY, &buttons);
        XQueryKeymap(display, keys);
        const QColor colour(x % 256, y % 256, (x + y) % 256);
        if (view->picture.pixelColor(0, 0) != colour) {
            view->picture.fill(colour);
            view->update();
        }
        readout->setText(QStringLiteral("Y: %1%\nC: %2%\nH: %3deg\nCb: %4\nCr: %5")
                             .arg(colour.lightness() * 100 / 255)
                             .arg(colour.hslSaturation() * 100 / 255)
                             .arg(colour.hslHue())
                             .arg(colour.blue() - 128)
                             .arg(colour.red() - 128));
    });
    tick.start(100);
    const int status = QApplication::exec();
    XCloseDisplay(display);
    return status;
}
