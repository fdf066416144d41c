// Column cursors with their level readouts, the pointer swatch and readout, the cursor
// markers of the line map and the cursor and coordinate texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/plot/plot_cursors.h"
#include "core/plot/plot_frame.h"
#include "core/plot/waveform.h"
#include "plot_test_support.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::isBlack;
using plot_test::makePlotLoupe;
using plot_test::overBlack;
using plot_test::row;
using plot_test::setPointer;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

// The first cursor is drawn in orange and the second in yellow. All three colours are opaque, so a
// pixel read back must equal the constant exactly, without blending.
constexpr BgraPixel kOrange = BGRA(255, 128, 0, 255);
constexpr BgraPixel kYellow = BGRA(255, 255, 0, 255);
constexpr BgraPixel kWhite = BGRA(255, 255, 255, 255);

// Each distance is the line length times a cursor fraction. The difference is truncated from the
// exact distances, not taken between the two printed numbers: 10 * 0.25 - 10 * 0.5 = -2.5 gives
// -2, although the text shows 5 and 2.
TEST(PlotCursorTexts, CursorDistancesAreTruncatedTowardZero) {
    struct Case {
        double c, cursor1, cursor2;
        const char* text;
    };
    const Case cases[] = {
        {500, 0.25, 0.5, "za:125 zb:250 diff:125"},
        {480, 0.5, 0.375, "za:240 zb:180 diff:-60"},  // cursor 2 left of cursor 1
        {10, 0.5, 0.25, "za:5 zb:2 diff:-2"},         // -2.5 truncates to -2, not -3
        {333.3, 0.5, 0.5, "za:166 zb:166 diff:0"},
        {500, 0, 0, "za:0 zb:0 diff:0"},  // cleared cursors
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plot::cursorDistanceText(c.c, c.cursor1, c.cursor2), c.text);
    }
}

