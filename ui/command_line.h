// The program's command line: options, their parsing and the usage text. Parsing needs no
// application object, so main() can choose the window-system platform from the result.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace hueloupe {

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
    bool help = false;                              // --help
};

// "X,Y" with whole numbers, blanks allowed around them.
std::optional<QPoint> parsePoint(const QString& text);
// "x,y;x,y;..." (at least one point).
std::optional<std::vector<QPoint>> parsePointList(const QString& text);

// Parses the arguments (the first is the program). Returns nothing and fills error on a
// mistake the user should hear about.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error);

QString usageText();

}  // namespace hueloupe
