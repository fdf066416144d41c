// The measurement log never replaces measurements: a file that holds data is kept under the
// time it was set aside before a new one starts (at the first "Add" of a run and after "Save"),
// a taken name gets a number and is never overwritten, an empty file is simply started over,
// and an earlier file that cannot be kept stays whole while the new lines wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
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
using logtest::setPoint;
using logtest::TempDir;

constexpr const char* kHeader = "\nX1;Y1;\n";
constexpr LocalTime kSetAside{2026, 12, 19, 14, 30, 5};
constexpr const char* kKeptName = "Data_MultPatchMode-20261219-143005.txt";

std::unique_ptr<Loupe> onePointLoupe(const TempDir& dir, LocalTime now = kSetAside) {
    auto L = makeLoupe(0);
    L->log.setDirectory(dir.path());
    L->log.setClock([now] { return now; });
    L->st.points.count = 1;
    return L;
}

void addRow(Loupe& L, int x, int y) {
    setPoint(L, 1, {0, 0, 0, 0, 0, 0, x, y});
    pressAdd(L);
    runLogStepsOfPass(L);
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> namesIn(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(MeasurementLogKeeping, KeptNamesCarryTheTimeAndThenACopyNumber) {
    EXPECT_EQ(keptLogFileName(kSetAside, 1), kKeptName);
    EXPECT_EQ(keptLogFileName(kSetAside, 2), "Data_MultPatchMode-20261219-143005-2.txt");
    EXPECT_EQ(keptLogFileName(LocalTime{2027, 1, 2, 3, 4, 5}, 12),
              "Data_MultPatchMode-20270102-030405-12.txt");
}

// The first "Add" of a run finds the file of an earlier run: it is kept byte for byte under the
// time it was set aside, the window is told its full path, and the new file starts as always.
TEST(MeasurementLogKeeping, AnEarlierRunsFileIsKeptUnderTheTimeItWasSetAside) {
    TempDir dir;
    const std::string earlier = std::string(kHeader) + "1;2;\n3;4;\n";
    writeFile(dir.file(), earlier);
    auto L = onePointLoupe(dir);

    addRow(*L, 5, 6);
    EXPECT_EQ(readFile(dir.file(kKeptName)), earlier);
    EXPECT_EQ(readFile(dir.file()), std::string(kHeader) + "5;6;\n");
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{kLogFileName, kKeptName}));
    const std::string message = L->log.takeMessage();
    EXPECT_NE(message.find("Kept the earlier measurement log as " + dir.file(kKeptName)),
              std::string::npos)
        << message;

    // Rows after the first go on into the new file; nothing more is kept.
    addRow(*L, 7, 8);
    EXPECT_EQ(readFile(dir.file()), std::string(kHeader) + "5;6;\n7;8;\n");
    EXPECT_EQ(namesIn(dir).size(), 2u);
    EXPECT_TRUE(L->log.takeMessage().empty());
}

// "Save" says which file it closed; the next "Add" keeps that file before it starts a new one.
TEST(MeasurementLogKeeping, SaveNamesTheClosedFileAndTheNextAddKeepsIt) {
    TempDir dir;
    int calls = 0;
    auto L = onePointLoupe(dir);
    L->log.setClock([&calls] { return LocalTime{2026, 3, 4, 9, 8, 7 + calls++}; });

    addRow(*L, 1, 2);
    EXPECT_TRUE(L->log.takeMessage().empty()) << "no earlier file, nothing to say";
    pressSave(*L);
    EXPECT_EQ(L->log.takeMessage(), "Closed the measurement log " + dir.file());

    addRow(*L, 3, 4);
    const std::string kept = "Data_MultPatchMode-20260304-090807.txt";
    EXPECT_EQ(readFile(dir.file(kept)), std::string(kHeader) + "1;2;\n");
    EXPECT_EQ(readFile(dir.file()), std::string(kHeader) + "3;4;\n");
    EXPECT_NE(L->log.takeMessage().find(dir.file(kept)), std::string::npos);

    pressSave(*L);
    addRow(*L, 5, 6);
    EXPECT_EQ(readFile(dir.file("Data_MultPatchMode-20260304-090808.txt")),
              std::string(kHeader) + "3;4;\n");
    EXPECT_EQ(readFile(dir.file(kept)), std::string(kHeader) + "1;2;\n");
    EXPECT_EQ(readFile(dir.file()), std::string(kHeader) + "5;6;\n");
    EXPECT_EQ(calls, 2) << "the clock is read once per kept file";
}

// Names already taken (a kept file, a link that points nowhere, a folder) are passed over and
// left exactly as they were; the next free number is used.
TEST(MeasurementLogKeeping, ATakenNameGetsTheNextNumberAndNothingIsOverwritten) {
    TempDir dir;
    const std::string first = dir.file(kKeptName);
    const std::string second = dir.file("Data_MultPatchMode-20261219-143005-2.txt");
    const std::string third = dir.file("Data_MultPatchMode-20261219-143005-3.txt");
    writeFile(first, "kept first\n");
    ASSERT_EQ(::symlink("nowhere", second.c_str()), 0);
    ASSERT_EQ(::mkdir(third.c_str(), 0755), 0);
    writeFile(dir.file(), "earlier\n");
    auto L = onePointLoupe(dir);

    addRow(*L, 1, 2);
    const std::string fourth = dir.file("Data_MultPatchMode-20261219-143005-4.txt");
    EXPECT_EQ(readFile(fourth), "earlier\n");
    EXPECT_NE(L->log.takeMessage().find(fourth), std::string::npos);
    EXPECT_EQ(readFile(first), "kept first\n");
    char target[16] = {};
    EXPECT_EQ(::readlink(second.c_str(), target, sizeof target - 1), 7);
    EXPECT_STREQ(target, "nowhere");
    EXPECT_TRUE(std::filesystem::is_directory(third));

    // Within the same second the next file set aside takes the number after.
    pressSave(*L);
    addRow(*L, 3, 4);
    EXPECT_EQ(readFile(dir.file("Data_MultPatchMode-20261219-143005-5.txt")),
              std::string(kHeader) + "1;2;\n");
    EXPECT_EQ(readFile(fourth), "earlier\n");
    EXPECT_EQ(readFile(dir.file()), std::string(kHeader) + "3;4;\n");
}

