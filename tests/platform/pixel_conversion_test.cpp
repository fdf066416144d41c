// Server pixel layouts converted into the capture buffer's 0xXXRRGGBB words.
#include "platform/pixel_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace hueloupe {
namespace {

// Writes a pixel value of bytesPerPixel bytes in the given byte order.
void putPixel(std::vector<unsigned char>& row, int x, int bytesPerPixel, bool msbFirst,
              std::uint32_t value) {
    for (int i = 0; i < bytesPerPixel; ++i) {
        // The shift picks which byte of the value goes to position i. For 0x123456 in three bytes,
        // MSB first shifts by 16, 8, 0 and stores 12 34 56; LSB first shifts by 0, 8, 16 and
        // stores 56 34 12.
        const int shift = msbFirst ? 8 * (bytesPerPixel - 1 - i) : 8 * i;
        row[static_cast<std::size_t>(x * bytesPerPixel + i)] =
            static_cast<unsigned char>(value >> shift);
    }
}

// One server layout with sample pixels. `pixels` and `expected` run in parallel: entry x of one
// converts to entry x of the other, so they need the same length.
struct FormatCase {
    std::string name;
    SourcePixelFormat format;
    std::vector<std::uint32_t> pixels;    // server pixel values
    std::vector<std::uint32_t> expected;  // 0x00RRGGBB
};

std::vector<FormatCase> formatCases() {
    // The pure colours show a misplaced channel, and 0x00123456 has a different value in each, so
    // any swap of two channels shows.
    const std::vector<std::uint32_t> rgb888 = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00123456u,
                                               0x00FFFFFFu};
    // There are four entries, so index 200 in the palette case lies past the end and is expected
    // to read as black.
    const std::vector<std::uint32_t> palette = {0x000000u, 0xFF0000u, 0x336699u, 0xFFFFFFu};
    // With BGR masks red sits in the lowest byte, so 0x00563412 has red 0x12, green 0x34, blue
    // 0x56 and becomes 0x00123456. In the 5-6-5 sample, blue 1 of 31 scales to 8.2 and is stored
    // as 8. The 555 case sets bit 15, which belongs to no mask and must not affect the colour.
    return {
        {"32-bit LSB-first TrueColor",
         SourcePixelFormat::decomposed(32, false, 0xFF0000u, 0xFF00u, 0xFFu), rgb888, rgb888},
        {"32-bit MSB-first TrueColor",
         SourcePixelFormat::decomposed(32, true, 0xFF0000u, 0xFF00u, 0xFFu), rgb888, rgb888},
        {"32-bit BGR masks",
         SourcePixelFormat::decomposed(32, false, 0xFFu, 0xFF00u, 0xFF0000u),
         {0x000000FFu, 0x00563412u},
         {0x00FF0000u, 0x00123456u}},
        {"24-bit packed LSB-first",
         SourcePixelFormat::decomposed(24, false, 0xFF0000u, 0xFF00u, 0xFFu), rgb888, rgb888},
        {"24-bit packed MSB-first",
         SourcePixelFormat::decomposed(24, true, 0xFF0000u, 0xFF00u, 0xFFu), rgb888, rgb888},
        // 5-6-5: full fields reach 255; red 16/31 -> 132, green 32/63 -> 130 (nearest).
        {"16-bit 565 LSB-first",
         SourcePixelFormat::decomposed(16, false, 0xF800u, 0x07E0u, 0x001Fu),
         {0xF800u, 0x07E0u, 0x001Fu, 0xFFFFu, (16u << 11) | (32u << 5) | 1u},
         {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu, 0x848208u}},
        {"16-bit 565 MSB-first",
         SourcePixelFormat::decomposed(16, true, 0xF800u, 0x07E0u, 0x001Fu),
         {0xF800u, (16u << 11) | (32u << 5) | 1u},
         {0xFF0000u, 0x848208u}},
        {"15-bit 555",
         SourcePixelFormat::decomposed(16, false, 0x7C00u, 0x03E0u, 0x001Fu),
         {0x7C00u, 0x03E0u, 0x001Fu, 0x8000u | 0x001Fu},
         {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x0000FFu}},
        {"8-bit palette",
         SourcePixelFormat::indexedColour(8, false, palette),
         {0u, 1u, 2u, 3u, 200u},
         {0x000000u, 0xFF0000u, 0x336699u, 0xFFFFFFu, 0x000000u}},
    };
}

