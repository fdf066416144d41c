// Pictures between the drawing surface and Qt: the byte layouts agree, so a view wraps the
// bitmap in place; and an image view shows its model's picture once its generation changes.
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include "ui/bitmap_image.h"
#include "ui/image_view.h"
#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

TEST(BitmapImage, WrapReadsEachChannelInPlace) {
    BgraBitmap bmp(3, 2, BGRA(0, 0, 0));
    bmp.setPixel(0, 0, BGRA(10, 20, 30));
    bmp.setPixel(2, 1, BGRA(200, 100, 50, 128));
    const QImage image = wrapBitmap(bmp);
    EXPECT_EQ(image.constBits(), bmp.data());  // no copy
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(image.pixel(2, 1), qRgba(200, 100, 50, 128));
    EXPECT_TRUE(wrapBitmap(BgraBitmap()).isNull());
}

// The views' pictures are opaque: Qt takes them as RGB32, still in place, and paints them by copy.
TEST(BitmapImage, OpaqueWrapReadsInPlaceAsRgb32) {
    BgraBitmap bmp(3, 2, BGRA(0, 0, 0));
    bmp.setPixel(1, 1, BGRA(10, 20, 30));
    const QImage image = wrapOpaqueBitmap(bmp);
    EXPECT_EQ(image.constBits(), bmp.data());
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_TRUE(wrapOpaqueBitmap(BgraBitmap()).isNull());
}

TEST(BitmapImage, QImageComesBackPixelForPixel) {
    QImage source(4, 3, QImage::Format_RGB888);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            source.setPixelColor(x, y, QColor(60 * x, 80 * y, 255 - 20 * x - 30 * y));
        }
    }
    BgraBitmap bmp;
    assignFromQImage(bmp, source);
    ASSERT_EQ(std::pair(bmp.width(), bmp.height()), std::pair(4, 3));
    EXPECT_EQ(bmp.getPixel(3, 2), BGRA(180, 160, 255 - 60 - 60));
    EXPECT_EQ(toQImage(bmp), source.convertToFormat(QImage::Format_ARGB32));
}

TEST(ImageView, ShowsThePictureAfterItsGenerationChanges) {
    ImageControl model;
    model.canvas.recreate(20, 10, BGRA(0, 0, 255));
    QWidget parent;
    parent.resize(40, 30);
    ImageView view(model.canvas, ImageView::Fit::Actual, &parent);
    view.setGeometry(0, 0, 30, 20);
    canvasChanged(model);
    view.refresh(model);
    EXPECT_EQ(view.grab().toImage().pixelColor(5, 5), QColor(0, 0, 255));

    model.canvas.Fill(BGRA(0, 255, 0));
    canvasChanged(model);
    view.refresh(model);
    EXPECT_EQ(view.grab().toImage().pixelColor(19, 9), QColor(0, 255, 0));
}

// Counts the paints of a view, to see which refreshes cost a repaint.
class CountingView : public ImageView {
public:
    using ImageView::ImageView;
    int paints = 0;
    QRegion painted;

    // Shown at this size with the model's picture: true once its first paint is done; the
    // counts then start again.
    bool showSettled(const ImageControl& model, int width, int height) {
        resize(width, height);
        refresh(model);
        show();
        const bool firstPaint = test::waitUntil([&] { return paints > 0; }, 5000);
        QCoreApplication::processEvents();
        forgetPaints();
        return firstPaint;
    }
    void forgetPaints() {
        paints = 0;
        painted = QRegion();
    }
    // True once the model's change is repainted.
    bool repaintFrom(const ImageControl& model) {
        refresh(model);
        return test::waitUntil([&] { return paints > 0; }, 5000);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        painted += event->region();
        ImageView::paintEvent(event);
    }
};

TEST(ImageView, RepaintsOnlyWhenTheGenerationChanged) {
    ImageControl model;
    model.canvas.recreate(20, 10, BGRA(9, 9, 9));
    CountingView view(model.canvas, ImageView::Fit::Actual, nullptr);
    view.resize(20, 10);
    canvasChanged(model);
    view.refresh(model);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.paints > 0; }, 5000));
    view.paints = 0;

    for (int i = 0; i < 5; ++i) {
        view.refresh(model);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.paints, 0);

    canvasChanged(model);
    view.refresh(model);
    EXPECT_TRUE(test::waitUntil([&] { return view.paints > 0; }, 5000));
}

