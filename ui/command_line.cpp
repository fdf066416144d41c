/*
 * Turns the argument list into a CommandLine value and holds the usage text. parseCommandLine
 * declares the program's own options, the start flags and Qt's options on one parser, copies the
 * values that need no check, then tests the others one by one; the first mistake ends parsing with
 * a message. The number, point and point-list helpers build on one another and report failure as
 * an empty optional, leaving the wording to their caller. withoutPlatformOption works on the raw
 * list and does not involve the parser.
 */
#include "ui/command_line.h"

#include <QCommandLineParser>

#include "ui/start_flags.h"

namespace hueloupe {

namespace {

// toInt returns 0 on failure, so only the ok flag tells a typed "0" from bad text. Empty text,
// "3.5" and numbers too large for an int all come back as nullopt.
std::optional<int> parseInt(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

// hasValue must be right for each name: with "style" marked as a flag, "-style fusion" would leave
// "fusion" as a stray word, which parseCommandLine refuses. The list is built on the first call
// and lives until the program ends, so the reference stays valid.
const std::vector<QtOption>& qtStandardOptions() {
    // QGuiApplication, QApplication and the X11 platform plug-in.
    static const std::vector<QtOption> options = {
        {"platform", true},      {"platformpluginpath", true},
        {"platformtheme", true}, {"plugin", true},
        {"qmljsdebugger", true}, {"qwindowgeometry", true},
        {"qwindowicon", true},   {"qwindowtitle", true},
        {"reverse", false},      {"session", true},
        {"display", true},       {"geometry", true},
        {"name", true},          {"title", true},
        {"visual", true},        {"style", true},
        {"stylesheet", true},    {"widgetcount", false},
        {"sync", false},         {"nograb", false},
        {"dograb", false},       {"testability", false},
    };
    return options;
}

QStringList withoutPlatformOption(const QStringList& arguments) {
    QStringList result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Index 0 is the program and is kept whatever it is called. The comparison is with the
        // whole word, so "-platformtheme" and "-platformpluginpath" stay in the list.
        if (i > 0 && (a == QLatin1String("-platform") || a == QLatin1String("--platform"))) {
            // {prog, -platform, xcb, --help} becomes {prog, --help}. When -platform is the last
            // argument, the index just runs past the end and the loop stops.
            ++i;  // and its value
            continue;
        }
        // The value is part of the same argument here, so the next one must not be skipped.
        if (i > 0 && (a.startsWith(QLatin1String("-platform=")) ||
                      a.startsWith(QLatin1String("--platform=")))) {
            continue;
        }
        result << a;
    }
    return result;
}

std::optional<QPoint> parsePoint(const QString& text) {
    // Empty parts are kept: "1,,2" has three parts and fails the count, while "5," has two and
    // fails in parseInt on the empty second one. Negative coordinates pass.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const auto x = parseInt(parts[0]);
    const auto y = parseInt(parts[1]);
    if (!x || !y) {
        return std::nullopt;
    }
    return QPoint(*x, *y);
}

std::optional<std::vector<QPoint>> parsePointList(const QString& text) {
    std::vector<QPoint> points;
    // Empty items are skipped, so "1,2;;3,4;" gives two points. An item holding just a blank is
    // not empty and makes the whole list fail, as does one bad point among good ones.
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto p = parsePoint(item);
        if (!p) {
            return std::nullopt;
        }
        points.push_back(*p);
    }
    // Text such as ";" has no items at all and is refused here rather than returned as an empty
    // list.
    if (points.empty()) {
        return std::nullopt;
    }
    return points;
}

// error is written through without a test, so it must point to a string. --help gets no early
// exit: a mistake elsewhere on the line still makes the result empty, and otherwise the caller
// finds cl.help set.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error) {
    QCommandLineParser parser;
    // In the parser's default mode "-platform" would be read as a bundle of one-letter options;
    // here a single dash works like two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions stay empty because usageText() is written by hand. The third argument,
    // where present, names the value and thereby makes the option take one.
    const QCommandLineOption help({"h", "help"}, "");
    const QCommandLineOption screenImage("screen-image", "", "file");
    const QCommandLineOption pointer("pointer", "", "x,y");
    const QCommandLineOption snapshot("snapshot", "", "dir");
    const QCommandLineOption passes("passes", "", "n");
    const QCommandLineOption multiPatch("multi-patch", "");
    const QCommandLineOption noisePanel("noise-panel", "");
    const QCommandLineOption line("line", "", "x1,y1,x2,y2");
    const QCommandLineOption points("points", "", "x,y;x,y");
    const QCommandLineOption dumpState("dump-state", "", "file");
    const QCommandLineOption screenSource("screen-source", "", "kind");
    const QCommandLineOption noPlainKeys("no-plain-keys", "");
    const QCommandLineOption values("values", "", "signal|display");
    const QCommandLineOption displayProfile("display-profile", "", "file");
    const QCommandLineOption version("version", "");
    parser.addOptions({help, screenImage, pointer, snapshot, passes, multiPatch, noisePanel, line,
                       points, dumpState, screenSource, noPlainKeys, values, displayProfile,
                       version});
    addStartFlags(parser);
    for (const QtOption& q : qtStandardOptions()) {
        // An empty value name declares a plain flag, so hasValue alone decides whether the parser
        // takes the following argument as the value.
        QCommandLineOption option(QString::fromLatin1(q.name), QString(),
                                  q.hasValue ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // parse() reports a failure by its return value, whereas process() would print the message and
    // end the program itself.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // The parser collects words that belong to no option without complaint, so "hueloupe
    // picture.png" is caught only here.
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments()[0]);
        return std::nullopt;
    }

