// The application id names what the install rules ship beside the program: the desktop entry,
// the AppStream file and the icons. They must agree with the program's constant and with the
// pictures in the repository the AppStream file shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>

#include "ui/application_info.h"

namespace hueloupe {
namespace {

const QString kId = QString::fromLatin1(kApplicationId);

// HUELOUPE_SOURCE_DIR must be a string literal, since the slash is joined to it at compile time.
QString sourcePath(const QString& relative) {
    return QStringLiteral(HUELOUPE_SOURCE_DIR "/") + relative;
}

// A file that can't be opened gives the same empty string as an empty file, so each caller must
// turn empty text into a failure.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The keys of the [Desktop Entry] group.
std::map<QString, QString> desktopEntry(const QString& text) {
    std::map<QString, QString> keys;
    bool inEntry = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            // Every group header resets the flag, so an Exec or Icon key in a later group can't
            // replace the one of the main entry.
            inEntry = line == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.contains(QLatin1Char('='))) {
            // Split at the first equals sign only: "Exec=app --a=b" gives the key "Exec" and the
            // value "app --a=b". A repeated key keeps its last value.
            keys[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1);
        }
    }
    return keys;
}

struct Screenshot {
    QString url;
    int width = 0;
    int height = 0;
};

struct AppStreamFile {
    QString id;
    QString launchable;
    QString binary;
    std::vector<Screenshot> screenshots;
    bool wellFormed = false;
};

AppStreamFile readAppStream(const QString& path) {
    AppStreamFile result;
    QXmlStreamReader xml(readText(path));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto name = xml.name();
        // Only the first non-empty id counts; an id element further down must not replace it.
        if (name == QLatin1String("id") && result.id.isEmpty()) {
            result.id = xml.readElementText();
        } else if (name == QLatin1String("launchable") &&
                   xml.attributes().value(QLatin1String("type")) == QLatin1String("desktop-id")) {
            result.launchable = xml.readElementText();
        } else if (name == QLatin1String("binary")) {
            result.binary = xml.readElementText();
        } else if (name == QLatin1String("image")) {
            Screenshot shot;
            // The attributes are read before the text, because readElementText moves the reader on
            // to the end tag. A missing or non-numeric size becomes 0.
            shot.width = xml.attributes().value(QLatin1String("width")).toInt();
            shot.height = xml.attributes().value(QLatin1String("height")).toInt();
            shot.url = xml.readElementText();
            result.screenshots.push_back(shot);
        }
    }
    // atEnd is also true after a parse error, so the loop alone can't tell a complete file from a
    // broken one. Empty text from an unreadable file is an error here too.
    result.wellFormed = !xml.hasError();
    return result;
}

TEST(ApplicationId, NamesTheDesktopEntryWhichStartsTheProgram) {
    const QString text = readText(sourcePath(QStringLiteral("resources/%1.desktop").arg(kId)));
    ASSERT_FALSE(text.isEmpty()) << "no resources/" << kId.toStdString() << ".desktop";
    // Not const, because operator[] inserts an empty value for a missing key, which then fails the
    // comparison.
    auto entry = desktopEntry(text);
    EXPECT_EQ(entry[QStringLiteral("Icon")], kId);
    // Exec has to be the bare file name: a folder or an argument after it fails the test.
    EXPECT_EQ(entry[QStringLiteral("Exec")], QFileInfo(QStringLiteral(HUELOUPE_BINARY)).fileName());
}

TEST(ApplicationId, IsTheAppStreamIdAndItsLaunchable) {
    const AppStreamFile file =
        readAppStream(sourcePath(QStringLiteral("resources/%1.metainfo.xml").arg(kId)));
    ASSERT_TRUE(file.wellFormed);
    EXPECT_EQ(file.id, kId);
    EXPECT_EQ(file.launchable, kId + QStringLiteral(".desktop"));
    EXPECT_EQ(file.binary, QFileInfo(QStringLiteral(HUELOUPE_BINARY)).fileName());
}

TEST(ApplicationId, NamesTheIconsWhoseFoldersGiveTheirSize) {
    for (const int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        // The first arg fills both %1 places, the second %2: 48 gives "resources/icons/48x48/" and
        // then the id. An icon that doesn't load has width 0 and fails below.
        const QImage icon(
            sourcePath(QStringLiteral("resources/icons/%1x%1/%2.png").arg(size).arg(kId)));
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
        EXPECT_TRUE(icon.hasAlphaChannel());
    }
    const QString svg = readText(sourcePath(QStringLiteral("resources/icons/%1.svg").arg(kId)));
    EXPECT_TRUE(svg.contains(QStringLiteral("<svg"))) << "no scalable icon";
}

// The published screenshots are the repository's own pictures: each URL ends in a path of the
// repository, and the size the file states is the picture's.
TEST(AppStreamScreenshots, AreTheRepositorysPicturesAtTheirSizes) {
    const AppStreamFile file =
        readAppStream(sourcePath(QStringLiteral("resources/%1.metainfo.xml").arg(kId)));
    // Without this, an empty list would skip the loop and pass.
    ASSERT_FALSE(file.screenshots.empty());
    // The capture starts at "docs/", so an address ending in "/main/docs/a.png" yields
    // "docs/a.png", relative to the source folder.
    static const QRegularExpression published(QStringLiteral("^https://.*/main/(docs/.*\\.png)$"));
    for (const Screenshot& shot : file.screenshots) {
        SCOPED_TRACE(shot.url.toStdString());
        const QRegularExpressionMatch match = published.match(shot.url);
        ASSERT_TRUE(match.hasMatch());
        const QImage picture(sourcePath(match.captured(1)));
        // A picture that didn't load measures 0 by 0, which would equal the sizes of an image
        // element without width and height.
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(shot.width, picture.width());
        EXPECT_EQ(shot.height, picture.height());
    }
}

}  // namespace
}  // namespace hueloupe
