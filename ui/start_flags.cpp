/*
 * Declares the start flags on a command-line parser and turns their values into StartOptions. The
 * flags are added before the command line is parsed and read afterwards. Reading goes flag by flag
 * and stops at the first bad value with a message; a flag that was not given leaves its option as
 * it was. The usage text is kept by hand beside them.
 */
#include "ui/start_flags.h"

#include <utility>

namespace hueloupe {

namespace {

// Names carry no leading dashes, as QCommandLineOption expects. Declaring and reading share these
// constants, but the messages for the first three flags and the usage text spell the names out
// again.
const QString kPatchSize = QStringLiteral("patch-size");
const QString kColourModel = QStringLiteral("colour-model");
const QString kLogFormat = QStringLiteral("log-format");
const QString kScopeTargets = QStringLiteral("scope-targets");
const QString kLevelScale = QStringLiteral("level-scale");

// "on" or "off".
std::optional<bool> switchNamed(const QString& value) {
    if (value == QLatin1String("on")) {
        return true;
    }
    if (value == QLatin1String("off")) {
        return false;
    }
    // The match is exact, so "On", "1" and an empty value end here and the caller reports them.
    return std::nullopt;
}

}  // namespace

void addStartFlags(QCommandLineParser& parser) {
    // The third argument is what makes an option take a value. The description stays empty because
    // startFlagsUsage() holds the help.
    parser.addOption(QCommandLineOption(kPatchSize, QString(), QStringLiteral("pixels")));
    parser.addOption(QCommandLineOption(kColourModel, QString(), QStringLiteral("model")));
    parser.addOption(QCommandLineOption(kLogFormat, QString(), QStringLiteral("format")));
    parser.addOption(QCommandLineOption(kScopeTargets, QString(), QStringLiteral("on|off")));
    parser.addOption(QCommandLineOption(kLevelScale, QString(), QStringLiteral("on|off")));
}

// error must not be null. After a false return, options may be partly changed: flags read before
// the bad one have already been stored.
bool readStartFlags(const QCommandLineParser& parser, StartOptions& options, QString* error) {
    if (parser.isSet(kPatchSize)) {
        const QString value = parser.value(kPatchSize);
        bool ok = false;
        const int side = value.trimmed().toInt(&ok);
        // Text that is no number and a number that is no patch side both end up empty here and
        // share one message. Surrounding blanks are dropped for the conversion, but the message
        // quotes the value as typed.
        options.patchZoom = ok ? zoomForPatchSide(side) : std::nullopt;
        if (!options.patchZoom) {
            *error = QStringLiteral("--patch-size wants 20, 10, 5, 2 or 1, got '%1'").arg(value);
            return false;
        }
    }
    if (parser.isSet(kColourModel)) {
        const QString value = parser.value(kColourModel);
        options.colourModel = colourModelNamed(value.toStdString());
        if (!options.colourModel) {
            *error = QStringLiteral("--colour-model wants ych, lch or lsh, got '%1'").arg(value);
            return false;
        }
    }
    if (parser.isSet(kLogFormat)) {
        const QString value = parser.value(kLogFormat);
        // Held in a local first, so a bad name leaves options.logFormat untouched.
        const auto format = logFormatNamed(value.toStdString());
        if (!format) {
            *error = QStringLiteral("--log-format wants default or extended, got '%1'").arg(value);
            return false;
        }
        options.logFormat = *format;
    }
    // The pairs hold pointers so that the assignment below reaches the members of options and not
    // copies of them.
    for (const auto& [name, value] :
         {std::pair{&kScopeTargets, &options.scopeTargets}, {&kLevelScale, &options.levelScale}}) {
        if (parser.isSet(*name)) {
            *value = switchNamed(parser.value(*name));
            // This asks whether the word was understood, not whether the switch is on: "off" gives
            // a filled optional holding false and passes.
            if (!*value) {
                *error = QStringLiteral("--%1 wants on or off, got '%2'")
                             .arg(*name, parser.value(*name));
                return false;
            }
        }
    }
    return true;
}

QString startFlagsUsage() {
    return QStringLiteral(
        "  --patch-size N        pixels per side of every measuring patch in multi-patch mode:\n"
        "                        20, 10, 5, 2 (default) or 1 (the pixel at the point itself)\n"
        "  --colour-model MODEL  start in ych (Rec. 709 Y'CbCr / YCH, default), lch (CIE\n"
        "                        L*a*b* / L*C*h) or lsh (CIE L*a*b* / L*S*h)\n"
        "  --log-format FORMAT   the measurement log \"Add\" writes: default (the semicolon\n"
        "                        file Data_MultPatchMode.txt) or extended (the CSV file\n"
        "                        Data_MultPatchMode.csv: time stamps, colours, the model's\n"
        "                        values and colour differences, for spreadsheets)\n"
        "  --scope-targets on|off\n"
        "                        the vectorscope's boxes of the 75 % and 100 % colour bars\n"
        "                        and, in Rec. 709, the I and Q axes (default off; a middle\n"
        "                        click on the vectorscope switches them)\n"
        "  --level-scale on|off  the line plot's rows of 0, 25, 50, 75 and 100 % labelled at\n"
        "                        its left edge (default off; Ctrl+L switches it)\n");
}

}  // namespace hueloupe
