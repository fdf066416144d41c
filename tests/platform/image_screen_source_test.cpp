// The still-picture screen source: exact pixels in the capture layout, pointer and keys.
#include "platform/image_screen_source.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace hueloupe {
namespace {

// A scratch directory that lives as long as the test's local variable: the constructor makes it
// and the destructor removes it with everything in it.
class TempDir {
public:
    TempDir() {
        // This has to be a writable array, because mkdtemp replaces the six X characters in place
        // with a unique ending.
        char name[] = "/tmp/hueloupe-image-source-XXXXXX";
        path_ = mkdtemp(name) != nullptr ? name : "";
    }
    ~TempDir() {
        // With an error_code, remove_all reports a failed removal instead of throwing it, and an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Every pixel differs from its neighbours in each channel, so a swapped channel, a transposed
// row or an off-by-one column shows.
QRgb pictureColour(int x, int y) {
    // Red depends on x alone, green on y alone and blue on both. Pixel (1, 2) is 11, 82, 188 while
    // (2, 1) is 21, 42, 211. In the largest picture used here, 9 by 5, all values stay within 0 to
    // 255.
    return qRgb(10 * x + 1, 40 * y + 2, 255 - 7 * x - 30 * y);
}

QImage testPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, pictureColour(x, y));
        }
    }
    return picture;
}

TEST(ImageScreenSource, PngReadsEveryPixelExactlyInCaptureLayout) {
    TempDir dir;
    const std::string path = dir.file("picture.png");
    // PNG is lossless, so the comparisons below can ask for equality.
    ASSERT_TRUE(testPicture(5, 3).save(QString::fromStdString(path), "PNG"));

    std::string error;
    auto source = ImageScreenSource::load(path, error);
    ASSERT_NE(source, nullptr) << error;
    ASSERT_TRUE(source->capture());
    const ScreenImage image = source->image();
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(source->screenWidth(), 5);
    EXPECT_EQ(source->screenHeight(), 3);
    EXPECT_EQ(source->name(), "image");
    // The stride counts 32-bit words, not bytes, and may exceed the width.
    ASSERT_GE(image.stride, image.width);

    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            const QRgb c = pictureColour(x, y);
            // Rows lie a stride apart, so indexing with the width would read the wrong row
            // wherever the two differ.
            const std::uint32_t word = image.pixels[y * image.stride + x];
            // Memory holds blue, green, red, unused.
            unsigned char bytes[4];
            // Copying the word into bytes shows the order in memory, which shifting the word would
            // hide. Pixel (1, 2) must give 188, 82, 11. The fourth byte is left unchecked.
            std::memcpy(bytes, &word, 4);
            EXPECT_EQ(bytes[0], qBlue(c));
            EXPECT_EQ(bytes[1], qGreen(c));
            EXPECT_EQ(bytes[2], qRed(c));
            // The measuring code reads 0x00BBGGRR.
            const std::uint32_t colour = image.colorAt(x, y);
            EXPECT_EQ(colorRed(colour), qRed(c));
            EXPECT_EQ(colorGreen(colour), qGreen(c));
            EXPECT_EQ(colorBlue(colour), qBlue(c));
        }
    }
}

TEST(ImageScreenSource, JpegLoadsWithinCompressionError) {
    TempDir dir;
    const std::string path = dir.file("flat.jpg");
    QImage flat(16, 16, QImage::Format_RGB32);
    // One colour throughout leaves no edges for the lossy compression to smear, so a tolerance of
    // 3 per channel is enough at quality 100.
    flat.fill(qRgb(200, 100, 50));
    ASSERT_TRUE(flat.save(QString::fromStdString(path), "JPEG", 100));

    std::string error;
    auto source = ImageScreenSource::load(path, error);
    ASSERT_NE(source, nullptr) << error;
    // The image is read without a capture() first, so a loaded picture has to be ready at once.
    const std::uint32_t colour = source->image().colorAt(7, 7);
    EXPECT_NEAR(colorRed(colour), 200, 3);
    EXPECT_NEAR(colorGreen(colour), 100, 3);
    EXPECT_NEAR(colorBlue(colour), 50, 3);
}

