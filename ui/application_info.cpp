/*
 * Turns the build's HUELOUPE_VERSION macro into QStrings; compilation stops with an error when it
 * is not defined.
 */
#include "ui/application_info.h"

#ifndef HUELOUPE_VERSION
#error "HUELOUPE_VERSION comes from the top-level project(VERSION)"
#endif

namespace hueloupe {

QString programVersion() {
    return QStringLiteral(HUELOUPE_VERSION);
}

QString versionText() {
    return QStringLiteral("hueLOUPE %1\n").arg(programVersion());
}

}  // namespace hueloupe
