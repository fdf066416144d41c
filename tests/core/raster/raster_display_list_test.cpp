// The clip rectangle and the display list: a clipped operation changes inside the clip exactly
// the pixels it changes without one and nothing outside; a retained picture shows after every
// frame what drawing that frame whole shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/raster/bgra_bitmap.h"
#include "core/raster/display_list.h"

namespace hueloupe {
namespace {

// The clip rectangles and the coordinates in frame() are written for a 150 x 90 picture: {149, 89,
// 150, 90}, for example, is its last pixel alone. Changing the size means going through those
// numbers too.
constexpr int kW = 150;
constexpr int kH = 90;
// Alpha below 255 makes the result depend on what lies beneath, so a pixel blended twice, or
// blended over the wrong ground, differs from one blended once.
constexpr BgraPixel kTranslucent = BGRA(250, 40, 20, 200);

// A background with something on it, so that blends show.
BgraBitmap background() {
    BgraBitmap b(kW, kH, BGRA(0, 0, 0, 255));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The channels step by 7, 5 and 3 and wrap at 256, so neighbouring pixels differ and a
            // shifted or missed pixel shows. At (40, 60) the arguments are 24, 44 and 44.
            b.setPixel(x, y, BGRA((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256, 255));
        }
    }
    return b;
}

struct Drawing {
    const char* name;
    // Taking the canvas as an argument lets one drawing run on any number of fresh bitmaps; name
    // only labels a failure.
    std::function<void(Canvas&)> draw;
};

const std::vector<Drawing>& drawings() {
    // Several of these start or end outside the bitmap, so the clip has to combine with the
    // bitmap's own edges. A clipped line must still pick the same pixels as the whole line, not
    // those of a shorter line with new end points.
    static const std::vector<Drawing> all = {
        {"shallow line", [](Canvas& c) { c.DrawLine(-20, 10, 170, 60, kTranslucent); }},
        {"steep line", [](Canvas& c) { c.DrawLine(30, -40, 61, 130, kTranslucent); }},
        {"line without its last pixel",
         [](Canvas& c) { c.DrawLine(140, 80, 3, 7, kTranslucent, false); }},
        {"line from far outside",
         [](Canvas& c) { c.DrawLine(-1000000, 5, 1000000, 85, kTranslucent); }},
        {"rectangle", [](Canvas& c) { c.FillRect(20, 15, 130, 70, kTranslucent); }},
        {"opaque rectangle", [](Canvas& c) { c.FillRect(50, 5, 52, 88, BGRA(1, 2, 3, 255)); }},
        {"gamma-correct rectangle",
         [](Canvas& c) { c.FillRect(0, 0, 150, 90, kTranslucent, dmDrawWithTransparency); }},
        {"horizontal line", [](Canvas& c) { c.DrawHorizLine(-5, 44, 200, kTranslucent); }},
        {"vertical line", [](Canvas& c) { c.DrawVertLine(77, 100, -3, kTranslucent); }},
        {"text",
         [](Canvas& c) {
             // The font is set within the drawing because each run gets a new bitmap and must not
             // depend on an earlier run.
             c.setFontName("Arial");
             c.SetFontFullHeight(15);
             c.TextOut(30, 30, "Lum 12.5 / none", kTranslucent);
         }},
    };
    return all;
}

TEST(RasterClip, AClippedOperationChangesInsideTheClipWhatItChangesWithoutOne) {
    // The first two clips meet at column 64, the fourth is one pixel, and the last has left equal
    // to right: it holds no pixel, so the bitmap must stay as it was.
    const std::vector<PixelRect> clips = {
        {0, 0, 64, 90}, {64, 0, 128, 90}, {40, 20, 90, 33}, {149, 89, 150, 90}, {10, 10, 10, 50}};
    for (const Drawing& d : drawings()) {
        BgraBitmap whole = background();
        d.draw(whole);
        for (const PixelRect& clip : clips) {
            BgraBitmap clipped = background();
            clipped.setClip(clip);
            d.draw(clipped);
            const BgraBitmap before = background();
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    // Right and bottom are exclusive: the clip {40, 20, 90, 33} holds columns 40
                    // to 89 and rows 20 to 32.
                    const bool inside =
                        x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    ASSERT_EQ(clipped.getPixel(x, y),
                              inside ? whole.getPixel(x, y) : before.getPixel(x, y))
                        << d.name << " at " << x << "," << y << " clip " << clip.left << ","
                        << clip.top << "-" << clip.right << "," << clip.bottom;
                }
            }
        }
    }
}

TEST(RasterClip, TheEllipseHonoursTheClipToo) {
    BgraBitmap whole = background();
    whole.EllipseAntialias(70.5, 40, 50, 30, kTranslucent, 3);
    BgraBitmap clipped = background();
    // With a pen of 3 the outline spans roughly 19 to 122 across and 8.5 to 71.5 down, so it
    // extends beyond this clip on every side.
    clipped.setClip({30, 10, 100, 50});
    clipped.EllipseAntialias(70.5, 40, 50, 30, kTranslucent, 3);
    const BgraBitmap before = background();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 30 && x < 100 && y >= 10 && y < 50;
            ASSERT_EQ(clipped.getPixel(x, y), inside ? whole.getPixel(x, y) : before.getPixel(x, y))
                << x << "," << y;
        }
    }
}

