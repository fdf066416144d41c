// A PNG or JPEG cut off before its end is told from a whole one by its structure: tables of
// cuts through real files made here (baseline and progressive JPEG, PNG), files that go on
// after their end, and a JPEG whose embedded segment holds an end marker of its own.
#include "platform/truncated_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hueloupe {
namespace {

// A picture with detail in every row, so its compressed data is long and a cut in it is a cut
// through the picture, not through padding.
QImage detailedPicture() {
    QImage picture(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(68 + (x * 7 + y * 3) % 120, 7 + (x * y) % 90, 12 + y * 2));
        }
    }
    return picture;
}

QByteArray encoded(const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(detailedPicture())) << writer.errorString().toStdString();
    return bytes;
}

bool truncated(const QByteArray& bytes) {
    return isTruncatedImage(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Where the n-th marker with this code starts (its 0xFF), -1 when there is none.
qsizetype nthMarker(const QByteArray& bytes, unsigned char code, int n) {
    const QByteArray marker = QByteArray("\xFF") + static_cast<char>(code);
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = bytes.indexOf(marker, at + 1);
        if (at < 0) {
            return -1;
        }
    }
    return at;
}

struct Cut {
    const char* where;
    qsizetype keep;  // bytes kept; negative counts back from the end
};

void expectEveryCutTruncated(const QByteArray& whole, const std::vector<Cut>& cuts) {
    ASSERT_FALSE(truncated(whole));
    for (const Cut& c : cuts) {
        const qsizetype keep = c.keep < 0 ? whole.size() + c.keep : c.keep;
        SCOPED_TRACE(testing::Message()
                     << c.where << " (" << keep << " of " << whole.size() << " bytes)");
        ASSERT_GT(keep, 0);
        ASSERT_LT(keep, whole.size());
        EXPECT_TRUE(truncated(whole.left(keep)));
    }
}

TEST(TruncatedImage, BaselineJpegCutAnywhereIsTruncated) {
    const QByteArray jpeg = encoded("JPEG");
    const qsizetype scan = nthMarker(jpeg, 0xDA, 1);
    ASSERT_GT(scan, 0);
    expectEveryCutTruncated(jpeg, {{"inside the first segment", 8},
                                   {"before the scan", scan},
                                   {"inside the scan's header", scan + 5},
                                   {"early in the picture data", scan + 40},
                                   {"half way", jpeg.size() / 2},
                                   {"without the end marker", -2},
                                   {"half the end marker", -1}});
}

TEST(TruncatedImage, ProgressiveJpegCutBetweenScansIsTruncated) {
    const QByteArray jpeg = encoded("JPEG", true);
    // A decoder shows a coarse picture from the first scans alone; only the end marker says
    // the later ones are all there.
    const qsizetype secondScan = nthMarker(jpeg, 0xDA, 2);
    const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA"));
    ASSERT_GT(secondScan, 0) << "not written progressively";
    ASSERT_GT(lastScan, secondScan);
    expectEveryCutTruncated(jpeg, {{"right before the second scan", secondScan},
                                   {"inside the second scan", secondScan + 30},
                                   {"right before the last scan", lastScan},
                                   {"without the end marker", -2}});
}

TEST(TruncatedImage, PngCutAnywhereIsTruncated) {
    const QByteArray png = encoded("PNG");
    const qsizetype end = png.indexOf("IEND");
    ASSERT_GT(end, 0);
    expectEveryCutTruncated(png, {{"right after the signature", 8},
                                  {"inside the header chunk", 20},
                                  {"half way", png.size() / 2},
                                  {"before the end chunk", end - 4},
                                  {"without the end chunk's check sum", -4},
                                  {"its last byte missing", -1}});
}

// Data after the picture's end (appended by some tools) does not make it truncated, nor does
// an end marker that belongs to an embedded segment (a thumbnail) make a cut file whole.
TEST(TruncatedImage, WhatFollowsTheEndOrHidesInASegmentDoesNotMislead) {
    static const char kAppended[] = "\x00\x01 appended data \xFF\xD9 and more";
    const QByteArray trailing(kAppended, sizeof kAppended - 1);
    EXPECT_FALSE(truncated(encoded("JPEG") + trailing));
    EXPECT_FALSE(truncated(encoded("PNG") + trailing));

    // An application segment (APP15) holding a whole small JPEG, ends and all, after SOI.
    const QByteArray inner = QByteArray("\xFF\xD8\xFF\xD9", 4);
    QByteArray segment("\xFF\xEF", 2);
    const int length = 2 + static_cast<int>(inner.size());
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    segment += inner;
    QByteArray jpeg = encoded("JPEG");
    jpeg.insert(2, segment);
    EXPECT_FALSE(truncated(jpeg));
    EXPECT_TRUE(truncated(jpeg.left(jpeg.size() / 2)));
    EXPECT_TRUE(truncated(jpeg.left(2 + segment.size())));
}

TEST(TruncatedImage, OtherDataIsLeftToTheDecoder) {
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("not a picture\n"), QByteArray("\xFF", 1),
          QByteArray("GIF89a\x01\x00", 8), QByteArray("\x89PNX\r\n\x1a\n", 8)}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_FALSE(truncated(bytes));
    }
}

}  // namespace
}  // namespace hueloupe