    CommandLine cl;
    // An option that was not given yields an empty string, and one given several times yields its
    // last value. Both names looked up here must stay in qtStandardOptions().
    cl.qtPlatform = parser.value(QStringLiteral("platform"));
    cl.qtDisplay = parser.value(QStringLiteral("display"));
    cl.help = parser.isSet(help);
    cl.version = parser.isSet(version);
    cl.screenImage = parser.value(screenImage);
    cl.snapshotDir = parser.value(snapshot);
    cl.multiPatch = parser.isSet(multiPatch);
    cl.noisePanel = parser.isSet(noisePanel);
    cl.dumpState = parser.value(dumpState);
    cl.plainKeys = !parser.isSet(noPlainKeys);
    cl.displayProfile = parser.value(displayProfile);
    if (parser.isSet(values)) {
        const QString v = parser.value(values);
        if (v != QLatin1String("signal") && v != QLatin1String("display")) {
            *error = QStringLiteral("--values wants signal or display, got '%1'").arg(v);
            return std::nullopt;
        }
        // Just two spellings get past the check above, so one comparison settles the flag.
        cl.displayValues = v == QLatin1String("display");
    }
    // Without the isSet test, the empty value of an absent option would replace the default "auto"
    // and then be refused.
    if (parser.isSet(screenSource)) {
        cl.screenSource = parser.value(screenSource);
        const QStringList kinds{QStringLiteral("auto"), QStringLiteral("x11"),
                                QStringLiteral("portal")};
        if (!kinds.contains(cl.screenSource)) {
            *error = QStringLiteral("--screen-source wants auto, x11 or portal, got '%1'")
                         .arg(cl.screenSource);
            return std::nullopt;
        }
    }
    if (!readStartFlags(parser, cl.start, error)) {
        return std::nullopt;
    }
    if (parser.isSet(pointer)) {
        cl.pointer = parsePoint(parser.value(pointer));
        if (!cl.pointer) {
            *error = QStringLiteral("--pointer wants X,Y, got '%1'").arg(parser.value(pointer));
            return std::nullopt;
        }
    }
    if (parser.isSet(passes)) {
        const auto n = parseInt(parser.value(passes));
        // Both ends are allowed: 0 and 1000000 pass, -1 and 1000001 do not.
        if (!n || *n < 0 || *n > kMaxPasses) {
            *error = QStringLiteral("--passes wants a count from 0 to %1, got '%2'")
                         .arg(kMaxPasses)
                         .arg(parser.value(passes));
            return std::nullopt;
        }
        cl.passes = *n;
    }
    if (parser.isSet(line)) {
        const QStringList v = parser.value(line).split(QLatin1Char(','));
        // The count is tested before indexing, since a shorter list has no v[3]. The four numbers
        // are joined again in pairs for parsePoint: "10,20,30,40" becomes "10,20" and "30,40".
        const auto first = v.size() == 4 ? parsePoint(v[0] + ',' + v[1]) : std::nullopt;
        const auto second = v.size() == 4 ? parsePoint(v[2] + ',' + v[3]) : std::nullopt;
        if (!first || !second) {
            *error = QStringLiteral("--line wants X1,Y1,X2,Y2, got '%1'").arg(parser.value(line));
            return std::nullopt;
        }
        cl.picks = {*first, *second};
    }
    if (parser.isSet(points)) {
        const auto list = parsePointList(parser.value(points));
        if (!list) {
            *error =
                QStringLiteral("--points wants \"x,y;x,y\", got '%1'").arg(parser.value(points));
            return std::nullopt;
        }
        cl.picks.insert(cl.picks.end(), list->begin(), list->end());
    }
    // --passes is judged by isSet, because cl.passes is 3 by default and would not show whether
    // the user typed "--passes 3".
    const bool snapshotOnly =
        parser.isSet(passes) || cl.multiPatch || cl.noisePanel || !cl.picks.empty();
    if (snapshotOnly && cl.snapshotDir.isEmpty()) {
        *error = QStringLiteral(
            "--passes, --multi-patch, --noise-panel, --line and --points need --snapshot");
        return std::nullopt;
    }
    if (cl.noisePanel && cl.multiPatch) {
        *error = QStringLiteral("--noise-panel shows a line-mode panel; drop --multi-patch");
        return std::nullopt;
    }
    return cl;
}

