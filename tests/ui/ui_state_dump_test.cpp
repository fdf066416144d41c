// The state file for end-to-end checks: what it says about the windows and the points, and
// that it is replaced whole.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "ui/state_dump.h"
#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

// The file's bytes; empty when it cannot be read.
QByteArray fileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject parsed(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

TEST(StateDump, DescribesCaptionsReadoutsModeAndPoints) {
    Loupe L;
    L.ui.mainWindow.caption = "hueLOUPE: multi patch mode / YCbCr / YCH, REC709";
    L.ui.rgbReadoutLabel.caption = "R 255\nG 0\nB 0";
    L.ui.selectionLabel.caption = "1 of 2";
    L.ui.mode = MeasuringMode::MultiPatch;
    L.st.views.colourModel = ColourModel::Lch;
    L.st.points.count = 2;
    L.st.points.x[1] = 10;
    L.st.points.y[1] = 20;
    L.st.points.x[2] = -100;
    L.st.points.y[2] = -100;
    L.st.points.x[3] = 99;  // beyond count: not a point

    const QJsonObject o = parsed(stateJson(L, QStringLiteral("note")));
    EXPECT_EQ(o["mainCaption"].toString(),
              QStringLiteral("hueLOUPE: multi patch mode / YCbCr / YCH, REC709"));
    EXPECT_EQ(o["labels"].toObject()["rgbReadout"].toString(), QStringLiteral("R 255\nG 0\nB 0"));
    EXPECT_EQ(o["labels"].toObject()["selection"].toString(), QStringLiteral("1 of 2"));
    EXPECT_EQ(o["mode"].toString(), QStringLiteral("multi patch"));
    EXPECT_EQ(o["colourModel"].toInt(), 1);
    EXPECT_EQ(o["pointCount"].toInt(), 2);
    EXPECT_EQ(o["points"].toArray(), (QJsonArray{QJsonArray{10, 20}, QJsonArray{-100, -100}}));
    EXPECT_EQ(o["message"].toString(), QStringLiteral("note"));
}

TEST(StateDump, FileIsReplacedWholeAndNoTemporaryStaysBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.json"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(10000, 'x'));  // longer than the new content
    }
    Loupe L;
    L.st.points.count = 0;
    QString error;
    ASSERT_TRUE(writeStateFile(path, L, {}, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(parsed(file.readAll())["pointCount"].toInt(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("state.json")});
}

// The error names the file the user asked for (not its temporary) and why, whether the
// temporary cannot be created or cannot take the name.
TEST(StateDump, UnwritablePlaceIsReportedWithTheFileAndTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a-folder/inside")));
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("no/such/folder/state.json")), "No such file or directory"},
        {dir.filePath(QStringLiteral("a-folder")), "Is a directory"},
    };
    Loupe L;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_FALSE(writeStateFile(c.path, L, {}, &error));
        EXPECT_EQ(error,
                  QStringLiteral("cannot write %1: %2").arg(c.path, QLatin1String(c.reason)));
        EXPECT_FALSE(QFile::exists(c.path + QStringLiteral(".part")));
    }
}

// The running window's writer: a change count that moved with the same content leaves the file
// alone; new content replaces it; a failed write is tried again at the next update.
TEST(StateDump, WriterRewritesTheFileOnlyWhenItsContentChanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.json"));
    const auto onDisk = [&] { return fileContent(path); };
    Loupe L;
    StateFileWriter writer(path);
    QString error;
    ASSERT_TRUE(writer.update(L, {}, 1, &error)) << error.toStdString();
    EXPECT_EQ(onDisk(), stateJson(L));
    ASSERT_TRUE(writer.update(L, {}, 2, &error));
    EXPECT_EQ(writer.writes(), 1u) << "same content, written again";

    L.ui.selectionLabel.caption = "1 of 1";
    ASSERT_TRUE(writer.update(L, QStringLiteral("note"), 3, &error));
    EXPECT_EQ(writer.writes(), 2u);
    EXPECT_EQ(onDisk(), stateJson(L, QStringLiteral("note")));
    EXPECT_EQ(parsed(onDisk())["labels"].toObject()["selection"].toString(),
              QStringLiteral("1 of 1"));
}

// A script measuring the program's cost holds the file after setting its scene up: no change
// reaches the file while FILE.hold exists, and the first update after it is gone writes the
// state of then.
TEST(StateDump, HeldFileIsLeftAloneUntilTheHoldIsGone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.json"));
    const QString hold = path + QStringLiteral(".hold");
    const auto onDisk = [&] { return fileContent(path); };
    Loupe L;
    StateFileWriter writer(path);
    QString error;
    ASSERT_TRUE(writer.update(L, {}, 1, &error)) << error.toStdString();
    const QByteArray before = onDisk();
    QFile holdFile(hold);
    ASSERT_TRUE(holdFile.open(QIODevice::WriteOnly));
    holdFile.close();
    L.ui.selectionLabel.caption = "1 of 1";
    ASSERT_TRUE(writer.update(L, {}, 2, &error));
    L.ui.selectionLabel.caption = "1 of 2";
    ASSERT_TRUE(writer.update(L, {}, 3, &error));
    EXPECT_EQ(writer.writes(), 1u);
    EXPECT_EQ(onDisk(), before);
    ASSERT_TRUE(QFile::remove(hold));
    ASSERT_TRUE(writer.update(L, {}, 3, &error)) << "the same count as the last held update";
    EXPECT_EQ(writer.writes(), 2u);
    EXPECT_EQ(parsed(onDisk())["labels"].toObject()["selection"].toString(),
              QStringLiteral("1 of 2"));
}

TEST(StateDump, WriterTriesAgainAfterAFailedWrite) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("later"));
    Loupe L;
    StateFileWriter writer(folder + QStringLiteral("/state.json"));
    QString error;
    EXPECT_FALSE(writer.update(L, {}, 1, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("cannot write ") + folder)) << error.toStdString();
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(writer.update(L, {}, 1, &error)) << "the same count after a failure";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/state.json")));
    EXPECT_EQ(writer.writes(), 1u);
}

}  // namespace
}  // namespace hueloupe