// The extents lose their sign, so the direction of the segment does not show. The length is
// printed as passed in and not worked out from the extents: 2 and 1 come with 2.5 here, though
// their hypotenuse is about 2.24.
TEST(PlotCursorTexts, SegmentSizeIsTheExtentAndTheLengthRoundedHalfToEven) {
    struct Case {
        int a, b;
        double c;
        const char* text;
    };
    const Case cases[] = {
        {300, 400, 500, "dx:300 dy:400 dz:500"}, {-300, -400, 500, "dx:300 dy:400 dz:500"},
        {2, 1, 2.5, "dx:2 dy:1 dz:2"},  // halves to even
        {3, 1, 3.5, "dx:3 dy:1 dz:4"},           {1, 1, std::sqrt(2.0), "dx:1 dy:1 dz:1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plot::segmentSizeText(c.a, c.b, c.c), c.text);
    }
}

TEST(PlotCursorTexts, FrameWritesTheCursorAndCoordinateLabels) {
    struct Case {
        // Goes into points.lineEnd. With 2 the line ends at the second placed point; with 0 it
        // ends at the pointer, and the labels then say x0 and y0 in place of x2 and y2.
        int endPointIndex;
        int x1, y1, x2, y2, px, py;
        double cursor1, cursor2;
        const char *selectionLabel, *xCoordinatesCaption, *yCoordinatesCaption, *segmentCaption;
    };
    // In the first row the extents 300 and 400 give the length 500, so the fractions 0.25 and 0.5
    // lie at 125 and 250. In the last row the second point 0, 0 is ignored: the line runs from x
    // 100 to the pointer at 300, and half of its 200 pixels is 100.
    const Case cases[] = {
        {2, 100, 100, 400, 500, 150, 80, 0.25, 0.5, "za:125 zb:250 diff:125", "x1:100 x2:400 x:150",
         "y1:100 y2:500 y:80", "dx:300 dy:400 dz:500"},
        {2, 100, 120, 300, 120, -100, -100, 0, 0, "za:0 zb:0 diff:0", "x1:100 x2:300 x:-100",
         "y1:120 y2:120 y:-100", "dx:200 dy:0 dz:200"},
        // One point placed: the line runs from point 1 to the live pointer.
        {0, 100, 120, 0, 0, 300, 120, 0.5, 0.5, "za:100 zb:100 diff:0", "x1:100 x0:300 x:300",
         "y1:120 y0:120 y:120", "dx:200 dy:0 dz:200"},
    };
    for (const Case& c : cases) {
        auto L = makePlotLoupe(1920);
        SyntheticScreen screen(1920, 1080, 40, 40, 40);
        attach(*L, screen);
        setSegment(*L, c.x1, c.y1, c.x2, c.y2);
        // Written after setSegment, so that the case's end point holds whatever the helper has put
        // there.
        L->st.points.lineEnd = c.endPointIndex;
        setPointer(*L, c.px, c.py);
        L->plot.cursors.firstCursorFraction = c.cursor1;
        L->plot.cursors.secondCursorFraction = c.cursor2;
        // Runs the whole frame, since the labels are written as part of it. Only the fractions are
        // set above, not the flags for placed cursors, so the distance text must come from the
        // fractions alone.
        drawPlotFrame(L->plot, plotInputs(*L));
        EXPECT_EQ(L->ui.selectionLabel.caption, c.selectionLabel);
        EXPECT_EQ(L->ui.xCoordinatesLabel.caption, c.xCoordinatesCaption);
        EXPECT_EQ(L->ui.yCoordinatesLabel.caption, c.yCoordinatesCaption);
        EXPECT_EQ(L->ui.segmentLabel.caption, c.segmentCaption);
    }
}

// A plot of `width` columns over a segment as long, on a uniform screen: column N samples
// screen column N of row 19 (the line map then lies in the colour area).
std::unique_ptr<Loupe> uniformColumnPass(SyntheticScreen& screen, int width,
                                         const std::function<void(Loupe&)>& setUp) {
    auto L = makePlotLoupe(width);
    // The colour traces are off unless setUp turns them on. It therefore has to run after this
    // line, and before the frame starts, because the frame works from the state it leaves.
    L->ui.rgbBox.checked = false;
    setUp(*L);
    attach(*L, screen);
    setSegment(*L, 0, 19, width, 19);
    // The column pass relies on the frame values prepared here, so the order is fixed. The rest of
    // drawPlotFrame is left out, which keeps the picture to what these two steps draw.
    startPlotFrame(L->plot, plotInputs(*L));
    plot::runColumnPass(L->plot, plotInputs(*L));
    return L;
}

TEST(PlotColumnCursors, CursorColumnIsTheRoundedFractionOfThePlotWidth) {
    struct Case {
        double fraction;
        int column;
    };
    // With plotPixelWidth = 256: 128.5 rounds to 128, 129.5 to 130 (halves to even).
    const Case cases[] = {{257.0 / 512, 128}, {259.0 / 512, 130}, {0.25, 64}};
    for (const Case& c : cases) {
        SyntheticScreen screen(300, 20, 30, 30, 30);
        auto L = uniformColumnPass(screen, 256, [&](Loupe& l) {
            l.plot.cursors.firstCursorPlaced = true;
            l.plot.cursors.firstCursorFraction = c.fraction;
        });
        const BgraBitmap& bmp = L->plot.picture;
        EXPECT_EQ(L->plot.cursors.firstCursorColumn, c.column) << c.fraction;
        // Two orange columns from row 1 to the level-0 row 258.
        for (const int x : {c.column, c.column + 1}) {
            EXPECT_EQ(bmp.getPixel(x, 1), kOrange) << x;
            EXPECT_EQ(bmp.getPixel(x, 258), kOrange) << x;
            EXPECT_TRUE(isBlack(bmp.getPixel(x, 0))) << x;
        }
        // The columns on both sides must stay black, so the cursor is exactly two columns wide and
        // extends to the right of its rounded position.
        EXPECT_TRUE(isBlack(bmp.getPixel(c.column - 1, 100)));
        EXPECT_TRUE(isBlack(bmp.getPixel(c.column + 2, 100)));
    }
}

// Both cursors store the sample under them, but only one gets the level readout. plotLeftPressed
// picks it: the first cursor when true, the second when false. Both values run on the same
// picture.
TEST(PlotColumnCursors, CursorsStoreTheirSampleAndTheLastButtonChoosesTheReadout) {
    for (const bool leftLast : {true, false}) {
        SyntheticScreen screen(300, 20, 30, 30, 30);
        for (int y = 0; y < 20; ++y) {
            // The plot is 200 columns wide and samples one screen column per plot column, so the
            // fractions 0.25 and 0.75 land on columns 50 and 150, the only two with a colour of
            // their own.
            screen.set(50, y, 200, 40, 40);   // under cursor 1
            screen.set(150, y, 40, 90, 200);  // under cursor 2
        }
        auto L = uniformColumnPass(screen, 200, [&](Loupe& l) {
            l.ui.rgbBox.checked = true;
            auto& line = l.plot.cursors;
            line.firstCursorPlaced = line.secondCursorPlaced = true;
            line.firstCursorFraction = 0.25;
            line.secondCursorFraction = 0.75;
            line.plotLeftPressed = leftLast;
        });
        const auto& line = L->plot.cursors;
        const BgraBitmap& bmp = L->plot.picture;
        EXPECT_EQ(bmp.getPixel(151, 5), kYellow);
        // The expected values come from the record's own conversion, so this test checks which
        // sample and which channel the cursor keeps, not the colour arithmetic.
        ColourReading red;
        red.reset();
        red.red = 200, red.green = 40, red.blue = 40;
        convertRgb(red, ColourModel::Ych);
        EXPECT_DOUBLE_EQ(line.firstCursorCb, red.channelChromaX);
        EXPECT_DOUBLE_EQ(line.firstCursorCr, red.channelChromaY);
        EXPECT_DOUBLE_EQ(line.firstCursorSaturation, red.channelChroma) << "the absolute chroma";
        ColourReading blue;
        blue.reset();
        blue.red = 40, blue.green = 90, blue.blue = 200;
        convertRgb(blue, ColourModel::Ych);
        EXPECT_DOUBLE_EQ(line.secondCursorCb, blue.channelChromaX);
        EXPECT_DOUBLE_EQ(line.secondCursorSaturation, blue.channelChroma);
        // The readout of the cursor set by the last button: its colour is remembered and its
        // red line crosses the whole image at column 0.
        const int readoutRed = leftLast ? 200 : 40;
        EXPECT_EQ(L->st.sample.cursorRed, readoutRed);
        EXPECT_EQ(L->st.sample.cursorBlue, leftLast ? 40 : 200);
        EXPECT_EQ(bmp.getPixel(0, row(readoutRed)), overBlack(L->st.trace.redTrace));
        // At the right edge it is enough that the pixel is lit and has no green. That proves the
        // red line reaches the last column without fixing the exact blend there.
        EXPECT_EQ(bmp.getPixel(199, row(readoutRed)).green, 0);
        EXPECT_FALSE(isBlack(bmp.getPixel(199, row(readoutRed))));
    }
}

// The pixels of the text box (x, y)..(x + w - 1, y + h - 1) in `bmp`, compared with `text`
// drawn alone on black at the same place. Returns false as well when the text draws nothing.
::testing::AssertionResult boxShowsText(const BgraBitmap& bmp, int x, int y, int w, int h,
                                        const std::string& text, BgraPixel colour,
                                        int fontHeight = 12) {
    // The reference has the size of the picture, so the same coordinates apply to both. As it
    // holds nothing but the text, the box must be chosen clear of grid lines, traces and cursors,
    // or the comparison fails on them.
    BgraBitmap reference(bmp.width(), bmp.height(), BGRA(0, 0, 0, 255));
    reference.setFontName("Arial");
    reference.SetFontFullHeight(fontHeight);
    reference.TextOut(x, y, text, colour);
    int lit = 0;
    for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + w; ++xx) {
            if (bmp.getPixel(xx, yy) != reference.getPixel(xx, yy)) {
                return ::testing::AssertionFailure()
                       << "pixel " << xx << "," << yy << " differs from \"" << text << "\"";
            }
            lit += isBlack(reference.getPixel(xx, yy)) ? 0 : 1;
        }
    }
    // Without this check a box in the wrong place, or a font that draws nothing, would compare
    // black with black and pass.
    if (lit == 0) {
        return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing in the box";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult boxIsBlack(const BgraBitmap& bmp, int x, int y, int w, int h) {
    // Stops at the first lit pixel and names it. A box with no width or height has nothing to
    // check and succeeds.
    for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + w; ++xx) {
            if (!isBlack(bmp.getPixel(xx, yy))) {
                return ::testing::AssertionFailure() << "pixel " << xx << "," << yy << " is lit";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// When the three components are equal, their lines would lie on top of each other, so a single
// white line stands for them. The cursor is at 0.25 * 200 = column 50 and the label starts two
// columns to its right, at 52.
TEST(PlotColumnCursors, NearGreyReadoutIsOneWhiteLineLabelledWithTheLuminanceName) {
    SyntheticScreen screen(300, 20, 108, 108, 108);
    auto L = uniformColumnPass(screen, 200, [](Loupe& l) {
        l.ui.rgbBox.checked = true;
        l.plot.cursors.firstCursorPlaced = true;
        l.plot.cursors.firstCursorFraction = 0.25;
        l.plot.cursors.plotLeftPressed = true;
    });
    const BgraBitmap& bmp = L->plot.picture;
    const int r = row(108);  // 150: the text box spans rows 138..149, clear of the grid
    EXPECT_EQ(bmp.getPixel(0, r), kWhite);
    EXPECT_TRUE(boxShowsText(bmp, 52, r - 12, 60, 12, "Y: RGB", kWhite));
}

TEST(PlotColumnCursors, ColouredReadoutLabelsEachChannelAboveItsOwnLine) {
    SyntheticScreen screen(300, 20, 230, 160, 90);
    // The three levels are far enough apart that no label box touches another channel's line. The
    // letters start at 102, 110 and 118, two columns right of the cursor and then 8 apart, so each
    // box is 8 wide to leave out its neighbour.
    auto L = uniformColumnPass(screen, 200, [](Loupe& l) {
        l.ui.rgbBox.checked = true;
        l.plot.cursors.secondCursorPlaced = true;
        l.plot.cursors.secondCursorFraction = 0.5;  // column 100
    });
    const BgraBitmap& bmp = L->plot.picture;
    const auto& tc = L->st.trace;
    // Rows 28, 98, 168; text boxes 16..27, 86..97, 156..167.
    EXPECT_TRUE(boxShowsText(bmp, 102, row(230) - 12, 8, 12, "R", tc.redTrace));
    EXPECT_TRUE(boxShowsText(bmp, 110, row(160) - 12, 8, 12, "G", tc.greenTrace));
    EXPECT_TRUE(boxShowsText(bmp, 118, row(90) - 12, 8, 12, "B", tc.blueTrace));
    EXPECT_EQ(bmp.getPixel(0, row(160)), overBlack(tc.greenTrace));
}

TEST(PlotColumnCursors, UnsaturatedReadoutShowsSaturationButNoHue) {
    // A grey has no hue, while its saturation is a real 0 and is still shown. The screen is
    // uniform, so the readout is the same whichever screen column the narrowed plot samples under
    // the cursor.
    SyntheticScreen screen(300, 20, 100, 100, 100);
    auto L = uniformColumnPass(screen, 216, [](Loupe& l) {
        l.ui.hueBox.checked = true;  // plotPixelWidth = 200
        l.plot.cursors.firstCursorPlaced = true;
        l.plot.cursors.firstCursorFraction = 0.5;
        l.plot.cursors.plotLeftPressed = true;
    });
    const BgraBitmap& bmp = L->plot.picture;
    // Saturation level 0 lies on row 258; its name at plotPixelWidth - 37 = 163, 12 rows above.
    EXPECT_TRUE(boxShowsText(bmp, 163, 246, 30, 12, "C: ", L->st.trace.saturationTrace));
    // The hue (forced to 0) would be labelled at x = 12 over the same row.
    EXPECT_TRUE(boxIsBlack(bmp, 12, 246, 30, 12));
}

TEST(PlotColumnCursors, SkinHueReadoutMarksTheSkinRange) {
    SyntheticScreen screen(300, 20, 200, 150, 120);  // hue 128, inside 113..145
    auto L = uniformColumnPass(screen, 216, [](Loupe& l) {
        l.ui.hueBox.checked = true;
        l.plot.cursors.firstCursorPlaced = true;
        l.plot.cursors.firstCursorFraction = 0.5;
        l.plot.cursors.plotLeftPressed = true;
    });
    const BgraBitmap& bmp = L->plot.picture;
    const double hue = L->st.sample.hue;
    // Stops the test if the colour's hue is not strictly between the limits; the row checks below
    // mean something only then. The limits lie at levels 113 / 360 * 255 = 80.0 and 102.7, and a
    // hue of 128 at about 90.7, so the three lines fall on separate rows.
    ASSERT_GT(hue, 113);
    ASSERT_LT(hue, 145);
    // Translucent orange lines at the skin limits, the hue line in the skin colour.
    EXPECT_EQ(bmp.getPixel(0, row(113.0 / 360 * 255)), overBlack(BGRA(255, 128, 0, 64)));
    EXPECT_EQ(bmp.getPixel(0, row(145.0 / 360 * 255)), overBlack(BGRA(255, 128, 0, 64)));
    EXPECT_EQ(bmp.getPixel(0, row(hue / 360 * 255)), overBlack(L->st.trace.skinTrace));
}

// reset and drawPointerReadout alone on a 400 x 280 picture, so the pointer maps to itself.
std::unique_ptr<Loupe> pointerCursor(const SyntheticScreen& screen, int px, int py,
                                     const std::function<void(Loupe&)>& setUp) {
    auto L = makePlotLoupe(400);
    L->ui.rgbBox.checked = false;
    attach(*L, screen);
    // The segment is kept near the bottom right, away from the pixels these tests read.
    setSegment(*L, 300, 270, 350, 270);
    setPointer(*L, px, py);
    // Runs after the pointer and the segment are set, so a test can override either of them, but
    // before the frame starts and takes in the state.
    setUp(*L);
    startPlotFrame(L->plot, plotInputs(*L));
    // The column pass is not run, so no plotted traces can cover the swatch or the pointer's level
    // lines.
    drawPointerReadout(L->plot, plotInputs(*L));
    return L;
}

TEST(PlotPointerCursor, SwatchShowsThePointerColourInAFrame) {
    struct Case {
        bool boolcur;
        BgraPixel frame;
    };
    // followPointer decides only the frame colour, white when set and orange when not. The
    // position and the fill of the swatch must be the same in both cases.
    for (const Case c : {Case{true, kWhite}, Case{false, kOrange}}) {
        SyntheticScreen screen(400, 280, 10, 10, 10);
        // Only the pixel under the pointer has this colour. The 16 x 16 swatch must be filled from
        // that one sample, not be a magnified piece of the screen around it.
        screen.set(100, 60, 30, 200, 90);
        auto L = pointerCursor(screen, 100, 60,
                               [&](Loupe& l) { l.plot.cursors.followPointer = c.boolcur; });
        const BgraBitmap& bmp = L->plot.picture;
        EXPECT_EQ(L->plot.frame.pointerPlotX, 100);
        EXPECT_EQ(L->plot.frame.pointerPlotY, 60);
        // Frame: columns 91..108, rows 51..68; swatch 92..107, 52..67.
        EXPECT_EQ(bmp.getPixel(91, 51), c.frame);
        EXPECT_EQ(bmp.getPixel(108, 68), c.frame);
        EXPECT_EQ(bmp.getPixel(92, 52), BGRA(30, 200, 90, 255));
        EXPECT_EQ(bmp.getPixel(107, 67), BGRA(30, 200, 90, 255));
        // One column right of the frame and one row below it are still black, which fixes the
        // outer size at 18 x 18.
        EXPECT_TRUE(isBlack(bmp.getPixel(109, 60)));
        EXPECT_TRUE(isBlack(bmp.getPixel(100, 69)));
    }
}

TEST(PlotPointerCursor, NoSwatchNearTheEdgesOffThePictureOrInASnapshot) {
    struct Case {
        const char* what;
        int px, py;
        bool snapshot;
    };
    // The first two rows use the last position that still suppresses the swatch, column 9 and row
    // 3. The snapshot row puts the pointer where the test above does get a swatch, so the flag
    // alone makes the difference.
    const Case cases[] = {
        {"within 9 columns of the left edge", 9, 60, false},
        {"within 3 rows of the top edge", 100, 3, false},
        {"pointer off the picture", -100, -100, false},
        {"window snapshot being taken", 100, 60, true},
    };
    for (const Case& c : cases) {
        SyntheticScreen screen(400, 280, 10, 200, 10);
        auto L = pointerCursor(screen, c.px, c.py,
                               [&](Loupe& l) { l.averaging.takingSnapshot = c.snapshot; });
        const BgraBitmap& bmp = L->plot.picture;
        int swatch = 0;
        // The area of 120 columns by 90 rows holds all of the swatch a pointer at 100, 60 would
        // get, columns 91..108 and rows 51..68, as well as the places next to the two edges.
        for (int y = 0; y < 30 + 60; ++y) {
            for (int x = 0; x < 120; ++x) {
                const BgraPixel p = bmp.getPixel(x, y);
                swatch += (p == BGRA(10, 200, 10, 255) || p == kWhite) ? 1 : 0;
            }
        }
        EXPECT_EQ(swatch, 0) << c.what;
    }
    // Off the picture the pointer converts as black.
    SyntheticScreen screen(400, 280, 10, 200, 10);
    auto L = pointerCursor(screen, -100, -100, [](Loupe&) {});
    // The screen is green everywhere, so a 0 here shows that no screen pixel was taken for a
    // pointer outside the picture.
    EXPECT_EQ(L->plot.frame.pointerGreen, 0);
    EXPECT_EQ(L->plot.frame.pointerLuma, 0);
}

TEST(PlotPointerCursor, ReadoutDrawsTheCheckedChannelsAcrossThePlot) {
    SyntheticScreen screen(400, 280, 10, 10, 10);
    screen.set(200, 150, 220, 60, 150);
    auto L = pointerCursor(screen, 200, 150, [](Loupe& l) {
        l.ui.luminanceBox.checked = true;
        l.ui.rgbBox.checked = true;
        l.ui.hueBox.checked = true;  // plotPixelWidth = 384
    });
    const auto& P = L->plot.frame;
    const auto& tc = L->st.trace;
    const BgraBitmap& bmp = L->plot.picture;
    ColourReading cs;
    cs.reset();
    cs.red = 220, cs.green = 60, cs.blue = 150;
    convertRgb(cs, ColourModel::Ych);
    // The percentage is scaled to 0..255 and the fraction dropped: for 220, 60, 150 the luma is
    // 46.77 + 42.91 + 10.83 = 100.51, which becomes level 100. The saturation is cut to a whole
    // percent, while the hue keeps its fraction.
    EXPECT_EQ(P.pointerLuma, static_cast<int>(255 * cs.channelLightness / 100));
    EXPECT_EQ(P.pointerHue, cs.channelHue);
    EXPECT_EQ(P.pointerSaturation, std::trunc(cs.channelChromaRelative));
    EXPECT_EQ(bmp.getPixel(0, row(P.pointerLuma)), overBlack(tc.lumaTrace));
    EXPECT_EQ(bmp.getPixel(0, row(220)), overBlack(tc.redTrace));
    EXPECT_EQ(bmp.getPixel(0, row(60)), overBlack(tc.greenTrace));
    EXPECT_EQ(bmp.getPixel(399, row(150)), overBlack(tc.blueTrace)) << "to the image's width";
    // Each channel has its own scale to the 255 levels of the plot: the saturation from 100
    // percent, the hue on the next line from 360 degrees. The RGB levels and the luma already are
    // levels.
    EXPECT_EQ(bmp.getPixel(0, row(P.pointerSaturation * 255 / 100)), overBlack(tc.saturationTrace));
    EXPECT_EQ(bmp.getPixel(0, row(P.pointerHue / 360 * 255)), overBlack(tc.hueTrace));
    EXPECT_TRUE(boxShowsText(bmp, 2, row(P.pointerLuma) - 12, 20, 12, "Y: ", tc.lumaTrace));
}

TEST(PlotCursorMarkers, MarkersSitAtTheCursorFractionsOfTheSegment) {
    struct Case {
        // These are cursor columns in the plot, not fractions. Column 100 of 400 is a quarter of
        // the way along the segment, 100 + 200 * 100 / 400 = 150.
        double firstCursor, secondCursor;
        int p1, p2;  // marker columns; row 50
    };
    // Segment 100..300 on row 50, plotPixelWidth 400: cursor column c lies at 100 + 200 c / 400.
    const Case cases[] = {{100, 200, 150, 200}, {0, 0, 100, 100}};
    for (const Case& c : cases) {
        auto L = makePlotLoupe(400);
        SyntheticScreen screen(400, 280);
        attach(*L, screen);
        // No frame is started in this test, so the picture is created by hand, in black, before
        // the markers are drawn into it.
        L->plot.picture.recreate(400, 280, BGRA(0, 0, 0, 255));
        drawLineMapCursors(L->plot, plotInputs(*L), 100, 300, 50, 50, 400, 280, c.firstCursor,
                           c.secondCursor);
        const BgraBitmap& bmp = L->plot.picture;
        // Cursor 2 is drawn last: with both on point 1 its yellow covers cursor 1.
        EXPECT_EQ(bmp.getPixel(c.p2, 50), kYellow);
        // The pixel 3 left and 3 above has half the cursor colour, while the one 3 to the right is
        // black, so the marker reaches one pixel further left than right. The orange marker is
        // probed at 2 right and 2 below, still inside.
        EXPECT_EQ(bmp.getPixel(c.p2 - 3, 47), BGRA(127, 127, 0, 255));
        EXPECT_TRUE(isBlack(bmp.getPixel(c.p2 + 3, 50)));
        // With both cursors on the same point the orange pixels are covered, so the first marker
        // can be checked only when the two are apart.
        if (c.p1 != c.p2) {
            EXPECT_EQ(bmp.getPixel(c.p1, 50), kOrange);
            EXPECT_EQ(bmp.getPixel(c.p1 + 2, 52), BGRA(127, 64, 0, 255));
        }
    }
}

TEST(PlotCursorMarkers, NothingForAPlotWithoutWidth) {
    auto L = makePlotLoupe(400);
    SyntheticScreen screen(400, 280);
    attach(*L, screen);
    L->plot.picture.recreate(400, 280, BGRA(0, 0, 0, 255));
    // A text no frame would write. If it is still there afterwards, the call returned without
    // touching the label.
    L->ui.xCoordinatesLabel.caption = "before";
    // The plot width 0 would be the divisor when a cursor column is turned into a place on the
    // segment, so the call must return before that. The box checked below surrounds 100, 50, where
    // column 0 would put both markers.
    drawLineMapCursors(L->plot, plotInputs(*L), 100, 300, 50, 50, 0, 280, 0, 0);
    EXPECT_EQ(L->ui.xCoordinatesLabel.caption, "before");
    EXPECT_TRUE(boxIsBlack(L->plot.picture, 90, 40, 20, 20));
}

}  // namespace
}  // namespace hueloupe
