// The manual page follows the program's --help text: the same options, the same limits.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <string>

#include "ui/command_line.h"

namespace hueloupe {
namespace {

QString manualPage() {
    QFile file(QStringLiteral(HUELOUPE_SOURCE_DIR "/resources/hueloupe.1.in"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The long options a text names, each once, sorted and joined by blanks; roff writes a hyphen
// as "\-".
std::string longOptions(QString text) {
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    QStringList names;
    for (const QRegularExpressionMatch& m : option.globalMatch(text)) {
        names << m.captured(0);
    }
    names.removeDuplicates();
    names.sort();
    return names.join(QLatin1Char(' ')).toStdString();
}

TEST(ManualPage, NamesExactlyTheOptionsOfTheUsageText) {
    const QString page = manualPage();
    ASSERT_FALSE(page.isEmpty());
    const std::string usage = longOptions(usageText());
    EXPECT_NE(usage.find("--version"), std::string::npos) << usage;
    EXPECT_EQ(longOptions(page), usage);
}

TEST(ManualPage, GivesTheRangeOfPasses) {
    EXPECT_TRUE(manualPage().contains(QStringLiteral("0 to %1").arg(kMaxPasses)));
}

}  // namespace
}  // namespace hueloupe
