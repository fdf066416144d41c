// A small JSON picture of what the user sees (captions, readouts, points, mode), written after
// every tick for end-to-end tests and scripts. The file is replaced atomically, so a reader
// never sees half a state.
#pragma once

#include <QByteArray>
#include <QString>

namespace hueloupe {

struct Loupe;

// extra: a transient message shown to the user (empty when none), included as "message".
QByteArray stateJson(const Loupe& L, const QString& extra = {});
// Writes stateJson() to path through a temporary file and a rename. Returns false and fills
// error when the file cannot be written.
bool writeStateFile(const QString& path, const Loupe& L, const QString& extra, QString* error);

}  // namespace hueloupe