// An option added to the parser needs its line added here too, except for the start flags, whose
// text comes from startFlagsUsage().
QString usageText() {
    const QString text = QStringLiteral(
        "Usage: hueloupe [options]\n"
        "\n"
        "hueLOUPE reads the colours on the screen like a vectorscope and a waveform monitor.\n"
        "Without options it measures the X11 screen on $DISPLAY, or in a Wayland session the\n"
        "screen shared through the desktop's ScreenCast portal.\n"
        "\n"
        "Options:\n"
        "  --screen-image FILE   measure a still image (PNG, JPEG) instead of the screen\n"
        "  --pointer X,Y         keep the pointer at X,Y (screen pixels)\n"
        "  --screen-source KIND  where the screen picture comes from: auto (default: the\n"
        "                        ScreenCast portal in a Wayland session, X11 otherwise),\n"
        "                        x11 (under Wayland only X11 windows are seen) or portal\n"
        "  --no-plain-keys       only Ctrl+Alt+Q and Ctrl+Alt+W pick and clear; the plain Q\n"
        "                        and W (read whatever application is in front, which sees\n"
        "                        them too) do nothing\n"
        "  --values KIND         what the colour models read: signal (default: the pixel's\n"
        "                        R, G, B as sRGB / Rec. 709) or display (the colour each\n"
        "                        monitor shows, through its display profile); \"d\" typed in\n"
        "                        a hueLOUPE window switches\n"
        "  --display-profile FILE  the ICC profile the screen (or the --screen-image picture)\n"
        "                        is shown through, in place of the desktop's\n"
        "%2"
        "  --dump-state FILE     whenever they change, write the captions, readouts and points\n"
        "                        to FILE as JSON (replaced atomically; left alone while a\n"
        "                        file FILE.hold exists)\n"
        "  --snapshot DIR        run without showing windows and write DIR/main.png and\n"
        "                        DIR/scope.png, then exit\n"
        "  --passes N            sampling passes before the pictures, 0 to %1 (default 3)\n"
        "  --multi-patch         take the pictures in multi-patch mode (default line mode)\n"
        "  --noise-panel         in line mode, show the noise panel instead of the magnifier\n"
        "  --line X1,Y1,X2,Y2    pick the two ends of the sample line\n"
        "  --points \"x,y;x,y\"    pick these points in order\n"
        "  --version             show the program's version\n"
        "  -h, --help            show this text\n"
        "\n"
        "Qt's standard options are accepted too: -platform, -display, -style, -stylesheet,\n"
        "-qwindowgeometry, -geometry, -reverse, -session and the others Qt documents.\n"
        "\n"
        "Environment: HUELOUPE_HELP_URL sets the help page opened by the \"Help\" label.\n");
    // arg() fills the lowest-numbered marker left, so the pass limit goes to %1 although %2 stands
    // earlier in the text. The start flags' text goes in last, so a percent marker inside it could
    // not be taken for one of these.
    return text.arg(kMaxPasses).arg(startFlagsUsage());
}

}  // namespace hueloupe