// Nothing to keep: no file, or an empty one, is simply started; nothing is said about it.
TEST(MeasurementLogKeeping, AMissingOrEmptyFileIsStartedWithoutKeepingIt) {
    for (const bool emptyFileThere : {false, true}) {
        SCOPED_TRACE(emptyFileThere ? "empty file" : "no file");
        TempDir dir;
        if (emptyFileThere) {
            writeFile(dir.file(), "");
        }
        auto L = onePointLoupe(dir);
        addRow(*L, 1, 2);
        EXPECT_EQ(namesIn(dir), (std::set<std::string>{kLogFileName}));
        EXPECT_EQ(readFile(dir.file()), std::string(kHeader) + "1;2;\n");
        EXPECT_TRUE(L->log.takeMessage().empty());
    }
}

// A folder whose files may be written but which takes no new names (no renames in it): for a
// user, without write permission on it; for root, whom permissions do not bind, with the
// immutable attribute where the filesystem has one.
class NamesLocked {
public:
    explicit NamesLocked(const std::string& dir) : dir_(dir) {
        if (::geteuid() != 0) {
            byPermission_ = true;
            locked_ = ::chmod(dir.c_str(), 0555) == 0;
        } else {
            locked_ = setImmutable(true);
        }
    }
    ~NamesLocked() { unlock(); }
    NamesLocked(const NamesLocked&) = delete;
    NamesLocked& operator=(const NamesLocked&) = delete;

    bool locked() const { return locked_; }
    void unlock() {
        if (!locked_) {
            return;
        }
        locked_ = !(byPermission_ ? ::chmod(dir_.c_str(), 0755) == 0 : setImmutable(false));
    }

private:
    bool setImmutable(bool on) const {
        const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    std::string dir_;
    bool byPermission_ = false;
    bool locked_ = false;
};

// The earlier file cannot be moved aside: it is not truncated and not written to; the window
// hears why; the header and rows are kept, in order, and reach a new file once the earlier one
// can be kept.
TEST(MeasurementLogKeeping, AFileThatCannotBeKeptStaysWholeAndTheRowsWait) {
    TempDir dir;
    const std::string earlier = std::string(kHeader) + "1;2;\n";
    writeFile(dir.file(), earlier);
    NamesLocked lock(dir.path());
    if (!lock.locked()) {
        GTEST_SKIP() << "this filesystem cannot refuse renames in a folder to this user";
    }
    auto L = onePointLoupe(dir);

    addRow(*L, 3, 4);
    addRow(*L, 5, 6);
    EXPECT_EQ(readFile(dir.file()), earlier);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{kLogFileName}));
    EXPECT_EQ(L->log.pendingBytes(), std::string(kHeader).size() + 10);
    EXPECT_FALSE(L->log.isOpen());
    const std::string message = L->log.takeMessage();
    EXPECT_NE(message.find("cannot be kept"), std::string::npos) << message;
    EXPECT_NE(message.find(dir.file(kKeptName)), std::string::npos) << message;
    EXPECT_NE(message.find(::geteuid() == 0 ? "Operation not permitted" : "Permission denied"),
              std::string::npos)
        << message;
    EXPECT_FALSE(L->log.lastError().empty());

    // "Save" keeps the lines too and says so.
    pressSave(*L);
    EXPECT_EQ(readFile(dir.file()), earlier);
    EXPECT_NE(L->log.takeMessage().find("kept"), std::string::npos);

    lock.unlock();
    ASSERT_FALSE(lock.locked());
    addRow(*L, 7, 8);
    EXPECT_EQ(readFile(dir.file(kKeptName)), earlier);
    // The waiting lines come first; after "Save" the new rows start a header block as ever.
    EXPECT_EQ(readFile(dir.file()), std::string(kHeader) + "3;4;\n5;6;\n" + kHeader + "7;8;\n");
    EXPECT_EQ(L->log.pendingBytes(), 0u);
    EXPECT_TRUE(L->log.lastError().empty());
}

// Should the program end while the earlier file is still in the way, its last attempt puts the
// waiting lines after the earlier file's data rather than lose them.
TEST(MeasurementLogKeeping, LinesWaitingAtTheEndGoAfterTheEarlierData) {
    TempDir dir;
    const std::string earlier = std::string(kHeader) + "1;2;\n";
    writeFile(dir.file(), earlier);
    NamesLocked lock(dir.path());
    if (!lock.locked()) {
        GTEST_SKIP() << "this filesystem cannot refuse renames in a folder to this user";
    }
    {
        auto L = onePointLoupe(dir);
        addRow(*L, 3, 4);
        ASSERT_GT(L->log.pendingBytes(), 0u);
    }
    EXPECT_EQ(readFile(dir.file()), earlier + kHeader + "3;4;\n");
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{kLogFileName}));
}

}  // namespace
}  // namespace hueloupe