// Frame f of a sequence: every drawing in a part of its own, some of them moved or left out
// in some frames, on a 150 x 90 or (frame 5) a 140 x 90 picture.
void frame(Canvas& c, int f) {
    // Each frame sets size and ground first, so the result does not depend on what the canvas
    // held; the test relies on this when it draws into an empty bitmap.
    c.recreate(f == 5 ? 140 : kW, kH, BGRA(0, 0, 0, 255));
    c.DrawHorizLine(0, 20, kW, BGRA(64, 64, 64, 255));  // the same in every frame
    for (int part = 1; part <= 40; ++part) {
        c.beginPart(part);
        const int x = part * 3;
        // Part 7 moves every frame, part 20 is missing from odd frames, part 30 changes colour.
        const int dy = part == 7 ? f * 5 : 0;
        // beginPart has already run, so on odd frames part 20 is begun but holds no operation.
        if (part == 20 && f % 2 == 1) {
            continue;
        }
        const BgraPixel colour = part == 30 && f >= 3 ? BGRA(0, 255, 0, 200) : kTranslucent;
        // Part 7 in frame 1, for example, runs from (21, 26) to (24, 41): 10 + 5 + 91 % 40 down to
        // 60 - 49 % 30.
        c.DrawLine(x, 10 + dy + (part * 13) % 40, x + 3, 60 - (part * 7) % 30, colour);
        c.FillRect(x, 80, x + 3, 90, BGRA(part * 6, 100, 50, 255));
    }
    c.beginPart(100);
    c.setFontName("Arial");
    c.SetFontFullHeight(12);
    c.TextOut(5, 2, f == 4 ? "changed" : "same", BGRA(255, 255, 255, 200));
    // Drawn last and translucent across the parts' lines, so redrawing in another order would give
    // other colours.
    c.DrawHorizLine(0, 30 + f, kW, BGRA(255, 255, 0, 200));  // a level line that moves
}

bool inside(const PixelRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(RetainedPicture, EveryFrameShowsWhatDrawingItWholeShows) {
    // Both the retained state and the picture live across the loop: each frame builds on the
    // result of the one before. The order per frame is startFrame, draw, present, and only then
    // changedArea.
    RetainedPicture retained;
    BgraBitmap picture;
    std::vector<bool> redrew;
    for (int f = 0; f < 9; ++f) {
        // Frames 6 and 7 are the same: nothing to redraw.
        const int drawn = f == 7 ? 6 : f;
        const BgraBitmap before = picture;
        DisplayList& list = retained.startFrame(picture);
        frame(list, drawn);
        redrew.push_back(retained.present(picture));
        // The changed area: rectangles that do not overlap, none when nothing was redrawn, and
        // every pixel that changed inside one of them.
        const std::span<const PixelRect> area = retained.changedArea();
        EXPECT_EQ(area.empty(), !redrew.back()) << "frame " << f;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const auto holding = std::count_if(
                    area.begin(), area.end(), [&](const PixelRect& r) { return inside(r, x, y); });
                ASSERT_LE(holding, 1)
                    << "frame " << f << ": overlapping rectangles at " << x << "," << y;
                // The sizes are compared first, so getPixel is not asked for a pixel the earlier
                // picture lacks. When the size differs, as in frames 0, 5 and 6, every pixel
                // counts as changed and the area must cover the whole picture.
                const bool same = before.width() == picture.width() &&
                                  before.height() == picture.height() &&
                                  before.getPixel(x, y) == picture.getPixel(x, y);
                ASSERT_TRUE(same || holding == 1)
                    << "frame " << f << ": changed outside the area at " << x << "," << y;
            }
        }
        // The reference is the same frame drawn straight into a new bitmap, with no display list
        // and no earlier frame involved.
        BgraBitmap whole;
        frame(whole, drawn);
        ASSERT_EQ(picture.width(), whole.width()) << "frame " << f;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                ASSERT_EQ(picture.getPixel(x, y), whole.getPixel(x, y))
                    << "frame " << f << " at " << x << "," << y;
            }
        }
    }
    EXPECT_FALSE(redrew[7]) << "an unchanged frame redraws nothing";
    // Drawing resumes after the repeat: from 6 to 8 the level line moves from row 36 to row 38,
    // and part 7 moves as well.
    EXPECT_TRUE(redrew[8]);
}

TEST(RetainedPicture, APictureChangedByOtherMeansIsDrawnWholeOnceForgotten) {
    RetainedPicture retained;
    BgraBitmap picture;
    frame(retained.startFrame(picture), 0);
    retained.present(picture);
    picture.FillRect(0, 0, kW, kH, BGRA(9, 9, 9, 255));
    // This has to come after the outside change and before the next startFrame. The same frame is
    // drawn again, and a repeated frame normally redraws nothing, which would leave the grey fill
    // standing.
    retained.forget();
    frame(retained.startFrame(picture), 0);
    EXPECT_TRUE(retained.present(picture));
    BgraBitmap whole;
    frame(whole, 0);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(picture.getPixel(x, y), whole.getPixel(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace hueloupe
