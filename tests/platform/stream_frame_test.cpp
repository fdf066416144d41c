// Screen-cast frames: the six 32-bit layouts converted to the capture buffer, monitors composed
// at their positions, and the pointer reported with a stream mapped into the picture.
#include "platform/stream_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace hueloupe {
namespace {

struct LayoutCase {
    StreamPixelFormat format;
    std::array<std::uint8_t, 4> bytes;  // one pixel of red 0x11, green 0x22, blue 0x33
    const char* name;
};

TEST(StreamPixelConversion, EveryLayoutGivesTheSameColour) {
    const LayoutCase cases[] = {
        {StreamPixelFormat::BGRx, {0x33, 0x22, 0x11, 0x00}, "BGRx"},
        {StreamPixelFormat::BGRA, {0x33, 0x22, 0x11, 0xFF}, "BGRA"},
        {StreamPixelFormat::RGBx, {0x11, 0x22, 0x33, 0x00}, "RGBx"},
        {StreamPixelFormat::RGBA, {0x11, 0x22, 0x33, 0x80}, "RGBA"},
        {StreamPixelFormat::xRGB, {0x00, 0x11, 0x22, 0x33}, "xRGB"},
        {StreamPixelFormat::xBGR, {0x00, 0x33, 0x22, 0x11}, "xBGR"},
        {StreamPixelFormat::ARGB, {0xFF, 0x11, 0x22, 0x33}, "ARGB"},
        {StreamPixelFormat::ABGR, {0xFF, 0x33, 0x22, 0x11}, "ABGR"},
    };
    for (const LayoutCase& c : cases) {
        // Two rows of two pixels with padding at the end of each source row; the second pixel
        // of each row is white, so a stride or offset mistake shows.
        std::vector<std::uint8_t> source(2 * 12, 0xEE);
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 4; ++i) {
                source[row * 12 + i] = c.bytes[i];
                source[row * 12 + 4 + i] = 0xFF;
            }
        }
        std::vector<std::uint32_t> out(2 * 3, 0xDEADBEEFu);
        convertStreamPixels(c.format, source.data(), 12, 2, 2, out.data(), 3);
        ScreenImage image{out.data(), 2, 2, 3};
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(image.colorAt(0, row), 0x332211u) << c.name << " row " << row;
            EXPECT_EQ(image.colorAt(1, row), 0xFFFFFFu) << c.name << " row " << row;
        }
        EXPECT_EQ(out[2], 0xDEADBEEFu) << c.name << ": wrote past the row";
    }
}

// Fills a width x height frame with one word.
std::vector<std::uint32_t> frame(int width, int height, std::uint32_t word) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, word);
}

TEST(ComposedPicture, MonitorsSitAtTheirPositionsFromTheBoundingBoxCorner) {
    ComposedPicture picture;
    // A 4x2 monitor right of a 3x3 one, 1 row lower; the desktop starts at (-3, 0).
    EXPECT_TRUE(picture.setLayout({{-3, 0, 3, 3}, {0, 1, 4, 2}}));
    ASSERT_EQ(picture.width(), 7);
    ASSERT_EQ(picture.height(), 3);
    const auto left = frame(3, 3, 0x00AA0000u);
    const auto right = frame(4, 2, 0x000000BBu);
    picture.place(0, left.data(), 3, 3, 3);
    picture.place(1, right.data(), 4, 4, 2);
    const ScreenImage image = picture.image();
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image.colorAt(0, 0), 0x0000AAu);
    EXPECT_EQ(image.colorAt(2, 2), 0x0000AAu);
    EXPECT_EQ(image.colorAt(3, 0), 0u) << "no monitor covers it: black";
    EXPECT_EQ(image.colorAt(3, 1), 0xBB0000u);
    EXPECT_EQ(image.colorAt(6, 2), 0xBB0000u);
}

TEST(ComposedPicture, LargerFrameIsClippedAndSameLayoutKeepsPixels) {
    ComposedPicture picture;
    picture.setLayout({{0, 0, 2, 2}, {2, 0, 2, 2}});
    const auto big = frame(5, 5, 0x00123456u);
    picture.place(0, big.data(), 5, 5, 5);
    const ScreenImage image = picture.image();
    EXPECT_EQ(image.colorAt(1, 1), 0x563412u);
    EXPECT_EQ(image.colorAt(2, 0), 0u) << "the first monitor's frame spilled into the second";
    EXPECT_FALSE(picture.setLayout({{0, 0, 2, 2}, {2, 0, 2, 2}}));
    EXPECT_EQ(picture.image().colorAt(1, 1), 0x563412u);
    EXPECT_TRUE(picture.setLayout({{0, 0, 3, 2}, {3, 0, 2, 2}}));
    EXPECT_EQ(picture.image().colorAt(1, 1), 0u);
    picture.clear();
    EXPECT_EQ(picture.image().colorAt(0, 0), 0u);
}

TEST(ComposedPicture, EmptyLayoutGivesNoPicture) {
    ComposedPicture picture;
    picture.setLayout({});
    EXPECT_FALSE(picture.image().valid());
    picture.setLayout({{5, 5, 0, 0}});
    EXPECT_FALSE(picture.image().valid());
}

TEST(CursorMapping, StreamPositionsMapIntoThePicture) {
    ComposedPicture picture;
    picture.setLayout({{-1920, 0, 1920, 1080}, {0, 0, 2560, 1440}});
    struct Case {
        std::size_t stream;
        int x;
        int y;
        bool inside;
        int mappedX;
        int mappedY;
    };
    const Case cases[] = {
        {0, 0, 0, true, 0, 0},      {0, 1919, 1079, true, 1919, 1079},
        {1, 0, 0, true, 1920, 0},   {1, 2559, 1439, true, 4479, 1439},
        {0, 1920, 10, false, 0, 0}, {1, -1, 5, false, 0, 0},
        {1, 10, 1440, false, 0, 0}, {2, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto mapped = picture.mapFromStream(c.stream, c.x, c.y);
        ASSERT_EQ(mapped.has_value(), c.inside) << c.stream << ": " << c.x << "," << c.y;
        if (mapped) {
            EXPECT_EQ(mapped->first, c.mappedX);
            EXPECT_EQ(mapped->second, c.mappedY);
        }
    }
}

TEST(CursorMapping, IdZeroKeepsTheLastPositionAndTheNewestStreamWins) {
    ComposedPicture picture;
    picture.setLayout({{0, 0, 100, 100}, {100, 0, 100, 100}});
    std::vector<CursorTrack> cursors(2);
    EXPECT_FALSE(picture.pointer(cursors).has_value()) << "no report yet";

    cursors[0].update(true, 7, 10, 20, 1);
    ASSERT_TRUE(picture.pointer(cursors).has_value());
    EXPECT_EQ(*picture.pointer(cursors), (std::pair{10, 20}));

    // Buffers without new cursor data: no metadata at all, or id 0.
    cursors[0].update(false, 7, 50, 50, 2);
    cursors[0].update(true, 0, 60, 60, 3);
    EXPECT_EQ(*picture.pointer(cursors), (std::pair{10, 20}));

    // The pointer moves onto the second monitor: its stream reports later.
    cursors[1].update(true, 7, 5, 6, 4);
    EXPECT_EQ(*picture.pointer(cursors), (std::pair{105, 6}));

    // A newer report outside its own frame does not count; the last one inside stays.
    cursors[0].update(true, 7, 150, 10, 5);
    EXPECT_EQ(*picture.pointer(cursors), (std::pair{105, 6}));
}

}  // namespace
}  // namespace hueloupe
