// paint_window <#rrggbb>...: a native window of the session's compositor (run it with
// QT_QPA_PLATFORM=wayland), maximised and without a frame, so it covers the screen with
// vertical bands of the given colours, equally wide, left to right. It prints "shown WxH" once
// its first frame is painted, so a test knows the compositor shows it. SIGUSR1 shifts the
// colours one band to the left (the first goes last) and paints again.
#include <QColor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

volatile std::sig_atomic_t shiftRequested = 0;

void requestShift(int) {
    shiftRequested = 1;
}

class BandsWindow final : public QRasterWindow {
public:
    explicit BandsWindow(std::vector<QColor> colours) : colours_(std::move(colours)) {}

    void shift() {
        std::rotate(colours_.begin(), colours_.begin() + 1, colours_.end());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int bands = static_cast<int>(colours_.size());
        for (int i = 0; i < bands; ++i) {
            const int left = width() * i / bands;
            const int right = width() * (i + 1) / bands;
            painter.fillRect(left, 0, right - left, height(), colours_[static_cast<size_t>(i)]);
        }
        if (!announced_ && width() > 0) {
            std::printf("shown %dx%d\n", width(), height());
            std::fflush(stdout);
            announced_ = true;
        }
    }

private:
    std::vector<QColor> colours_;
    bool announced_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::vector<QColor> colours;
    for (int i = 1; i < argc; ++i) {
        const QColor colour(QString::fromLocal8Bit(argv[i]));
        if (!colour.isValid()) {
            std::fprintf(stderr, "paint_window: not a colour: %s\n", argv[i]);
            return 1;
        }
        colours.push_back(colour);
    }
    if (colours.empty()) {
        std::fprintf(stderr, "usage: paint_window #rrggbb...\n");
        return 1;
    }
    BandsWindow window(colours);
    window.setTitle("hueloupe test bands");
    window.setFlag(Qt::FramelessWindowHint);
    window.showMaximized();
    std::signal(SIGUSR1, requestShift);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (shiftRequested != 0) {
            shiftRequested = 0;
            window.shift();
        }
    });
    poll.start(20);
    return app.exec();
}
