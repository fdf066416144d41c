// paint_root <picture.png>: shows a picture on the root window of $DISPLAY, for end-to-end
// tests. The picture becomes the root's background pixmap (top-left at 0, 0, repeated when
// smaller than the screen) and the root is cleared, so every later capture sees it. With the
// server started -noreset it stays after this client exits.
// Qt first: Xlib defines macros (Status, Bool) that break Qt headers.
#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// An 8-bit level placed into a TrueColor field, scaled to the field's width.
unsigned long field(int level, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    return ((static_cast<unsigned long>(level) * maximum + 127) / 255) << shift;
}

int fail(const char* message, const char* detail) {
    std::fprintf(stderr, "paint_root: %s%s\n", message, detail);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return fail("usage: paint_root <picture.png>", "");
    }
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        return fail("cannot read ", argv[1]);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return fail("cannot open display ", XDisplayName(nullptr));
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (visual->c_class != TrueColor) {
        XCloseDisplay(display);
        return fail("the screen is not TrueColor; use xsetroot -solid", "");
    }
    const auto width = static_cast<unsigned>(picture.width());
    const auto height = static_cast<unsigned>(picture.height());
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 width, height, 32, 0);
    image->data =
        static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = row[x];
            XPutPixel(image, x, y,
                      field(qRed(c), visual->red_mask) | field(qGreen(c), visual->green_mask) |
                          field(qBlue(c), visual->blue_mask));
        }
    }
    const Pixmap pixmap = XCreatePixmap(display, root, width, height, static_cast<unsigned>(depth));
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, width, height);
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);  // the root keeps its own reference
    XDestroyImage(image);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
