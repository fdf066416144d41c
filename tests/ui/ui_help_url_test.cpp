// Where the "Help" label leads: a URL as it is, a path as a file, a file name looked up in
// the program's folder and then the data folder, and the environment's override.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/help_url.h"
#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

// Creates an empty file, closed when the local QFile goes out of scope. A failed ASSERT_TRUE
// returns from this helper only, so the caller carries on and fails later at its own checks.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The two folders are filled unevenly on purpose: help.html is only in the second, so finding it
// proves that the search goes on past a folder without the file, while both.html is in both, so
// the result shows which folder wins.
class HelpUrlResolution : public ::testing::Test {
protected:
    HelpUrlResolution() {
        QDir().mkpath(first.path());
        touch(QDir(second.path()).filePath(QStringLiteral("help.html")));
        touch(QDir(first.path()).filePath(QStringLiteral("both.html")));
        touch(QDir(second.path()).filePath(QStringLiteral("both.html")));
    }
    // The order here is the search order the tests rely on.
    QStringList folders() const { return {first.path(), second.path()}; }
    QTemporaryDir first;
    QTemporaryDir second;
};

TEST_F(HelpUrlResolution, UrlsAreUsedAsTheyStand) {
    for (const char* url : {"https://example.org/hueloupe/help.html", "file:///opt/help.html"}) {
        EXPECT_EQ(resolveHelpUrl(url, folders()), QUrl(QString::fromLatin1(url))) << url;
    }
}

TEST_F(HelpUrlResolution, AbsolutePathBecomesAFileUrlEvenIfMissing) {
    // The ".." is folded away, so /opt/../srv/help.html becomes /srv/help.html, and the folders
    // play no part.
    EXPECT_EQ(resolveHelpUrl("/opt/../srv/help.html", folders()),
              QUrl::fromLocalFile(QStringLiteral("/srv/help.html")));
}

TEST_F(HelpUrlResolution, RelativeNameIsTheFirstExistingFileInTheFolders) {
    EXPECT_EQ(resolveHelpUrl("help.html", folders()),
              QUrl::fromLocalFile(QDir(second.path()).filePath(QStringLiteral("help.html"))));
    EXPECT_EQ(resolveHelpUrl("both.html", folders()),
              QUrl::fromLocalFile(QDir(first.path()).filePath(QStringLiteral("both.html"))));
}

TEST_F(HelpUrlResolution, MissingOrEmptyGivesNoUrl) {
    EXPECT_TRUE(resolveHelpUrl("nowhere.html", folders()).isEmpty());
    EXPECT_TRUE(resolveHelpUrl("", folders()).isEmpty());
    // With no folders to search, even a name the fixture has created gives an empty URL.
    EXPECT_TRUE(resolveHelpUrl("help.html", {}).isEmpty());
}

TEST(HelpUrlSetting, EnvironmentOverridesOnlyWhenSet) {
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the restore at the end depends on that difference.
    const QByteArray saved = qgetenv(kHelpUrlVariable);
    qputenv(kHelpUrlVariable, "https://example.org/other.html");
    EXPECT_EQ(helpSettingFromEnvironment(kDefaultHelpUrl), "https://example.org/other.html");
    // A variable that is set but empty counts as not set, so the default stands.
    qputenv(kHelpUrlVariable, "");
    EXPECT_EQ(helpSettingFromEnvironment(kDefaultHelpUrl), kDefaultHelpUrl);
    qunsetenv(kHelpUrlVariable);
    EXPECT_EQ(helpSettingFromEnvironment(kDefaultHelpUrl), kDefaultHelpUrl);
    // Null means the variable was unset before the test, which is how the step above has left it.
    if (!saved.isNull()) {
        qputenv(kHelpUrlVariable, saved);
    }
}

TEST(HelpUrlSetting, ProgramFolderComesBeforeTheDataFolders) {
    const QStringList folders = helpSearchFolders();
    // Must stop the test on failure, since folders[0] is read next.
    ASSERT_GE(folders.size(), 2);
    EXPECT_EQ(folders[0], QCoreApplication::applicationDirPath());
    EXPECT_EQ(folders, helpSearchFolders(QCoreApplication::applicationDirPath()));
}

// A prefix laid out as the install rules lay it out (bin/hueloupe, share/hueloupe/help.html),
// wherever it was unpacked.
TEST(HelpUrlSetting, InstalledPageIsFoundFromTheProgramsFolder) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("share/hueloupe")));
    touch(root.filePath(QStringLiteral("share/hueloupe/help.html")));
    // The program's folder is bin, which has no page yet, so the search has to reach
    // share/hueloupe under the same prefix.
    EXPECT_EQ(
        resolveHelpUrl(kDefaultHelpUrl, helpSearchFolders(root.filePath(QStringLiteral("bin")))),
        QUrl::fromLocalFile(root.filePath(QStringLiteral("share/hueloupe/help.html"))));
    // A page beside the program (a build tree) is taken first.
    touch(root.filePath(QStringLiteral("bin/help.html")));
    // The same call as before now gives another answer, so the lookup must check the disk each
    // time.
    EXPECT_EQ(
        resolveHelpUrl(kDefaultHelpUrl, helpSearchFolders(root.filePath(QStringLiteral("bin")))),
        QUrl::fromLocalFile(root.filePath(QStringLiteral("bin/help.html"))));
}

}  // namespace
}  // namespace hueloupe
