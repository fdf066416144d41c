// The extended log format: a CSV file (RFC 4180, CRLF) with a time stamp per row and per point
// its position, colour, the model's three values with two decimals and its colour difference;
// a header line only where the columns change; files kept and failures handled as for the
// default format. The figures are worked out by hand from the conversion formulas.
#include <gtest/gtest.h>

#include <string>

#include "core/model/measurement_log.h"
#include "core/sampling/loupe.h"
#include "measurement_log_test_support.h"

namespace hueloupe {
namespace {

using logtest::fileExists;
using logtest::makeLoupe;
using logtest::pressAdd;
using logtest::pressSave;
using logtest::readFile;
using logtest::runLogStepsOfPass;
using logtest::ScopedEnv;
using logtest::setPoint;
using logtest::TempDir;

constexpr LocalTime kNow{2026, 12, 19, 14, 30, 5, 60};
constexpr const char* kStamp = "2026-12-19T14:30:05+01:00";
constexpr const char* kHeader1 = "Time,X1,Y1,R1,G1,B1,L*1,C*1,h1,dE00_1\r\n";
constexpr const char* kHeader2 =
    "Time,X1,Y1,R1,G1,B1,L*1,C*1,h1,dE00_1,X2,Y2,R2,G2,B2,L*2,C*2,h2,dE00_2\r\n";

// Point 1 on (200, 120, 90) at (512, 300), point 2 on (55, 30, 60) at (700, 410); the means
// carry fractions, which the colour columns truncate.
std::unique_ptr<Loupe> twoPoints(const TempDir& dir, int model) {
    auto L = makeLoupe(model);
    L->log.setFormat(LogFormat::Extended);
    L->log.setDirectory(dir.path());
    L->log.setClock([] { return kNow; });
    setPoint(*L, 1, {0, 200.7, 120.2, 90.9, 0, 0, 512, 300});
    setPoint(*L, 2, {0, 55.5, 30, 60.1, 0, 0, 700, 410});
    L->st.points.count = 2;
    return L;
}

void addRow(Loupe& L) {
    pressAdd(L);
    runLogStepsOfPass(L);
}

TEST(ExtendedLog, HeaderAndRowOfEachModel) {
    struct Row {
        int model;
        const char* header;
        const char* values;  // the row after the time stamp
    };
    for (
        const Row& r : {
            Row{1, kHeader2,
                ",512,300,200,120,90,58.47,41.01,46.46,,700,410,55,30,60,15.84,23.20,321.71,44.91"},
            Row{0, "Time,X1,Y1,R1,G1,B1,Y1,C1,H1,dE00_1,X2,Y2,R2,G2,B2,Y2,C2,H2,dE00_2\r\n",
                ",512,300,200,120,90,52.88,31.55,120.28,,700,410,55,30,60,14.70,10.84,42.49,44.91"},
            Row{2, "Time,X1,Y1,R1,G1,B1,L*1,S1,h1,dE00_1,X2,Y2,R2,G2,B2,L*2,S2,h2,dE00_2\r\n",
                ",512,300,200,120,90,58.47,57.42,46.46,,700,410,55,30,60,15.84,82.59,321.71,44.91"},
        }) {
        TempDir dir;
        auto L = twoPoints(dir, r.model);
        EXPECT_EQ(extendedLogHeaderLine(logInputs(L->ui, L->st, L->averaging)), r.header)
            << r.model;
        EXPECT_EQ(extendedLogDataRow(logInputs(L->ui, L->st, L->averaging), kNow),
                  kStamp + std::string(r.values) + "\r\n")
            << r.model;
    }
}

// With the averaging set each point is compared with its own mean over the set: point 1 with
// (210, 110, 80), point 2 with itself.
TEST(ExtendedLog, DifferencesFollowTheAveragingSet) {
    TempDir dir;
    auto L = twoPoints(dir, 1);
    L->averaging.additions = 2;
    L->averaging.sumRed[1] = 420;
    L->averaging.sumGreen[1] = 220;
    L->averaging.sumBlue[1] = 160;
    L->averaging.sumRed[2] = 110;
    L->averaging.sumGreen[2] = 60;
    L->averaging.sumBlue[2] = 120;
    const std::string row = extendedLogDataRow(logInputs(L->ui, L->st, L->averaging), kNow);
    EXPECT_EQ(row.substr(row.size() - 47), "3.67,700,410,55,30,60,15.84,23.20,321.71,0.00\r\n");
}

TEST(ExtendedLog, TimeStampsCarryTheZone) {
    TempDir dir;
    auto L = twoPoints(dir, 1);
    L->st.points.count = 0;
    for (const auto& [offset, text] : {std::pair{0, "2027-01-02T03:04:05+00:00"},
                                       {-210, "2027-01-02T03:04:05-03:30"},
                                       {345, "2027-01-02T03:04:05+05:45"}}) {
        EXPECT_EQ(extendedLogDataRow(logInputs(L->ui, L->st, L->averaging),
                                     LocalTime{2027, 1, 2, 3, 4, 5, offset}),
                  std::string(text) + "\r\n");
    }
}

// The file: CSV beside (never in place of) the default log's name, no empty lines, rows stamped
// by the log's clock, a new header line only when the points or the model change the columns.
TEST(ExtendedLog, FileHasAHeaderLinePerColumnChange) {
    TempDir dir;
    auto L = twoPoints(dir, 1);
    L->st.points.count = 1;
    addRow(*L);
    L->ui.rgbBox.checked = true;  // a check box: the default log would start a new block
    L->log.writeHeader = true;
    addRow(*L);
    L->st.points.count = 2;  // a point more
    addRow(*L);
    L->st.views.colourModel = ColourModel::Ych;  // another model
    addRow(*L);
    EXPECT_EQ(L->log.filePath(), dir.file(kExtendedLogFileName));
    EXPECT_FALSE(fileExists(dir.file(kLogFileName)));
    const std::string one = std::string(kStamp) + ",512,300,200,120,90,58.47,41.01,46.46,\r\n";
    const std::string two =
        std::string(kStamp) +
        ",512,300,200,120,90,58.47,41.01,46.46,,700,410,55,30,60,15.84,23.20,321.71,44.91\r\n";
    const std::string twoInModel0 =
        std::string(kStamp) +
        ",512,300,200,120,90,52.88,31.55,120.28,,700,410,55,30,60,14.70,10.84,42.49,44.91\r\n";
    EXPECT_EQ(readFile(dir.file(kExtendedLogFileName)),
              kHeader1 + one + one + kHeader2 + two +
                  "Time,X1,Y1,R1,G1,B1,Y1,C1,H1,dE00_1,X2,Y2,R2,G2,B2,Y2,C2,H2,dE00_2\r\n" +
                  twoInModel0);
}

// "Save" then "Add": the earlier CSV is kept under the time it was set aside, with its own
// extension; a default log lying beside it is not touched.
TEST(ExtendedLog, AnEarlierFileIsKeptAsForTheDefaultLog) {
    TempDir dir;
    std::ofstream(dir.file(kLogFileName), std::ios::binary) << "\nX1;Y1;\n1;2;\n";
    auto L = twoPoints(dir, 1);
    L->st.points.count = 1;
    addRow(*L);
    pressSave(*L);
    EXPECT_NE(
        L->log.takeMessage().find("Closed the measurement log " + dir.file(kExtendedLogFileName)),
        std::string::npos);
    addRow(*L);
    const std::string row = std::string(kStamp) + ",512,300,200,120,90,58.47,41.01,46.46,\r\n";
    EXPECT_EQ(readFile(dir.file("Data_MultPatchMode-20261219-143005.csv")), kHeader1 + row);
    EXPECT_EQ(readFile(dir.file(kExtendedLogFileName)), kHeader1 + row);
    EXPECT_NE(L->log.takeMessage().find("Kept the earlier measurement log as " +
                                        dir.file("Data_MultPatchMode-20261219-143005.csv")),
              std::string::npos);
    EXPECT_EQ(readFile(dir.file(kLogFileName)), "\nX1;Y1;\n1;2;\n");
    EXPECT_EQ(keptLogFileName(kExtendedLogFileName, kNow, 3),
              "Data_MultPatchMode-20261219-143005-3.csv");
}

// Nowhere to write in the log's folder: the CSV goes to the home folder and the user is told;
// with nowhere at all its lines are kept and written, header first, once a folder takes them.
TEST(ExtendedLog, FailuresAreHandledAsForTheDefaultLog) {
    TempDir work;
    TempDir home;
    TempDir later;
    std::ofstream(work.file("plain-file")) << "x";
    const std::string impossible = work.file("plain-file") + "/logs";
    auto L = twoPoints(work, 1);
    L->st.points.count = 1;
    const std::string row = std::string(kStamp) + ",512,300,200,120,90,58.47,41.01,46.46,\r\n";
    {
        ScopedEnv env("HOME", home.path());
        L->log.setDirectory(impossible);
        addRow(*L);
        EXPECT_EQ(readFile(home.file(kExtendedLogFileName)), kHeader1 + row);
        EXPECT_NE(L->log.takeMessage().find(home.file(kExtendedLogFileName)), std::string::npos);
        pressSave(*L);
        L->log.takeMessage();
    }
    ScopedEnv env("HOME", impossible + "-home");
    addRow(*L);
    addRow(*L);
    EXPECT_FALSE(L->log.isOpen());
    EXPECT_EQ(L->log.pendingBytes(), std::string(kHeader1).size() + 2 * row.size());
    EXPECT_NE(L->log.takeMessage().find("kept"), std::string::npos);
    L->log.setDirectory(later.path());
    addRow(*L);
    EXPECT_EQ(readFile(later.file(kExtendedLogFileName)), kHeader1 + row + row + row);
}

}  // namespace
}  // namespace hueloupe
