// The command-line options that choose what a run starts with (core/shell/start_options.h):
// declared on the program's parser, read back from it, and described in the usage text.
#pragma once

#include <QCommandLineParser>
#include <QString>

#include "core/shell/start_options.h"

namespace hueloupe {

// Adds --patch-size, --colour-model, --log-format, --scope-targets and --level-scale to the
// parser.
void addStartFlags(QCommandLineParser& parser);
// Reads them into options; false with a message the user should hear about for a bad value.
bool readStartFlags(const QCommandLineParser& parser, StartOptions& options, QString* error);
// Their lines of the usage text.
QString startFlagsUsage();

}  // namespace hueloupe
