// The measurement log file: byte-exact content for "Add", the rows written by the following
// passes, new header blocks, "Save" and the start of a new file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/model/measurement_log.h"
#include "core/sampling/loupe.h"
#include "core/text/comma_locale.h"
#include "measurement_log_test_support.h"

namespace hueloupe {
namespace {

using logtest::makeLoupe;
using logtest::PointValues;
using logtest::pressAdd;
using logtest::pressSave;
using logtest::readFile;
using logtest::runLogStepsOfPass;
using logtest::setPoint;
using logtest::TempDir;

TEST(MeasurementLog, TwoPointsTwoAddsGiveTheDocumentedFile) {
    TempDir dir;
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->ui.luminanceBox.checked = true;
    L->ui.rgbBox.checked = true;
    L->st.points.count = 2;
    setPoint(*L, 1, {134.5, 200.9, 120.2, 90.99, 0, 0, 512, 300});
    setPoint(*L, 2, {54.6, 30.5, 60.0, 90.7, 0, 0, 700, 410});

    pressAdd(*L);
    runLogStepsOfPass(*L);
    setPoint(*L, 1, {134.7, 201.0, 121.9, 90.0, 0, 0, 512, 300});
    pressAdd(*L);
    runLogStepsOfPass(*L);

    EXPECT_EQ(readFile(dir.file()),
              "\n"
              "Y: 1;R1;G1;B1;X1;Y1;Y: 2;R2;G2;B2;X2;Y2;\n"
              "134;200;120;90;512;300;55;30;60;90;700;410;\n"
              "135;201;121;90;512;300;55;30;60;90;700;410;\n");
}

TEST(MeasurementLog, HeaderNamesFollowTheColourModel) {
    struct Case {
        int model;
        const char* header;
    };
    const Case cases[] = {{0, "Y: 1;H: 1;C: 1;X1;Y1;\n"},
                          {1, "L: 1;H: 1;C: 1;X1;Y1;\n"},
                          {2, "L: 1;H: 1;S: 1;X1;Y1;\n"}};
    for (const Case& c : cases) {
        auto L = makeLoupe(c.model);
        L->ui.luminanceBox.checked = true;
        L->ui.hueBox.checked = true;
        L->st.points.count = 1;
        EXPECT_EQ(logHeaderLine(logInputs(L->ui, L->st, L->averaging)), c.header) << c.model;
    }
}

// Groups in the order luminance, colour, hue and saturation, position; each only when its
// check box is ticked, the position always.
TEST(MeasurementLog, ColumnGroupsFollowTheCheckBoxes) {
    struct Case {
        bool y, rgb, hue;
        const char* header;
        const char* row;
    };
    const Case cases[] = {
        {false, false, false, "X1;Y1;X2;Y2;\n", "10;20;-100;-100;\n"},
        {true, false, false, "Y: 1;X1;Y1;Y: 2;X2;Y2;\n", "128;10;20;0;-100;-100;\n"},
        {false, true, false, "R1;G1;B1;X1;Y1;R2;G2;B2;X2;Y2;\n",
         "255;0;7;10;20;0;0;0;-100;-100;\n"},
        {false, false, true, "H: 1;C: 1;X1;Y1;H: 2;C: 2;X2;Y2;\n", "99;-1;10;20;0;0;-100;-100;\n"},
        {true, true, true, "Y: 1;R1;G1;B1;H: 1;C: 1;X1;Y1;Y: 2;R2;G2;B2;H: 2;C: 2;X2;Y2;\n",
         "128;255;0;7;99;-1;10;20;0;0;0;0;0;0;-100;-100;\n"},
    };
    for (const Case& c : cases) {
        auto L = makeLoupe(0);
        L->ui.luminanceBox.checked = c.y;
        L->ui.rgbBox.checked = c.rgb;
        L->ui.hueBox.checked = c.hue;
        L->st.points.count = 2;
        // Saturation 99.99 percent, hue undefined (-1): the data give saturation first.
        setPoint(*L, 1, {127.5, 255.0, 0.2, 7.9, 99.99, -1, 10, 20});
        setPoint(*L, 2, {0, 0, 0, 0, 0, 0, -100, -100});
        SCOPED_TRACE(::testing::Message() << c.y << c.rgb << c.hue);
        EXPECT_EQ(logHeaderLine(logInputs(L->ui, L->st, L->averaging)), c.header);
        EXPECT_EQ(logDataRow(logInputs(L->ui, L->st, L->averaging)), c.row);
    }
}

// The luminance is rounded with halves to even; every other value is truncated toward zero,
// and a value between -1 and 0 is written "0", never "-0".
TEST(MeasurementLog, NumbersAreRoundedOrTruncatedAsIntegers) {
    struct Case {
        double value;
        const char* rounded;
        const char* truncated;
    };
    const Case cases[] = {{2.5, "2;", "2;"},    {3.5, "4;", "3;"},        {127.5, "128;", "127;"},
                          {0.49, "0;", "0;"},   {-0.5, "0;", "0;"},       {-0.7, "-1;", "0;"},
                          {-1.5, "-2;", "-1;"}, {254.51, "255;", "254;"}, {359.99, "360;", "359;"}};
    for (const Case& c : cases) {
        auto L = makeLoupe(0);
        L->st.points.count = 1;
        L->ui.luminanceBox.checked = true;
        setPoint(*L, 1, {c.value, 0, 0, 0, 0, 0, 3, 4});
        EXPECT_EQ(logDataRow(logInputs(L->ui, L->st, L->averaging)),
                  std::string(c.rounded) + "3;4;\n")
            << c.value;
        L->ui.luminanceBox.checked = false;
        L->ui.hueBox.checked = true;
        setPoint(*L, 1, {0, 0, 0, 0, 1.0, c.value, 3, 4});
        EXPECT_EQ(logDataRow(logInputs(L->ui, L->st, L->averaging)),
                  std::string("1;") + c.truncated + "3;4;\n")
            << c.value;
    }
}

TEST(MeasurementLog, AddWithNoPointWritesOnlyLineEnds) {
    TempDir dir;
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->ui.luminanceBox.checked = true;
    L->ui.rgbBox.checked = true;
    pressAdd(*L);
    runLogStepsOfPass(*L);
    EXPECT_EQ(readFile(dir.file()), "\n\n\n");
}

TEST(MeasurementLog, TwoAddsWithinOneTickGiveOneRow) {
    TempDir dir;
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->st.points.count = 1;
    setPoint(*L, 1, {0, 0, 0, 0, 0, 0, 5, 6});
    pressAdd(*L);
    pressAdd(*L);
    runLogStepsOfPass(*L);
    runLogStepsOfPass(*L);  // the next tick has no request left
    EXPECT_EQ(readFile(dir.file()), "\nX1;Y1;\n5;6;\n");
}

// A changed column set (rgbBox ticked between two "Add"s) gets an empty line and its own header
// in the open file before the next row.
TEST(MeasurementLog, ChangedColumnsStartANewHeaderBlock) {
    TempDir dir;
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->st.points.count = 1;
    setPoint(*L, 1, {0, 9.5, 8.5, 7.5, 0, 0, 5, 6});
    pressAdd(*L);
    runLogStepsOfPass(*L);
    L->ui.rgbBox.checked = true;
    L->log.writeHeader = true;  // what the check box's change handler does
    pressAdd(*L);
    runLogStepsOfPass(*L);
    EXPECT_EQ(readFile(dir.file()), "\nX1;Y1;\n5;6;\n\nR1;G1;B1;X1;Y1;\n9;8;7;5;6;\n");
}

// A point placed or cleared between two "Add"s changes the columns: the next row gets an empty
// line and its own header, with no check box touched in between.
TEST(MeasurementLog, ChangedPointCountStartsANewHeaderBlock) {
    TempDir dir;
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->st.points.count = 1;
    setPoint(*L, 1, {0, 0, 0, 0, 0, 0, 5, 6});
    setPoint(*L, 2, {0, 0, 0, 0, 0, 0, 7, 8});
    pressAdd(*L);
    runLogStepsOfPass(*L);
    L->st.points.count = 2;  // Q placed a second point
    pressAdd(*L);
    runLogStepsOfPass(*L);
    pressAdd(*L);
    runLogStepsOfPass(*L);
    L->st.points.count = 0;  // W cleared the points
    pressAdd(*L);
    runLogStepsOfPass(*L);
    EXPECT_EQ(readFile(dir.file()),
              "\nX1;Y1;\n5;6;\n"
              "\nX1;Y1;X2;Y2;\n5;6;7;8;\n5;6;7;8;\n"
              "\n\n\n");
}

// Another colour model between two "Add"s starts a new header block, also when the visible
// names happen to agree (L*C*h and L*S*h without the hue group); an index the conversions read
// as the same model does not.
TEST(MeasurementLog, ChangedColourModelStartsANewHeaderBlock) {
    struct Case {
        int from, to;
        bool hue;
        const char* second;  // what the second "Add" appends
    };
    const Case cases[] = {
        {0, 1, false, "\nL: 1;X1;Y1;\n3;5;6;\n"},
        {1, 2, true, "\nL: 1;H: 1;S: 1;X1;Y1;\n3;0;0;5;6;\n"},
        {1, 2, false, "\nL: 1;X1;Y1;\n3;5;6;\n"},
        {2, 1, false, "\nL: 1;X1;Y1;\n3;5;6;\n"},
        {0, 0, true, "3;0;0;5;6;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " hue " << c.hue);
        TempDir dir;
        auto L = makeLoupe(c.from);
        L->log.setDirectory(dir.path());
        L->ui.luminanceBox.checked = true;
        L->ui.hueBox.checked = c.hue;
        L->st.points.count = 1;
        setPoint(*L, 1, {3, 0, 0, 0, 0, 0, 5, 6});
        pressAdd(*L);
        runLogStepsOfPass(*L);
        const std::string first = readFile(dir.file());
        // The right click switches the model; the next pass converts in it.
        L->st.views.colourModel = static_cast<ColourModel>(c.to);
        convertRgb(L->st.colours.sampleRecord, static_cast<ColourModel>(c.to));
        pressAdd(*L);
        runLogStepsOfPass(*L);
        EXPECT_EQ(readFile(dir.file()), first + c.second);
    }
}

TEST(MeasurementLog, AddAfterSaveStartsTheFileAgain) {
    TempDir dir;
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->st.points.count = 1;
    setPoint(*L, 1, {0, 0, 0, 0, 0, 0, 5, 6});
    pressAdd(*L);
    runLogStepsOfPass(*L);
    pressAdd(*L);
    runLogStepsOfPass(*L);
    pressSave(*L);
    EXPECT_FALSE(L->log.isOpen());
    EXPECT_EQ(readFile(dir.file()), "\nX1;Y1;\n5;6;\n5;6;\n");

    setPoint(*L, 1, {0, 0, 0, 0, 0, 0, 7, 8});
    pressAdd(*L);
    runLogStepsOfPass(*L);
    EXPECT_EQ(readFile(dir.file()), "\nX1;Y1;\n7;8;\n");
}

TEST(MeasurementLog, AddAndSaveSetFlagsAndTheSaveButton) {
    TempDir dir;
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->ui.logSaveButton.enabled = false;
    const auto& lg = L->log;

    pressAdd(*L);
    EXPECT_TRUE(lg.rowPending);
    EXPECT_TRUE(L->log.fileStarted());
    EXPECT_FALSE(lg.writeHeader);
    EXPECT_TRUE(L->ui.logSaveButton.enabled);
    EXPECT_TRUE(L->log.isOpen());

    pressSave(*L);
    EXPECT_FALSE(lg.rowPending);  // a requested row is dropped by "Save"
    EXPECT_FALSE(L->log.fileStarted());
    EXPECT_TRUE(lg.writeHeader);
    EXPECT_FALSE(L->ui.logSaveButton.enabled);
    EXPECT_FALSE(L->log.isOpen());
}

// Each row is on disk as soon as it is written, while the log is still open.
TEST(MeasurementLog, EveryRowReachesTheFileAtOnce) {
    TempDir dir;
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->st.points.count = 1;
    setPoint(*L, 1, {0, 0, 0, 0, 0, 0, 1, 2});
    pressAdd(*L);
    EXPECT_EQ(readFile(dir.file()), "\nX1;Y1;\n");
    runLogStepsOfPass(*L);
    EXPECT_TRUE(L->log.isOpen());
    EXPECT_EQ(readFile(dir.file()), "\nX1;Y1;\n1;2;\n");
    EXPECT_EQ(L->log.filePath(), dir.file());
}

int openDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

TEST(MeasurementLog, EndOfProgramClosesAnOpenLog) {
    TempDir dir;
    const int before = openDescriptors();
    {
        auto L = makeLoupe(0);
        L->log.setDirectory(dir.path());
        L->st.points.count = 1;
        setPoint(*L, 1, {0, 0, 0, 0, 0, 0, 1, 2});
        pressAdd(*L);
        runLogStepsOfPass(*L);
        ASSERT_TRUE(L->log.isOpen());
        EXPECT_EQ(openDescriptors(), before + 1);
    }
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(readFile(dir.file()), "\nX1;Y1;\n1;2;\n");
}

// The log is created in the working directory when no directory is set.
TEST(MeasurementLog, DefaultsToTheWorkingDirectory) {
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        auto L = makeLoupe(0);
        pressAdd(*L);
        runLogStepsOfPass(*L);
        EXPECT_EQ(L->log.filePath(), dir.file());
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(readFile(dir.file()), "\n\n\n");
}

// A desktop locale with a decimal comma and digit grouping changes no byte of the file.
TEST(MeasurementLog, RowsIgnoreTheDesktopLocale) {
    test::CommaLocale locale;
    HUELOUPE_REQUIRE_COMMA_LOCALE(locale);
    TempDir dir;
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->ui.luminanceBox.checked = true;
    L->ui.hueBox.checked = true;
    L->st.points.count = 1;
    setPoint(*L, 1, {127.5, 0, 0, 0, 99.99, 1234.5, -12345, 6789});
    pressAdd(*L);
    runLogStepsOfPass(*L);
    EXPECT_EQ(readFile(dir.file()), "\nY: 1;H: 1;C: 1;X1;Y1;\n128;99;1234;-12345;6789;\n");
}

}  // namespace
}  // namespace hueloupe
