// Where the "Help" label leads. The setting holds a URL or a file name; a relative file name
// is looked up beside the program first (a build tree), then in the data folder of the prefix
// the program is installed in, then in the data folder it was configured for.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>

namespace hueloupe {

// The environment variable that overrides the setting's value.
inline constexpr const char* kHelpUrlVariable = "HUELOUPE_HELP_URL";

// The setting's value after the environment override: the variable when it is set and not
// empty, otherwise setting.
std::string helpSettingFromEnvironment(const std::string& setting);

// The folders a relative help file is looked up in, in order: programFolder, the data folder
// beside it in an installed prefix (bin/../share/hueloupe), the configured data folder.
QStringList helpSearchFolders(const QString& programFolder);

// The same for this program's folder (none without an application object).
QStringList helpSearchFolders();

// Resolves the setting: a value with a URL scheme is used as it is, an absolute path becomes a
// file URL, a relative path is the first existing file in folders. Returns an empty URL when a
// relative file exists in none of them.
QUrl resolveHelpUrl(const std::string& setting, const QStringList& folders);

}  // namespace hueloupe