// A change that follows the shown generation repaints the pixels it could have changed (and one
// round them); a change after one the view did not show, a change in place, a canvas made anew at
// another size (its old pixels beyond the new one are shown still), or a stretched picture
// repaints the whole view. The view then shows the picture everywhere.
TEST(ImageView, RepaintsWhereTheLastChangeFell) {
    struct Case {
        const char* name;
        ImageView::Fit fit;
        int changesBeforeRefresh;  // changes by a put of a bitmap
        bool inPlace;              // a change in place after them
        bool remadeSmaller;        // the canvas made anew at a smaller size by the put
        bool partial;              // only about the changed rectangle repainted
    };
    const QRegion whole(0, 0, 60, 40);
    const Case cases[] = {
        {"one put", ImageView::Fit::Actual, 1, false, false, true},
        {"two puts", ImageView::Fit::Actual, 2, false, false, false},
        {"in place", ImageView::Fit::Actual, 0, true, false, false},
        {"made anew smaller", ImageView::Fit::Actual, 1, false, true, false},
        {"stretched", ImageView::Fit::Stretch, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageControl model;
        model.width = 60;
        model.height = 40;
        BgraBitmap picture(60, 40, BGRA(9, 9, 9));
        drawOnImage(model, picture);
        CountingView view(model.canvas, c.fit, nullptr);
        ASSERT_TRUE(view.showSettled(model, 60, 40));

        if (c.remadeSmaller) {
            model.width = 40;
            model.height = 30;
        }
        for (int n = 0; n < c.changesBeforeRefresh; ++n) {
            // The second put changes other pixels: the view must not take only its rectangle.
            picture.FillRect(n == 0 ? 20 : 2, n == 0 ? 10 : 30, n == 0 ? 30 : 5, n == 0 ? 15 : 33,
                             BGRA(200, 40, 10));
            drawOnImage(model, picture);
        }
        if (c.inPlace) {
            model.canvas.setPixel(50, 5, BGRA(1, 2, 3));
            canvasChanged(model);
        }
        ASSERT_TRUE(view.repaintFrom(model));
        const QRegion painted = view.painted.intersected(whole);
        if (c.partial) {
            // The changed pixels (20..29, 10..14) and one round, widened at most to whole
            // blocks of columns: the rows outside stay unpainted.
            EXPECT_TRUE(painted.contains(QRect(19, 9, 12, 7)));
            EXPECT_EQ(painted.boundingRect().top(), 9);
            EXPECT_EQ(painted.boundingRect().bottom(), 15);
            EXPECT_LT(painted.boundingRect().width(), 60);
        } else {
            EXPECT_EQ(painted, whole);
        }
        const QImage shown = view.grab().toImage();
        if (c.fit == ImageView::Fit::Actual && c.changesBeforeRefresh > 0) {
            EXPECT_EQ(shown.pixelColor(25, 12), QColor(200, 40, 10));
            EXPECT_EQ(shown.pixelColor(5, 5), QColor(9, 9, 9));
        }
    }
}

// A curve that moved from one level to another: the view repaints the row it left and the row
// it reached (and one round them), not the rows between, and then shows the new picture.
TEST(ImageView, RepaintsOnlyTheBandsThatChanged) {
    ImageControl model;
    model.width = 200;
    model.height = 60;
    BgraBitmap picture(200, 60, BGRA(0, 0, 0));
    picture.FillRect(0, 10, 200, 11, BGRA(200, 200, 200));
    drawOnImage(model, picture);
    CountingView view(model.canvas, ImageView::Fit::Actual, nullptr);
    ASSERT_TRUE(view.showSettled(model, 200, 60));

    picture.FillRect(0, 10, 200, 11, BGRA(0, 0, 0));
    picture.FillRect(0, 50, 200, 51, BGRA(200, 200, 200));
    drawOnImage(model, picture);
    ASSERT_TRUE(view.repaintFrom(model));
    const QRegion painted = view.painted.intersected(QRect(0, 0, 200, 60));
    EXPECT_TRUE(painted.contains(QRect(0, 9, 200, 3)));
    EXPECT_TRUE(painted.contains(QRect(0, 49, 200, 3)));
    EXPECT_FALSE(painted.intersects(QRect(0, 13, 200, 35)));
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 10), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(100, 50), QColor(200, 200, 200));
}

// Changes in several places at once (two rows far apart, blocks side by side in other rows):
// the window, as the repaints left it, shows the picture exactly, pixel for pixel.
TEST(ImageView, TheWindowShowsThePictureAfterRepaintingSeveralRectangles) {
    ImageControl model;
    model.width = 240;
    model.height = 120;
    // Every pixel its own colour, so a rectangle painted from another place shows.
    BgraBitmap picture(240, 120, BGRA(0, 0, 0));
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 240; ++x) {
            picture.setPixel(x, y, BGRA(x, 2 * y, (x * 7 + y * 3) % 256));
        }
    }
    drawOnImage(model, picture);
    CountingView view(model.canvas, ImageView::Fit::Actual, nullptr);
    ASSERT_TRUE(view.showSettled(model, 240, 120));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        view.forgetPaints();
        const int k = 40 * round;
        picture.FillRect(0, 5 + round, 240, 6 + round, BGRA(255, k, 0));
        picture.FillRect(0, 100 - round, 240, 101 - round, BGRA(0, 255, k));
        picture.FillRect(10 + k, 40, 30 + k, 60, BGRA(k, 0, 255));
        picture.FillRect(190 - k, 45, 220 - k, 70, BGRA(90, k, 90));
        drawOnImage(model, picture);
        ASSERT_TRUE(view.repaintFrom(model));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
        EXPECT_GT(view.painted.intersected(QRect(0, 0, 240, 120)).rectCount(), 2);
        const QImage shown =
            view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(240, 120));
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 240; ++x) {
                const BgraPixel p = picture.getPixel(x, y);
                ASSERT_EQ(shown.pixel(x, y), qRgb(p.red, p.green, p.blue)) << x << "," << y;
            }
        }
    }
}

TEST(ImageView, StretchFillsTheControl) {
    BgraBitmap picture(2, 2, BGRA(255, 0, 0));
    ImageView view(picture, ImageView::Fit::Stretch, nullptr);
    view.resize(40, 40);
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(39, 39), QColor(255, 0, 0));
}

TEST(GrabInto, TakesTheWindowAsPainted) {
    QWidget window;
    window.resize(30, 20);
    window.setAutoFillBackground(true);
    QPalette p = window.palette();
    p.setColor(QPalette::Window, QColor(1, 2, 3));
    window.setPalette(p);
    BgraBitmap bmp;
    grabInto(bmp, window);
    ASSERT_EQ(std::pair(bmp.width(), bmp.height()), std::pair(30, 20));
    EXPECT_EQ(bmp.getPixel(29, 19), BGRA(1, 2, 3));
}

}  // namespace
}  // namespace hueloupe
