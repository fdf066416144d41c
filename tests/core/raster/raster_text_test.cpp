// Text: font lookup through Fontconfig, the full-height line box, antialiased ink blended in the
// text colour, clipping, the glyph cache and UTF-8 decoding.
//
// Liberation Sans (what "Arial" resolves to) has 2048 units per em, ascender 1854 and
// descender -434, so its baseline lies Round(1854 * h / 2288) below the top of the line box:
// 10 at full height 12, 12 at full height 15.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/raster/bgra_bitmap.h"
#include "core/raster/font_renderer.h"
#include "raster_pixels.h"

namespace hueloupe {
namespace {

using rastertest::changed;
using rastertest::kBlack;
using rastertest::kWhite;
using rastertest::PixelSet;

// Inclusive limits that start inverted, so the first pixel sets all four and a box of no pixels
// keeps minX above maxX.
struct Box {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
};

// Both corners belong to the box, so its height is maxY - minY + 1. An empty set gives the
// inverted start values; callers that rely on the numbers need ink first.
Box bounds(const PixelSet& set) {
    Box b;
    for (const auto& [x, y] : set) {
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
    }
    return b;
}

// Each call draws on a fresh black bitmap, so only changes made by TextOut show up in changed().
// Font and height are set first because TextOut takes neither as an argument.
BgraBitmap textBitmap(int w, int h, int fullHeight, int x, int y, const std::string& text,
                      BgraPixel c = kWhite, const std::string& font = "Arial") {
    BgraBitmap bmp(w, h, kBlack);
    bmp.setFontName(font);
    bmp.SetFontFullHeight(fullHeight);
    bmp.TextOut(x, y, text, c);
    return bmp;
}

// A family that resolves to nothing gives an empty name rather than a crash.
std::string fileName(const std::string& family) {
    const auto file = FontRenderer::shared().resolve(family);
    return file ? std::filesystem::path(file->path).filename().string() : std::string();
}

// Depends on the fonts installed on the machine, since Fontconfig picks the files. Courier is
// checked for a non-empty name first, because an empty one would also differ from Arial's.
TEST(FontLookup, FamiliesResolveToMetricCompatibleFiles) {
    EXPECT_EQ(fileName("Arial"), "LiberationSans-Regular.ttf");
    EXPECT_NE(fileName("Arial Narrow").find("Narrow"), std::string::npos);
    EXPECT_FALSE(fileName("Courier").empty());
    EXPECT_NE(fileName("Courier"), fileName("Arial"));
}

TEST(FontLookup, CourierIsMonospaced) {
    // The bar after two narrow letters starts where the bar after two wide letters starts.
    const auto barColumn = [](const std::string& text) {
        const BgraBitmap narrow = textBitmap(80, 20, 15, 0, 0, text, kWhite, "Courier");
        const BgraBitmap alone = textBitmap(80, 20, 15, 0, 0, text.substr(0, 2), kWhite, "Courier");
        PixelSet bar = changed(narrow);
        // Removing the pixels of the two letters drawn alone leaves those of the bar, whose left
        // edge shows how far the letters advanced.
        for (const auto& p : changed(alone)) {
            bar.erase(p);
        }
        return bounds(bar).minX;
    };
    EXPECT_EQ(barColumn("ii|"), barColumn("MM|"));
    // The counterpart in a proportional font: here the bar must end further left after "ii" than
    // after "MM".
    const BgraBitmap arialNarrow = textBitmap(80, 20, 15, 0, 0, "ii|");
    const BgraBitmap arialWide = textBitmap(80, 20, 15, 0, 0, "MM|");
    EXPECT_LT(bounds(changed(arialNarrow)).maxX, bounds(changed(arialWide)).maxX);
}

TEST(TextOut, InkStaysInsideTheFullHeightLineBox) {
    // Accents above the caps and descenders below the baseline use most of the line box.
    const std::string text = "\xC3\x85\xC3\x89Hgjpqy|_";  // "ÅÉHgjpqy|_"
    for (const int h : {12, 15}) {
        const int x = 3;
        const int y = 4;
        const BgraBitmap bmp = textBitmap(120, 30, h, x, y, text);
        const PixelSet ink = changed(bmp);
        // Stops here without ink, as the inverted box would make the limits below meaningless.
        ASSERT_FALSE(ink.empty()) << h;
        const Box b = bounds(ink);
        EXPECT_GE(b.minY, y) << h;
        EXPECT_LT(b.maxY, y + h) << h;
        EXPECT_GE(b.minX, x) << h;
        // The ink must also reach near both edges of the box: at height 12 and y = 4 it starts by
        // row 7 and reaches row 13 or lower.
        EXPECT_LE(b.minY, y + h / 4) << h;
        EXPECT_GE(b.maxY, y + 3 * h / 4) << h;
    }
}

TEST(TextOut, CapitalsSitOnTheBaseline) {
    struct Case {
        int fullHeight, baseline;
    };
    for (const Case& k : std::vector<Case>{{12, 10}, {15, 12}}) {
        EXPECT_EQ(FontRenderer::shared().baseline("Arial", k.fullHeight), k.baseline);
        const BgraBitmap bmp = textBitmap(60, 30, k.fullHeight, 5, 7, "HE");
        const Box b = bounds(changed(bmp));
        // The baseline is counted from the top of the line box to the row just below the capitals,
        // hence the -1: at height 12 the last ink row is 7 + 10 - 1 = 16.
        EXPECT_EQ(b.maxY, 7 + k.baseline - 1) << k.fullHeight;
        // Capital height of Liberation Sans is 1409 / 2288 of the line box.
        EXPECT_NEAR(b.maxY - b.minY + 1, 1409.0 * k.fullHeight / 2288, 1.0) << k.fullHeight;
    }
}

TEST(TextOut, InkIsTheTextColourBlendedByCoverage) {
    const BgraBitmap bmp = textBitmap(60, 20, 15, 2, 2, "Hello");
    int full = 0;
    int partial = 0;
    for (const auto& [x, y] : changed(bmp)) {
        const BgraPixel p = bmp.getPixel(x, y);
        EXPECT_TRUE(p.red == p.green && p.green == p.blue);
        EXPECT_EQ(p.alpha, 255);
        // White over black leaves the coverage itself in each channel, so 255 is a fully covered
        // pixel and anything lower an antialiased edge.
        full += p.red == 255 ? 1 : 0;
        partial += p.red < 255 ? 1 : 0;
    }
    EXPECT_GT(full, 5);
    EXPECT_GT(partial, 5);

    // A translucent colour scales each pixel's alpha: ink never exceeds the colour's alpha.
    const BgraBitmap faint = textBitmap(60, 20, 15, 2, 2, "Hello", BGRA(255, 0, 0, 100));
    // Equal sets mean that even the faintest edge pixel must still change the bitmap at alpha 100.
    EXPECT_EQ(changed(faint), changed(bmp));
    for (const auto& [x, y] : changed(faint)) {
        // The white rendering serves as the coverage map: a level of 128 is about 0.502, so the
        // faint red must be within 1 of 50.2.
        const double coverage = bmp.getPixel(x, y).red / 255.0;
        EXPECT_NEAR(faint.getPixel(x, y).red, 100 * coverage, 1.0) << x << "," << y;
        EXPECT_EQ(faint.getPixel(x, y).green, 0);
    }
    EXPECT_TRUE(changed(textBitmap(60, 20, 15, 2, 2, "Hello", BGRA(255, 0, 0, 0))).empty());
}

TEST(TextOut, ClipsLikeTheWholeText) {
    const int pad = 50;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-7, 2}, {20, -5}, {25, 8}}) {
        // The reference has a margin of 50 on every side, so text starting at -7 or -5 lies wholly
        // inside it. Comparing full pixels rather than sets also catches wrong coverage at a cut
        // edge.
        const BgraBitmap reference =
            textBitmap(30 + 2 * pad, 12 + 2 * pad, 12, x + pad, y + pad, "Wag 42");
        const BgraBitmap bmp = textBitmap(30, 12, 12, x, y, "Wag 42");
        for (int py = 0; py < 12; ++py) {
            for (int px = 0; px < 30; ++px) {
                ASSERT_EQ(bmp.getPixel(px, py), reference.getPixel(px + pad, py + pad))
                    << "text at " << x << "," << y << " pixel " << px << "," << py;
            }
        }
    }
    // With an origin of INT_MAX, adding even a small glyph offset in int would overflow, so these
    // positions test the clipping arithmetic as well as the empty result.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {INT_MAX, 0}, {INT_MIN, 0}, {0, INT_MAX}, {0, INT_MIN}, {-1000000, -1000000}}) {
        EXPECT_TRUE(changed(textBitmap(30, 12, 12, x, y, "Wag 42")).empty()) << x << "," << y;
    }
}