// A picture cut off in transfer is refused, not measured: the JPEG decoder would fill what is
// missing with grey (128, 128, 128 where this picture is 68, 7, 12) and report no error.
TEST(ImageScreenSource, TruncatedPicturesAreRefusedWithTheirPath) {
    TempDir dir;
    QImage flat(64, 64, QImage::Format_RGB32);
    flat.fill(qRgb(68, 7, 12));
    // The format name also serves as the file extension, which gives whole.JPEG and cut.JPEG, then
    // the same for PNG.
    for (const char* format : {"JPEG", "PNG"}) {
        SCOPED_TRACE(format);
        const std::string whole = dir.file(std::string("whole.") + format);
        ASSERT_TRUE(flat.save(QString::fromStdString(whole), format));
        std::string error;
        // The complete file has to load first; otherwise a refusal of the shortened copy would not
        // show that the cut was the reason.
        ASSERT_NE(ImageScreenSource::load(whole, error), nullptr) << error;

        QFile in(QString::fromStdString(whole));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const std::string cut = dir.file(std::string("cut.") + format);
        QFile out(QString::fromStdString(cut));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Most of the file is there: the header and much of the picture data.
        out.write(bytes.left(bytes.size() * 9 / 10));
        // Closing flushes what QFile has buffered, so the file holds the full nine tenths before
        // load() opens it by path.
        out.close();

        EXPECT_EQ(ImageScreenSource::load(cut, error), nullptr);
        // The message must name the file and the reason, and stay on one line.
        EXPECT_NE(error.find(cut), std::string::npos) << error;
        EXPECT_NE(error.find("ends before the picture"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ImageScreenSource, TransparentPixelsReadAsDrawnOverBlack) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    // The arguments are red, green, blue, alpha. The first pixel is fully transparent and the
    // second about half opaque, both over the same bright colour.
    picture.setPixel(0, 0, qRgba(255, 200, 100, 0));
    picture.setPixel(1, 0, qRgba(255, 200, 100, 128));
    // The constructor takes the picture directly, so blending over black cannot depend on load().
    ImageScreenSource source(picture);
    const ScreenImage image = source.image();
    // With alpha 0 nothing of the stored 255, 200, 100 may come through.
    EXPECT_EQ(image.colorAt(0, 0), 0u);
    const std::uint32_t half = image.colorAt(1, 0);
    // Over black each channel is scaled by 128/255: 255 gives 128, 200 gives about 100.4 and 100
    // about 50.2. The tolerance of 1 leaves the rounding open.
    EXPECT_NEAR(colorRed(half), 128, 1);
    EXPECT_NEAR(colorGreen(half), 100, 1);
    EXPECT_NEAR(colorBlue(half), 50, 1);
}

TEST(ImageScreenSource, UnreadableFilesFailWithTheirPath) {
    TempDir dir;
    // The name ends in .png but the content is plain text, so the extension alone must not be
    // enough to accept it.
    const std::string notAPicture = dir.file("notes.png");
    FILE* f = std::fopen(notAPicture.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a picture\n", f);
    std::fclose(f);

    // One path does not exist and the other opens but cannot be decoded; both failures have to
    // name the path in a single line.
    for (const std::string& path : {dir.file("missing.png"), notAPicture}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(ImageScreenSource::load(path, error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ImageScreenSource, PointerStartsAtCentreAndMovesWhenSet) {
    ImageScreenSource source(testPicture(9, 5));
    // Starting at -1 shows that pointer() really writes both coordinates.
    int x = -1;
    int y = -1;
    ASSERT_TRUE(source.pointer(x, y));
    // The centre comes from whole-number division: 9 / 2 is 4 and 5 / 2 is 2.
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 2);

    // Off-picture positions are passed on as they are: the pass decides what is outside.
    for (const auto& [px, py] : {std::pair{0, 0}, std::pair{8, 4}, std::pair{-100, 30}}) {
        // The pairs are the first pixel, the last pixel of the 9 by 5 picture, and a point outside
        // it on both axes, which must come back unclamped.
        source.setPointer(px, py);
        ASSERT_TRUE(source.pointer(x, y));
        EXPECT_EQ(x, px);
        EXPECT_EQ(y, py);
    }
}

TEST(ImageScreenSource, KeysStayUpUntilSetAndAreIndependent) {
    ImageScreenSource source(testPicture(2, 2));
    EXPECT_EQ(source.keyState(PolledKey::Q), KeyState::Up);
    EXPECT_EQ(source.keyState(PolledKey::W), KeyState::Up);

    source.setKeyState(PolledKey::Q, KeyState::Down);
    EXPECT_EQ(source.keyState(PolledKey::Q), KeyState::Down);
    EXPECT_EQ(source.keyState(PolledKey::W), KeyState::Up);

    // Both keys change in opposite directions before either is read, so state shared between them
    // would show.
    source.setKeyState(PolledKey::W, KeyState::Down);
    source.setKeyState(PolledKey::Q, KeyState::Up);
    EXPECT_EQ(source.keyState(PolledKey::Q), KeyState::Up);
    EXPECT_EQ(source.keyState(PolledKey::W), KeyState::Down);
}

TEST(ImageScreenSource, RawPixelsAreUsedAsGivenOrRejectedWhenSizeMismatches) {
    ImageScreenSource good({0x00112233u, 0x00445566u, 0x00778899u, 0x00AABBCCu}, 2, 2);
    ASSERT_TRUE(good.capture());
    // The words are given row by row as 0x00RRGGBB. Pixel (1, 0) is the second, 0x00445566, and
    // colorAt() returns it with red and blue exchanged.
    EXPECT_EQ(good.image().colorAt(1, 0), 0x00665544u);
    EXPECT_EQ(good.image().colorAt(1, 1), 0x00CCBBAAu);

    // Three words cannot fill 2 by 2 pixels. The source then has no picture at all: capture()
    // fails and the width is 0.
    ImageScreenSource wrong({1u, 2u, 3u}, 2, 2);
    EXPECT_FALSE(wrong.capture());
    EXPECT_FALSE(wrong.image().valid());
    EXPECT_EQ(wrong.screenWidth(), 0);
}

}  // namespace
}  // namespace hueloupe
