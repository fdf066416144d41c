// The averaging and log buttons: "+" runs a pass at once, snapshots both windows and fills the
// clipboard; holding "X" shows that snapshot and stops sampling; "Add" and "Save" write the
// log and report trouble without blocking.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ui/bitmap_image.h"
#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

using test::UiFixture;

void pickAt(UiFixture& f, int x, int y) {
    f.pointAt(x, y);
    f.tick();
    test::typeKey(&f.w(), Qt::Key_Q, QStringLiteral("q"));
}

QWidget* button(UiFixture& f, const char* name) {
    return f.child<QPushButton>(name);
}

class Averaging : public ::testing::Test {
protected:
    Averaging() : f(/*show=*/true, /*driveTimers=*/true) {
        f.passSplash();
        pickAt(f, 120, 120);
        pickAt(f, 220, 120);
    }
    UiFixture f;
};

TEST_F(Averaging, PlusAddsSnapshotsBothWindowsAndFillsTheClipboard) {
    static_cast<QPushButton*>(button(f, "averageAddButton"))->click();
    EXPECT_EQ(f.L.averaging.additions, 1);
    EXPECT_FALSE(f.L.averaging.takingSnapshot);
    // The pass ran inside the press: the red patch's mean is in the set.
    EXPECT_DOUBLE_EQ(f.L.averaging.sumRed[1], 255.0);

    const BgraBitmap& main = f.L.averaging.mainSnapshot;
    EXPECT_EQ(QSize(main.width(), main.height()), f.w().size());
    EXPECT_EQ(QSize(f.L.averaging.overlaySnapshot.width(), f.L.averaging.overlaySnapshot.height()),
              f.scope().size());
    // The snapshot is the window as it is shown.
    EXPECT_EQ(toQImage(main), f.w().grab().toImage().convertToFormat(QImage::Format_ARGB32));

    const QImage clip = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(clip.isNull());
    EXPECT_EQ(clip.convertToFormat(QImage::Format_ARGB32), toQImage(main));
}

TEST_F(Averaging, HoldingXShowsTheSnapshotAndStopsSampling) {
    static_cast<QPushButton*>(button(f, "averageAddButton"))->click();
    const QImage snapshot = toQImage(f.L.averaging.mainSnapshot);
    // The views change after the snapshot: the pointer moves to the blue square.
    f.pointAt(320, 120);
    f.tick();
    ASSERT_NE(f.w().grab().toImage().convertToFormat(QImage::Format_ARGB32), snapshot);

    QWidget* x = button(f, "averageDeleteButton");
    QTimer* samplingTimer = f.w().findChild<QTimer*>(QStringLiteral("samplingTimer"));
    test::press(x, Qt::LeftButton);
    EXPECT_TRUE(f.L.averaging.showingSnapshot);
    EXPECT_FALSE(samplingTimer->isActive());
    EXPECT_EQ(f.w().grab().toImage().convertToFormat(QImage::Format_ARGB32), snapshot);

    test::release(x, Qt::LeftButton);
    EXPECT_FALSE(f.L.averaging.showingSnapshot);
    EXPECT_TRUE(samplingTimer->isActive());
    EXPECT_NE(f.w().grab().toImage().convertToFormat(QImage::Format_ARGB32), snapshot);
}

TEST_F(Averaging, RightClickOnXClearsTheSetWithoutFreezing) {
    auto* plus = static_cast<QPushButton*>(button(f, "averageAddButton"));
    plus->click();
    plus->click();
    ASSERT_EQ(f.L.averaging.additions, 2);
    test::click(button(f, "averageDeleteButton"), Qt::RightButton);
    EXPECT_EQ(f.L.averaging.additions, 0);
    EXPECT_FALSE(f.L.averaging.showingSnapshot);
    EXPECT_TRUE(f.w().findChild<QTimer*>(QStringLiteral("samplingTimer"))->isActive());
}

TEST(AveragingInLineMode, PlusOnlySnapshots) {
    UiFixture f;
    static_cast<QPushButton*>(f.child<QPushButton>("averageAddButton"))->click();
    EXPECT_EQ(f.L.averaging.additions, 0);
    EXPECT_EQ(f.L.averaging.mainSnapshot.width(), f.w().width());
}

class Log : public ::testing::Test {
protected:
    Log() {
        f.L.log.setDirectory(dir.path().toStdString());
        f.passSplash();
    }
    QString logText() {
        QFile file(dir.filePath(QString::fromLatin1(kLogFileName)));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    QTemporaryDir dir;
    UiFixture f;
};

TEST_F(Log, AddWritesOneRowOnTheNextTickAndSaveCloses) {
    auto* add = f.child<QPushButton>("logAppendButton");
    auto* save = f.child<QPushButton>("logSaveButton");
    EXPECT_FALSE(add->isEnabled());
    pickAt(f, 120, 120);
    ASSERT_TRUE(add->isEnabled());

    add->click();
    EXPECT_TRUE(save->isEnabled());
    f.tick();
    // rgbBox is the only checked box: R, G, B and the position of point 1.
    EXPECT_EQ(logText(), QStringLiteral("\nR1;G1;B1;X1;Y1;\n255;0;0;120;120;\n"));

    save->click();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(f.L.log.isOpen());
}

TEST_F(Log, TroubleWithTheFileIsToldInTheCaptionWhileSamplingGoesOn) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    f.L.log.setDirectory(dir.filePath(QStringLiteral("missing/folder")).toStdString());
    pickAt(f, 120, 120);
    f.child<QPushButton>("logAppendButton")->click();
    f.tick();
    qputenv("HOME", oldHome);

    EXPECT_TRUE(f.w().windowTitle().startsWith(
        QStringLiteral("hueLOUPE: multi patch mode / YCbCr / YCH, REC709")));
    EXPECT_TRUE(f.w().windowTitle().contains(home.path())) << f.w().windowTitle().toStdString();
    EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath(QString::fromLatin1(kLogFileName))));
    // Sampling goes on: the next pick is taken.
    pickAt(f, 220, 120);
    EXPECT_EQ(f.L.st.points.count, 2);
}

}  // namespace
}  // namespace hueloupe