TEST(TextOut, UnusableHeightsDrawNothing) {
    // A negative height is not taken as its magnitude: -12 draws nothing although 12 is usable.
    // kMaxFullHeight + 1 is the first height past the upper limit.
    for (const int h : {0, -12, FontRenderer::kMaxFullHeight + 1, INT_MAX, INT_MIN}) {
        EXPECT_TRUE(changed(textBitmap(30, 12, h, 0, 0, "Hi")).empty()) << h;
    }
}

TEST(TextOut, CachedGlyphsRenderLikeFreshOnes) {
    // Sizes share one cache; switching sizes must not hand out glyphs of the other size.
    const BgraBitmap first = textBitmap(80, 20, 12, 1, 1, "Scope 12");
    const BgraBitmap other = textBitmap(80, 20, 15, 1, 1, "Scope 12");
    const BgraBitmap again = textBitmap(80, 20, 12, 1, 1, "Scope 12");
    // Makes sure the two sizes really look different; otherwise the comparison below could not
    // tell a mixed-up glyph from a right one.
    EXPECT_NE(changed(first), changed(other));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 80; ++x) {
            ASSERT_EQ(first.getPixel(x, y), again.getPixel(x, y)) << x << "," << y;
        }
    }
}

TEST(TextOut, ControlCharactersAreSkippedAndNonAsciiHasInk) {
    // The tab must add neither ink nor advance: any advance would shift the B and change the set.
    EXPECT_EQ(changed(textBitmap(60, 20, 15, 1, 1, "A\tB\n")),
              changed(textBitmap(60, 20, 15, 1, 1, "AB")));
    EXPECT_FALSE(changed(textBitmap(60, 20, 15, 1, 1, "\xC3\xA9\xE2\x82\xAC")).empty());  // "é€"
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::vector<std::uint32_t> codePoints;
    };
    // Some literals are split before "A" because a hex escape takes every hex digit that follows,
    // and A is one.
    const std::vector<Case> cases = {
        {"Az", {0x41, 0x7A}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF"
         "A",
         {0xFFFD, 0x41}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},              // truncated
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xC3"
         "A",
         {0xFFFD, 0x41}},  // continuation missing
    };
    for (const Case& k : cases) {
        std::vector<std::uint32_t> decoded;
        std::size_t pos = 0;
        while (pos < k.bytes.size()) {
            // decodeUtf8 moves pos itself, and the loop ends only because each call consumes at
            // least one byte. A malformed sequence gives up one byte at a time: E2 82 yields two
            // replacements, while C3 followed by "A" yields one and keeps the "A".
            decoded.push_back(decodeUtf8(k.bytes, pos));
        }
        EXPECT_EQ(decoded, k.codePoints) << k.bytes;
    }
}

}  // namespace
}  // namespace hueloupe
