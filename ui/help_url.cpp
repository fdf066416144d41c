#include "ui/help_url.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#ifndef HUELOUPE_DATADIR
#define HUELOUPE_DATADIR "/usr/local/share/hueloupe"
#endif

namespace hueloupe {

std::string helpSettingFromEnvironment(const std::string& setting) {
    const char* value = std::getenv(kHelpUrlVariable);
    if (value != nullptr && *value != '\0') {
        return value;
    }
    return setting;
}

QStringList helpSearchFolders() {
    QStringList folders;
    if (QCoreApplication::instance() != nullptr) {
        folders << QCoreApplication::applicationDirPath();
    }
    folders << QStringLiteral(HUELOUPE_DATADIR);
    return folders;
}

QUrl resolveHelpUrl(const std::string& setting, const QStringList& folders) {
    const QString value = QString::fromStdString(setting).trimmed();
    if (value.isEmpty()) {
        return {};
    }
    // "C:" style drive letters do not occur here; a scheme is two or more letters before ':'.
    const QUrl asUrl(value, QUrl::StrictMode);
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
