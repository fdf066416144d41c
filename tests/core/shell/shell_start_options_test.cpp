// The start options: the values the command line names, and a tool started with them is in the
// state the user's own gestures would leave; without them it starts exactly as before.
#include <gtest/gtest.h>

#include <string>

#include "core/sampling/loupe.h"
#include "core/sampling/magnifier_view.h"
#include "core/sampling/sampling_pass.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "core/shell/start_options.h"
#include "core/shell/start_up.h"
#include "support/same_bitmap.h"
#include "support/synthetic_screen.h"

namespace hueloupe {
namespace {

TEST(StartOptions, PatchSidesNameTheZooms) {
    struct Row {
        int side;
        std::optional<int> zoom;
    };
    for (const Row r : {Row{20, 1}, Row{10, 2}, Row{5, 4}, Row{2, 10}, Row{1, kOnePixelZoom},
                        Row{0, std::nullopt}, Row{3, std::nullopt}, Row{4, std::nullopt},
                        Row{-2, std::nullopt}, Row{40, std::nullopt}}) {
        EXPECT_EQ(zoomForPatchSide(r.side), r.zoom) << r.side;
    }
}

TEST(StartOptions, ColourModelsByName) {
    EXPECT_EQ(colourModelNamed("ych"), ColourModel::Ych);
    EXPECT_EQ(colourModelNamed("lch"), ColourModel::Lch);
    EXPECT_EQ(colourModelNamed("lsh"), ColourModel::Lsh);
    for (const char* bad : {"", "YCH", "lab", "1", "lch "}) {
        EXPECT_FALSE(colourModelNamed(bad)) << bad;
    }
}

// Starting in a model is what right clicks on the readouts leave: model index, captions, the
// hue strips and the graticule, pixel for pixel.
TEST(StartOptions, ColourModelIsTheRightClicksState) {
    for (const auto& [model, clicks] :
         {std::pair{ColourModel::Lch, 1}, {ColourModel::Lsh, 2}, {ColourModel::Ych, 0}}) {
        Loupe started;
        Shell(started).startUp(1920, 1080);
        Shell(started).applyStartOptions(StartOptions{.colourModel = model});
        Loupe clicked;
        Shell(clicked).startUp(1920, 1080);
        for (int i = 0; i < clicks; ++i) {
            Shell(clicked).onReadoutPress(MouseInput{.right = true});
        }
        EXPECT_EQ(started.st.views.colourModel, model);
        EXPECT_EQ(started.st.views.colourModel, clicked.st.views.colourModel);
        EXPECT_EQ(started.ui.mainWindow.caption, clicked.ui.mainWindow.caption);
        EXPECT_EQ(started.ui.overlayWindow.caption, clicked.ui.overlayWindow.caption);
        EXPECT_TRUE(
            test::sameBitmap(started.scope.graticulePicture, clicked.scope.graticulePicture));
        EXPECT_TRUE(
            test::sameBitmap(started.strips.hueStripPicture, clicked.strips.hueStripPicture));
    }
    Loupe L;
    Shell(L).startUp(1920, 1080);
    Shell(L).applyStartOptions(StartOptions{.colourModel = ColourModel::Lsh});
    EXPECT_EQ(L.ui.mainWindow.caption, "hueLOUPE: line mode / CIE-L*a*b* / L*S*H*, D65, 2deg");
}

TEST(StartOptions, LogFormatsByNameAndTheLogTakesIt) {
    EXPECT_EQ(logFormatNamed("default"), LogFormat::Plain);
    EXPECT_EQ(logFormatNamed("extended"), LogFormat::Extended);
    EXPECT_FALSE(logFormatNamed("csv"));
    Loupe L;
    Shell(L).startUp(1920, 1080);
    EXPECT_EQ(L.log.fileName(), std::string(kLogFileName));
    Shell(L).applyStartOptions(StartOptions{.logFormat = LogFormat::Extended});
    EXPECT_EQ(L.log.format(), LogFormat::Extended);
    EXPECT_EQ(L.log.fileName(), std::string("Data_MultPatchMode.csv"));
}

// The targets asked for are in the graticule before the first pass; "off" is the default.
TEST(StartOptions, ScopeTargetsRedrawTheGraticule) {
    Loupe plain;
    Shell(plain).startUp(1920, 1080);
    for (const bool on : {true, false}) {
        Loupe L;
        Shell(L).startUp(1920, 1080);
        Shell(L).applyStartOptions(StartOptions{.scopeTargets = on});
        EXPECT_EQ(L.scope.targetsShown, on);
        EXPECT_EQ(test::sameBitmap(L.scope.graticulePicture, plain.scope.graticulePicture), !on);
    }
}

// The patch size belongs to multi-patch mode: line mode keeps zoom 10 through the splash, and
// the size takes effect when the splash ends.
TEST(StartOptions, PatchSizeTakesEffectWhenTheSplashEnds) {
    Loupe L;
    Shell(L).startUp(1920, 1080);
    Shell(L).applyStartOptions(StartOptions{.patchZoom = kOnePixelZoom});
    EXPECT_EQ(L.magnifier.zoom(), 10);
    Shell(L).endSplash();
    EXPECT_FALSE(lineMode(L.ui));
    EXPECT_EQ(L.magnifier.zoom(), kOnePixelZoom);
    // From then on the double click cycles on from it.
    L.magnifier.onDoubleClick(false);
    EXPECT_EQ(L.magnifier.zoom(), 1);
}

// No options: the same pictures, captions and zoom as a start that never applied any, also
// when the user changed the zoom before the splash ended.
TEST(StartOptions, NoOptionsChangeNothing) {
    test::SyntheticScreen screen(64, 48, 120, 60, 30);
    Loupe plain;
    Loupe withNone;
    for (Loupe* L : {&plain, &withNone}) {
        Shell(*L).startUp(64, 48);
        if (L == &withNone) {
            Shell(*L).applyStartOptions(StartOptions{});
        }
        L->ui.mode = MeasuringMode::MultiPatch;  // as after a double click on the plot
        L->magnifier.setZoom(4);
        Shell(*L).endSplash();
        ASSERT_TRUE(runSamplingPass(*L, screen.image(), 20, 20));
    }
    EXPECT_EQ(withNone.magnifier.zoom(), 4);
    EXPECT_EQ(withNone.st.views.colourModel, plain.st.views.colourModel);
    EXPECT_EQ(withNone.ui.mainWindow.caption, plain.ui.mainWindow.caption);
    EXPECT_TRUE(test::sameBitmap(withNone.sampleBars.picture(), plain.sampleBars.picture()));
    EXPECT_TRUE(test::sameBitmap(withNone.scope.graticulePicture, plain.scope.graticulePicture));
    EXPECT_EQ(withNone.ui.colourReadoutLabel.caption, plain.ui.colourReadoutLabel.caption);
}

}  // namespace
}  // namespace hueloupe
