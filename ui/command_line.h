// The program's command line: options, their parsing and the usage text. Parsing needs no
// application object, so main() can choose the window-system platform from the result.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/shell/start_options.h"

namespace hueloupe {

// The most sampling passes a snapshot run takes (--passes); more would only keep it busy for
// hours without changing the pictures.
inline constexpr int kMaxPasses = 1000000;

struct CommandLine {
    QString screenImage;            // --screen-image: a still image stands in for the screen
    std::optional<QPoint> pointer;  // --pointer: a fixed pointer position
    QString snapshotDir;            // --snapshot: headless run writing pictures
    int passes = 3;                 // --passes
    bool multiPatch = false;        // --multi-patch
    bool noisePanel = false;        // --noise-panel
    std::vector<QPoint> picks;      // --line (two points) and --points, in that order
    QString dumpState;              // --dump-state
    QString screenSource = QStringLiteral("auto");  // --screen-source: auto, x11 or portal
    bool plainKeys = true;                          // off with --no-plain-keys
    bool displayValues = false;                     // --values display
    QString displayProfile;                         // --display-profile
    StartOptions start;    // --patch-size, --colour-model, ...: what the run starts with
    bool help = false;     // --help
    bool version = false;  // --version
    // Qt's own options are accepted and left to QApplication; these two also decide how the
    // program starts (which window system, which X display the screen is captured from).
    QString qtPlatform;  // -platform
    QString qtDisplay;   // -display
};

// The options QApplication takes itself (-platform, -display, -style, -qwindowgeometry, ...),
// each given as "-name", "--name" or, when it has a value, also "-name=value".
struct QtOption {
    const char* name;
    bool hasValue;
};
const std::vector<QtOption>& qtStandardOptions();

// The arguments without the -platform option and its value: a headless run keeps Qt's
// offscreen platform whatever the command line asked for.
QStringList withoutPlatformOption(const QStringList& arguments);

// "X,Y" with whole numbers, blanks allowed around them.
std::optional<QPoint> parsePoint(const QString& text);
// "x,y;x,y;..." (at least one point).
std::optional<std::vector<QPoint>> parsePointList(const QString& text);

// Parses the arguments (the first is the program). Returns nothing and fills error on a
// mistake the user should hear about.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error);

QString usageText();

}  // namespace hueloupe
