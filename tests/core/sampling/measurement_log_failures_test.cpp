// The measurement log when writing fails: the fallback to the home directory, lines kept in
// memory and written later in order, a full disk, and a file removed or replaced while open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

constexpr const char* kHeader = "\nX1;Y1;\n";

// One point whose row is "x;y;".
std::unique_ptr<Loupe> onePointLoupe(const std::string& directory) {
    auto L = makeLoupe(0);
    L->log.setDirectory(directory);
    L->st.points.count = 1;
    return L;
}

void addRow(Loupe& L, int x, int y) {
    setPoint(L, 1, {0, 0, 0, 0, 0, 0, x, y});
    pressAdd(L);
    runLogStepsOfPass(L);
}

// A directory that cannot be created: a path below a regular file (this holds for root too).
std::string impossibleDirectory(const TempDir& dir) {
    std::ofstream(dir.file("plain-file")) << "x";
    return dir.file("plain-file") + "/logs";
}

TEST(MeasurementLogFailures, UnwritableDirectoryFallsBackToHome) {
    TempDir work;
    TempDir home;
    ScopedEnv env("HOME", home.path());
    auto L = onePointLoupe(impossibleDirectory(work));

    addRow(*L, 1, 2);
    EXPECT_EQ(L->log.filePath(), home.file());
    EXPECT_EQ(readFile(home.file()), std::string(kHeader) + "1;2;\n");
    const std::string message = L->log.takeMessage();
    EXPECT_NE(message.find(home.file()), std::string::npos) << message;
    EXPECT_TRUE(L->log.takeMessage().empty());  // taking it clears it

    // The fallback is told once: a new file in the same place tells only what became of the
    // earlier one.
    pressSave(*L);
    addRow(*L, 3, 4);
    EXPECT_EQ(readFile(home.file()), std::string(kHeader) + "3;4;\n");
    const std::string later = L->log.takeMessage();
    EXPECT_EQ(later.find("instead"), std::string::npos) << later;
    EXPECT_NE(later.find("Kept the earlier measurement log as " + home.path()), std::string::npos)
        << later;
}

TEST(MeasurementLogFailures, ReadOnlyWorkingDirectoryFallsBackToHome) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind root";
    }
    TempDir work;
    TempDir home;
    ScopedEnv env("HOME", home.path());
    ASSERT_EQ(::chmod(work.path().c_str(), 0555), 0);
    auto L = onePointLoupe(work.path());
    addRow(*L, 1, 2);
    EXPECT_FALSE(fileExists(work.file()));
    EXPECT_EQ(readFile(home.file()), std::string(kHeader) + "1;2;\n");
    EXPECT_NE(L->log.takeMessage().find(home.file()), std::string::npos);
}

// Nowhere to write: nothing stops, the header and rows are kept and written, in order, once a
// later "Add" can create the file.
TEST(MeasurementLogFailures, LinesAreKeptUntilTheFileCanBeCreated) {
    TempDir work;
    TempDir good;
    ScopedEnv env("HOME", impossibleDirectory(work) + "-home");
    auto L = onePointLoupe(impossibleDirectory(work));

    addRow(*L, 1, 2);
    addRow(*L, 3, 4);
    EXPECT_FALSE(L->log.isOpen());
    EXPECT_EQ(L->log.pendingBytes(), std::string(kHeader).size() + 10);  // header, two rows
    EXPECT_FALSE(L->log.lastError().empty());
    EXPECT_NE(L->log.takeMessage().find("kept"), std::string::npos);
    EXPECT_FALSE(L->log.rowPending);  // the pass went on as usual

    L->log.setDirectory(good.path());
    addRow(*L, 5, 6);
    EXPECT_EQ(readFile(good.file()), std::string(kHeader) + "1;2;\n3;4;\n5;6;\n");
    EXPECT_EQ(L->log.pendingBytes(), 0u);
    EXPECT_TRUE(L->log.lastError().empty());
}

