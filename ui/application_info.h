// Who the program is to the desktop: the application id that names its desktop entry, its
// AppStream file and its portal sessions, and the version it was built as.
#pragma once

#include <QString>

namespace hueloupe {

// Reverse-DNS: resources/<id>.desktop, resources/<id>.metainfo.xml and the icon names use it.
inline constexpr const char* kApplicationId = "io.github.hueloupe.HueLoupe";

// The version of the build, CMake's project(VERSION), for example "0.1.0".
QString programVersion();

// What --version prints: "hueLOUPE 0.1.0" and a line feed.
QString versionText();

}  // namespace hueloupe
