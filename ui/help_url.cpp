#include "ui/help_url.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#ifndef HUELOUPE_DATADIR
#define HUELOUPE_DATADIR "/usr/local/share/hueloupe"
#endif
// The data folder as seen from the program's folder in an installed prefix.
#ifndef HUELOUPE_DATADIR_FROM_BINDIR
#define HUELOUPE_DATADIR_FROM_BINDIR "../share/hueloupe"
#endif

namespace hueloupe {

std::string helpSettingFromEnvironment(const std::string& setting) {
    const char* value = std::getenv(kHelpUrlVariable);
    if (value != nullptr && *value != '\0') {
        return value;
    }
    return setting;
}

QStringList helpSearchFolders(const QString& programFolder) {
    QStringList folders;
    if (!programFolder.isEmpty()) {
        // A package built for one prefix and unpacked under another still finds its page.
        folders << programFolder
                << QDir::cleanPath(
                       QDir(programFolder).filePath(QStringLiteral(HUELOUPE_DATADIR_FROM_BINDIR)));
    }
    folders << QStringLiteral(HUELOUPE_DATADIR);
    folders.removeDuplicates();
    return folders;
}

QStringList helpSearchFolders() {
    return helpSearchFolders(QCoreApplication::instance() != nullptr
                                 ? QCoreApplication::applicationDirPath()
                                 : QString());
}

QUrl resolveHelpUrl(const std::string& setting, const QStringList& folders) {
    const QString value = QString::fromStdString(setting).trimmed();
    if (value.isEmpty()) {
        return {};
    }
    // "C:" style drive letters do not occur here; a scheme is two or more letters before ':'.
    QUrl asUrl(value, QUrl::StrictMode);
    if (asUrl.isValid() && asUrl.scheme().size() > 1) {
        return asUrl;
    }
    if (QDir::isAbsolutePath(value)) {
        return QUrl::fromLocalFile(QDir::cleanPath(value));
    }
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder), value);
        if (candidate.isFile()) {
            return QUrl::fromLocalFile(candidate.absoluteFilePath());
        }
    }
    return {};
}

}  // namespace hueloupe