// A full disk (the log name pointing at /dev/full): lines are kept; once the name is freed the
// next write creates a real file holding everything, header first.
TEST(MeasurementLogFailures, FullDiskKeepsLinesAndRetries) {
    if (!fileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    TempDir work;
    ASSERT_EQ(::symlink("/dev/full", work.file().c_str()), 0);
    auto L = onePointLoupe(work.path());

    addRow(*L, 1, 2);
    EXPECT_TRUE(L->log.isOpen());
    EXPECT_GT(L->log.pendingBytes(), 0u);
    EXPECT_NE(L->log.lastError().find("No space"), std::string::npos) << L->log.lastError();
    EXPECT_FALSE(L->log.takeMessage().empty());

    ASSERT_EQ(::unlink(work.file().c_str()), 0);
    addRow(*L, 3, 4);
    EXPECT_EQ(readFile(work.file()), std::string(kHeader) + "1;2;\n3;4;\n");
    EXPECT_EQ(L->log.pendingBytes(), 0u);
}

// Lines that never reached the closed file go first into the next one, under their header.
TEST(MeasurementLogFailures, KeptLinesSurviveSaveAndANewFile) {
    if (!fileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    TempDir work;
    auto L = onePointLoupe(work.path());
    addRow(*L, 1, 2);  // header and this row reach the disk
    ASSERT_EQ(::unlink(work.file().c_str()), 0);
    ASSERT_EQ(::symlink("/dev/full", work.file().c_str()), 0);
    addRow(*L, 3, 4);  // the file is "created again" on a full disk: kept
    pressSave(*L);
    EXPECT_GT(L->log.pendingBytes(), 0u);

    ASSERT_EQ(::unlink(work.file().c_str()), 0);
    L->ui.rgbBox.checked = true;
    setPoint(*L, 1, {0, 9, 8, 7, 0, 0, 5, 6});
    pressAdd(*L);
    runLogStepsOfPass(*L);
    EXPECT_EQ(readFile(work.file()),
              std::string(kHeader) + "3;4;\n" + "\nR1;G1;B1;X1;Y1;\n9;8;7;5;6;\n");
}

// Lines still kept when the program ends get a last attempt into the file they belong to.
TEST(MeasurementLogFailures, KeptLinesGetALastAttemptAtTheEnd) {
    if (!fileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    TempDir work;
    ASSERT_EQ(::symlink("/dev/full", work.file().c_str()), 0);
    {
        auto L = onePointLoupe(work.path());
        addRow(*L, 1, 2);
        pressSave(*L);
        ASSERT_GT(L->log.pendingBytes(), 0u);
        ASSERT_EQ(::unlink(work.file().c_str()), 0);
    }
    EXPECT_EQ(readFile(work.file()), std::string(kHeader) + "1;2;\n");
}

// Removed while open: the next write creates the file again and labels the rows that follow
// with the current header; nothing goes into the unlinked file.
TEST(MeasurementLogFailures, RemovedFileIsCreatedAgain) {
    TempDir work;
    auto L = onePointLoupe(work.path());
    addRow(*L, 1, 2);
    ASSERT_EQ(::unlink(work.file().c_str()), 0);
    L->log.takeMessage();

    addRow(*L, 3, 4);
    EXPECT_EQ(readFile(work.file()), std::string(kHeader) + "3;4;\n");
    EXPECT_NE(L->log.takeMessage().find("removed"), std::string::npos);
    addRow(*L, 5, 6);
    EXPECT_EQ(readFile(work.file()), std::string(kHeader) + "3;4;\n5;6;\n");
    EXPECT_TRUE(L->log.takeMessage().empty());
}

// Replaced while open (another file moved onto the name): rows are added to the new file,
// which is not truncated.
TEST(MeasurementLogFailures, ReplacedFileIsAppendedTo) {
    TempDir work;
    auto L = onePointLoupe(work.path());
    addRow(*L, 1, 2);
    std::ofstream(work.file("other.txt")) << "kept\n";
    std::filesystem::rename(work.file("other.txt"), work.file());

    addRow(*L, 3, 4);
    EXPECT_EQ(readFile(work.file()), std::string("kept\n") + kHeader + "3;4;\n");
}

}  // namespace
}  // namespace hueloupe
