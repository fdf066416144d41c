// Pictures between the drawing surface and Qt: the byte layouts agree, so a view wraps the
// bitmap in place; and an image view shows its model's picture once its generation changes,
// repainting only where its pixels changed.
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <vector>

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
    view.refresh(++model.generation);
    EXPECT_EQ(view.grab().toImage().pixelColor(5, 5), QColor(0, 0, 255));

    model.canvas.Fill(BGRA(0, 255, 0));
    view.refresh(++model.generation);
    EXPECT_EQ(view.grab().toImage().pixelColor(19, 9), QColor(0, 255, 0));
}

// Counts the paints of a view, to see which refreshes cost a repaint.
class CountingView : public ImageView {
public:
    using ImageView::ImageView;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        ImageView::paintEvent(event);
    }
};

TEST(ImageView, RepaintsOnlyWhenTheGenerationChanged) {
    ImageControl model;
    model.canvas.recreate(20, 10, BGRA(9, 9, 9));
    CountingView view(model.canvas, ImageView::Fit::Actual, nullptr);
    view.resize(20, 10);
    view.refresh(++model.generation);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.paints > 0; }, 5000));
    view.paints = 0;

    // The same generation: no repaint, even where the pixels differ (the model says when).
    model.canvas.setPixel(3, 3, BGRA(200, 9, 9));
    for (int i = 0; i < 5; ++i) {
        view.refresh(model.generation);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.paints, 0);

    view.refresh(++model.generation);
    EXPECT_TRUE(test::waitUntil([&] { return view.paints > 0; }, 5000));

    // A new generation whose pixels are those shown has nothing to repaint.
    view.paints = 0;
    view.refresh(++model.generation);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.paints, 0);
}

// What a view repaints after a change: each changed row's stretch from its first to its last
// changed pixel, neighbouring rows joined while that adds few unchanged pixels.
TEST(ImageView, ChangesAreTheChangedStretchesOfTheRows) {
    struct Case {
        const char* what;
        std::vector<QPoint> changed;
        std::vector<QRect> expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{7, 3}}, {QRect(7, 3, 1, 1)}},
        {"the corners",
         {{0, 0}, {99, 0}, {0, 59}, {99, 59}},
         {QRect(0, 0, 100, 1), QRect(0, 59, 100, 1)}},
        {"two pixels of a row: the stretch between", {{10, 5}, {40, 5}}, {QRect(10, 5, 31, 1)}},
        {"a column: its rows joined", {{20, 10}, {20, 11}, {20, 12}}, {QRect(20, 10, 1, 3)}},
        {"rows apart stay apart", {{20, 10}, {20, 12}}, {QRect(20, 10, 1, 1), QRect(20, 12, 1, 1)}},
        {"neighbouring rows of different stretches",
         {{0, 30}, {99, 30}, {50, 31}},
         {QRect(0, 30, 100, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BgraBitmap picture(100, 60, BGRA(10, 20, 30));
        ImageView view(picture, ImageView::Fit::Actual, nullptr);
        EXPECT_EQ(view.takeChanges(), std::vector<QRect>{QRect(0, 0, 100, 60)}) << "at first all";
        for (const QPoint& p : c.changed) {
            picture.setPixel(p.x(), p.y(), BGRA(10, 20, 31));
        }
        EXPECT_EQ(view.takeChanges(), c.expected);
        EXPECT_TRUE(view.takeChanges().empty()) << "taken as shown";
    }
    // Rows that would bring too many unchanged pixels along stay apart: a full row beside a
    // single pixel of a wide picture.
    BgraBitmap wide(3000, 4, BGRA(0, 0, 0));
    ImageView view(wide, ImageView::Fit::Actual, nullptr);
    view.takeChanges();
    wide.FillRect(0, 1, 3000, 2, BGRA(255, 255, 255));
    wide.setPixel(5, 2, BGRA(255, 255, 255));
    EXPECT_EQ(view.takeChanges(), (std::vector<QRect>{QRect(0, 1, 3000, 1), QRect(5, 2, 1, 1)}));
    // A picture of another size is new all over.
    wide.recreate(30, 5, BGRA(0, 0, 0));
    EXPECT_EQ(view.takeChanges(), std::vector<QRect>{QRect(0, 0, 30, 5)});
}

// Records the region of every paint.
class RegionView : public ImageView {
public:
    using ImageView::ImageView;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted += event->region();
        ImageView::paintEvent(event);
    }
};

// The paint after a change covers every changed pixel and leaves the rest of a large picture
// alone; a picture scaled to the control repaints whole.
TEST(ImageView, RepaintsWhereThePixelsChanged) {
    BgraBitmap picture(200, 120, BGRA(0, 0, 80));
    RegionView view(picture, ImageView::Fit::Actual, nullptr);
    view.resize(200, 120);
    std::uint64_t generation = 1;
    view.refresh(generation);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return !view.painted.isEmpty(); }, 5000));
    view.painted = QRegion();

    picture.FillRect(0, 50, 200, 52, BGRA(255, 255, 0));  // a line moved into rows 50 and 51
    picture.setPixel(150, 100, BGRA(255, 0, 0));
    view.refresh(++generation);
    ASSERT_TRUE(test::waitUntil([&] { return !view.painted.isEmpty(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.painted.contains(QRect(0, 50, 200, 2)));
    EXPECT_TRUE(view.painted.contains(QPoint(150, 100)));
    EXPECT_FALSE(view.painted.intersects(QRect(0, 0, 200, 50))) << "the rows above are as shown";
    EXPECT_FALSE(view.painted.intersects(QRect(0, 60, 140, 60)));
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 51), QColor(255, 255, 0));
    EXPECT_EQ(shown.pixelColor(150, 100), QColor(255, 0, 0));

    BgraBitmap small(2, 2, BGRA(255, 0, 0));
    RegionView stretched(small, ImageView::Fit::Stretch, nullptr);
    stretched.resize(40, 40);
    stretched.refresh(1);
    stretched.show();
    ASSERT_TRUE(test::waitUntil([&] { return !stretched.painted.isEmpty(); }, 5000));
    stretched.painted = QRegion();
    small.setPixel(0, 0, BGRA(0, 255, 0));
    stretched.refresh(2);
    ASSERT_TRUE(test::waitUntil([&] { return !stretched.painted.isEmpty(); }, 5000));
    EXPECT_TRUE(stretched.painted.contains(QRect(0, 0, 40, 40)));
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