TEST(PixelConversion, ServerLayoutsBecomeBufferWords) {
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.format.supported());
        // 24-bit pixels take three bytes here with no filler, so the row for five of them is 15
        // bytes long.
        const int bytesPerPixel = c.format.bitsPerPixel / 8;
        const int width = static_cast<int>(c.pixels.size());
        std::vector<unsigned char> row(static_cast<std::size_t>(width * bytesPerPixel));
        for (int x = 0; x < width; ++x) {
            putPixel(row, x, bytesPerPixel, c.format.msbFirst,
                     c.pixels[static_cast<std::size_t>(x)]);
        }
        // The fill is a value that no case expects, so a word the conversion leaves unwritten
        // fails the comparison.
        std::vector<std::uint32_t> out(static_cast<std::size_t>(width), 0xDEADBEEFu);
        // The source stride is in bytes and the destination stride in words; with a single row,
        // each is just the row's length.
        convertPixels(c.format, row.data(), static_cast<int>(row.size()), width, 1, out.data(),
                      width);
        for (int x = 0; x < width; ++x) {
            // Only the low 24 bits are compared, because the top byte of a buffer word is
            // unspecified.
            EXPECT_EQ(out[static_cast<std::size_t>(x)] & 0xFFFFFFu,
                      c.expected[static_cast<std::size_t>(x)])
                << "pixel " << x;
        }
    }
}

TEST(PixelConversion, OnlyNativeOrder32BitRgbIsReadInPlace) {
    // The second argument of decomposed() means MSB first, so `!littleEndian` is this machine's
    // own order and `littleEndian` the opposite one. The test therefore holds on either kind of
    // machine.
    const bool littleEndian = std::endian::native == std::endian::little;
    EXPECT_EQ(SourcePixelFormat::decomposed(32, !littleEndian, 0xFF0000u, 0xFF00u, 0xFFu)
                  .isBufferLayout(),
              true);
    // Each refusal below changes one property of the accepted layout: byte order here, then red
    // and blue masks exchanged, then three-byte pixels, then palette indices in place of colours.
    EXPECT_FALSE(SourcePixelFormat::decomposed(32, littleEndian, 0xFF0000u, 0xFF00u, 0xFFu)
                     .isBufferLayout());
    EXPECT_FALSE(SourcePixelFormat::decomposed(32, !littleEndian, 0xFFu, 0xFF00u, 0xFF0000u)
                     .isBufferLayout());
    EXPECT_FALSE(SourcePixelFormat::decomposed(24, !littleEndian, 0xFF0000u, 0xFF00u, 0xFFu)
                     .isBufferLayout());
    EXPECT_FALSE(SourcePixelFormat::indexedColour(32, !littleEndian, {0u}).isBufferLayout());
}

TEST(PixelConversion, RowPaddingIsSkippedAndDestinationStrideKept) {
    // Two rows of two 16-bit pixels, each source row padded to 8 bytes; destination rows 3 words.
    const SourcePixelFormat format =
        SourcePixelFormat::decomposed(16, false, 0xF800u, 0x07E0u, 0x001Fu);
    // The bytes that stay 0xAB are the padding. Read as a pixel they would give 0xABAB, which is
    // none of the four colours written below.
    std::vector<unsigned char> source(16, 0xAB);
    std::vector<unsigned char> row0(4);
    std::vector<unsigned char> row1(4);
    putPixel(row0, 0, 2, false, 0xF800u);
    putPixel(row0, 1, 2, false, 0x07E0u);
    putPixel(row1, 0, 2, false, 0x001Fu);
    putPixel(row1, 1, 2, false, 0x0000u);
    std::copy(row0.begin(), row0.end(), source.begin());
    // The second row begins at byte 8, the source stride, although the first row's pixels end
    // after byte 3.
    std::copy(row1.begin(), row1.end(), source.begin() + 8);
    // Two rows of three words, of which only the first two in each row are pixels; the known fill
    // makes a write to the third visible.
    std::vector<std::uint32_t> out(6, 0x77777777u);
    // In order: source stride 8 in bytes, width 2, height 2, and destination stride 3 in words.
    convertPixels(format, source.data(), 8, 2, 2, out.data(), 3);
    EXPECT_EQ(out[0] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(out[1] & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(out[2], 0x77777777u);  // past the row's width: untouched
    // The second destination row starts at word 3. A conversion that packed its rows would have
    // put this blue pixel into word 2.
    EXPECT_EQ(out[3] & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(out[4] & 0xFFFFFFu, 0x000000u);
    EXPECT_EQ(out[5], 0x77777777u);
}

TEST(PixelConversion, UnsupportedLayoutsAreRecognised) {
    struct Case {
        std::string name;
        SourcePixelFormat format;
    };
    // The split red mask, 0xF0F000, is two runs of four bits with a gap between them, so a single
    // shift and width cannot describe it.
    const Case cases[] = {
        {"4 bits per pixel", SourcePixelFormat::decomposed(4, false, 0x4u, 0x2u, 0x1u)},
        {"split red field", SourcePixelFormat::decomposed(32, false, 0xF0F000u, 0xFFu, 0x0Fu)},
        {"missing blue", SourcePixelFormat::decomposed(32, false, 0xFF0000u, 0xFF00u, 0u)},
        {"empty palette", SourcePixelFormat::indexedColour(8, false, {})},
    };
    // supported() has to answer from the description alone, as no pixel data is given.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.format.supported()) << c.name;
    }
}

}  // namespace
}  // namespace hueloupe
