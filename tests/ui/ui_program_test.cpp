// The built program, started as a user starts it: the headless snapshot run, the state file of
// a live run, and the one-line refusals when there is no display.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>
#include <string>

#include "ui/ui_test_support.h"

namespace hueloupe {
namespace {

// Starts the built binary as a separate process and checks what its caller can see: exit code,
// output, pictures and the JSON state file. noDisplay() prepares the environment, runProgram()
// waits for a run that ends by itself and returns a ProgramRun, and readJson() reads the state.
// The Program fixture gives a test its own temporary directory with a synthetic screen for
// --screen-image. Live runs keep going until they are told to stop, so their tests drive QProcess
// themselves and poll the state file. An exit code of -1 stands for a run that did not start, hung
// or crashed, and no test expects it.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment of a machine without any display.
QProcessEnvironment noDisplay() {
    // The rest of the environment is kept, since the program may need its library paths and home
    // directory. Only variables that could give it a display, a platform or settings from the
    // caller's shell are taken out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                             "HUELOUPE_SCREEN_SOURCE", "HUELOUPE_HELP_URL"}) {
        env.remove(QString::fromLatin1(name));
    }
    return env;
}

ProgramRun runProgram(const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HUELOUPE_BINARY), args);
    ProgramRun r;
    // waitForFinished() is also false when the program could not be started. Either way the result
    // keeps its -1 and empty texts. While it waits, QProcess goes on reading the pipes, so long
    // output does not block the program.
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Waits for the killed process to end, because a QProcess must not be destroyed while its
        // process is running.
        p.waitForFinished();
        return r;
    }
    // After a crash exitCode() has no meaning, so it is replaced by -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A missing file, or one whose JSON is incomplete, gives an empty object, in which a lookup yields
// an empty string, 0 or false. The live tests rely on this: a poll that comes too early just does
// not match and is repeated.
QJsonObject readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The version the top-level CMakeLists.txt gives in its project() line.
QString projectVersion() {
    QFile file(QStringLiteral(HUELOUPE_SOURCE_DIR "/CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    static const QRegularExpression line(
        QStringLiteral(R"(project\(hueloupe\s+VERSION\s+([0-9.]+))"));
    // Without a match captured(1) is empty, as is the result for an unreadable file, so the caller
    // has one check for both.
    return line.match(QString::fromUtf8(file.readAll())).captured(1);
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        screen = dir.filePath(QStringLiteral("screen.png"));
        // The tests count on this picture's red square at 120,120 and blue square at 320,120.
        ASSERT_TRUE(test::syntheticScreen().save(screen, "PNG"));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Removed with its contents when the fixture is destroyed; as each test has a new fixture,
    // files of the same name do not meet.
    QTemporaryDir dir;
    QString screen;
};

TEST_F(Program, SnapshotInMultiPatchModeNeedsNoDisplay) {
    const ProgramRun r = runProgram(
        {"--screen-image", screen, "--snapshot", path("shots"), "--multi-patch", "--points",
         "120,120;220,120", "--pointer", "320,120", "--dump-state", path("state.json")},
        noDisplay());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A picture that is missing or cannot be read loads as a null QImage of size 0 x 0, so the
    // size checks cover that as well.
    const QImage main(path("shots/main.png"));
    const QImage scope(path("shots/scope.png"));
    EXPECT_EQ(main.size(), QSize(285, 365));
    // The scope is drawn for its window opened at the main window's height.
    EXPECT_EQ(scope.size(), QSize(365 + 26, 365));

    const QJsonObject state = readJson(path("state.json"));
    EXPECT_EQ(state["mode"].toString(), QStringLiteral("multi patch"));
    EXPECT_EQ(state["points"].toArray(), (QJsonArray{QJsonArray{120, 120}, QJsonArray{220, 120}}));
    EXPECT_EQ(state["labels"].toObject()["rgbReadout"].toString(),
              QStringLiteral("R 0\nG 0\nB 255"));  // the pointer rests on the blue square
    EXPECT_FALSE(state["splash"].toBool());
}

TEST_F(Program, SnapshotInLineModeSamplesTheLine) {
    const ProgramRun r =
        runProgram({"--screen-image", screen, "--snapshot", path("line"), "--line",
                    "100,120,340,120", "--passes", "2", "--dump-state", path("state.json")},
                   noDisplay());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("line/main.png")));
    EXPECT_TRUE(QFile::exists(path("line/scope.png")));
    const QJsonObject state = readJson(path("state.json"));
    EXPECT_EQ(state["mode"].toString(), QStringLiteral("line"));
    // The line is stored as two points, its ends 100,120 and 340,120.
    EXPECT_EQ(state["pointCount"].toInt(), 2);
    EXPECT_EQ(state["mainCaption"].toString(),
              QStringLiteral("hueLOUPE: line mode / YCbCr / YCH, REC709"));
}

TEST_F(Program, LiveRunWritesTheStateEveryTick) {
    QProcessEnvironment env = noDisplay();
    // Qt's offscreen platform lets the live window run without a display; here it is chosen
    // through the environment, in a later test by an option.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    const QString state = path("live.json");
    p.start(QStringLiteral(HUELOUPE_BINARY),
            {"--screen-image", screen, "--pointer", "120,120", "--dump-state", state});
    ASSERT_TRUE(p.waitForStarted());
    // Reads the file again at each call, so that the poll sees the latest state.
    const auto rgbReadoutText = [&] {
        return readJson(state)["labels"].toObject()["rgbReadout"].toString();
    };
    const auto mode = [&] { return readJson(state)["mode"].toString(); };
    // The readouts show the red square under the pointer; the splash timer then switches
    // to multi-patch mode.
    EXPECT_TRUE(test::waitUntil(
        [&] { return rgbReadoutText() == QStringLiteral("R 255\nG 0\nB 0"); }, 20000));
    EXPECT_TRUE(test::waitUntil([&] { return mode() == QStringLiteral("multi patch"); }, 20000));
    p.terminate();
    // terminate() is only a request, so kill() follows after five seconds to keep the process from
    // outliving the test.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
}

TEST_F(Program, NoDisplayIsOneLineAndExitCode2) {
    const ProgramRun r = runProgram({}, noDisplay());
    EXPECT_EQ(r.exitCode, 2);
    // Left to itself, Qt aborts when no platform plugin can start, which would show here as -1 and
    // a longer text. The single line has to come from the program's own check.
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("DISPLAY"))) << r.err.toStdString();
}

TEST_F(Program, WaylandWithoutXWaylandIsOneLineAndExitCode2) {
    QProcessEnvironment env = noDisplay();
    // Added after noDisplay() took it out; DISPLAY stays unset, which is a Wayland session with no
    // X server.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    const ProgramRun r = runProgram({}, env);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("XWayland"))) << r.err.toStdString();
}

// The image replaces the screen that is sampled, not the one the window appears on. Without
// --snapshot the run is live and still needs a display.
TEST_F(Program, ScreenImageWithoutAnyDisplayIsRefusedToo) {
    const ProgramRun r = runProgram({"--screen-image", screen}, noDisplay());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
}

TEST_F(Program, UnreadableScreenImageIsOneLineAndExitCode2) {
    // --snapshot makes the display unnecessary, so the refusal can only be about the picture,
    // which was not written to the directory.
    const ProgramRun r =
        runProgram({"--screen-image", path("missing.png"), "--snapshot", path("x")}, noDisplay());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("hueloupe: "))) << r.err.toStdString();
}

TEST_F(Program, HelpAndMistakes) {
    const ProgramRun help = runProgram({"--help"}, noDisplay());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--screen-image")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--dump-state")));

    // A pointer position is a pair such as 120,120, so a bare word is refused before the missing
    // display matters.
    const ProgramRun wrong = runProgram({"--pointer", "nowhere"}, noDisplay());
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err.count(QLatin1Char('\n')), 1) << wrong.err.toStdString();
}

TEST_F(Program, VersionIsTheProjectVersionAndNeedsNoDisplay) {
    const QString expected = projectVersion();
    // Keeps a failed lookup in CMakeLists.txt from being taken for a wrong version in the output.
    ASSERT_FALSE(expected.isEmpty());
    const ProgramRun r = runProgram({"--version"}, noDisplay());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("hueLOUPE %1\n").arg(expected));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

// Qt's own options reach QApplication: -platform offscreen runs the live window without any
// display, with a style, a reversed layout and a window geometry given the Qt way.
TEST_F(Program, QtOptionsAreAcceptedAndHonoured) {
    QProcess p;
    p.setProcessEnvironment(noDisplay());
    const QString state = path("qt.json");
    // The Qt options stand before the program's own, some with a value and one, -reverse, without.
    // If a value were taken for a separate argument, the run would end before it wrote any state.
    p.start(QStringLiteral(HUELOUPE_BINARY),
            {"-platform", "offscreen", "-style", "Fusion", "-reverse", "-qwindowgeometry",
             "285x365+10+10", "-session", "s1", "--screen-image", screen, "--pointer", "120,120",
             "--dump-state", state});
    ASSERT_TRUE(p.waitForStarted());
    const auto rgbReadoutText = [&] {
        return readJson(state)["labels"].toObject()["rgbReadout"].toString();
    };
    EXPECT_TRUE(test::waitUntil(
        [&] { return rgbReadoutText() == QStringLiteral("R 255\nG 0\nB 0"); }, 20000))
        << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }

    // A headless run stays on the offscreen platform whatever -platform says.
    const ProgramRun r = runProgram({"-platform", "xcb", "-style=Fusion", "--screen-image", screen,
                                     "--snapshot", path("qtshots"), "--multi-patch"},
                                    noDisplay());
    // The xcb platform needs an X server and this environment names none, so exit code 0 shows
    // that the option was overridden. The style is given in the form with an equals sign, which
    // has to be accepted too.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("qtshots/main.png")));
}

TEST_F(Program, UnknownSingleDashOptionIsOneLineAndExitCode2) {
    // The misspelling is intended: Qt leaves options it does not know to the program, which must
    // then name the word in its message.
    const ProgramRun r = runProgram({"-platfrom", "xcb"}, noDisplay());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("platfrom"))) << r.err.toStdString();
}

// Under a German desktop (Qt sets the C library's locale from the environment) the noise
// labels and the readouts keep the decimal point.
TEST_F(Program, NumbersIgnoreACommaLocale) {
    // Copied into a string because a later setlocale() call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const bool available = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // The locale holds for the whole test process, so it is put back at once; only the child
    // process is to run under the German one.
    std::setlocale(LC_ALL, saved.c_str());
    if (!available) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 cannot be set; scripts/setup.sh generates it";
    }
    QProcessEnvironment env = noDisplay();
    // LC_ALL takes precedence over LANG and the single LC_ variables, so the caller's own settings
    // cannot bring the decimal point back.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    const ProgramRun r =
        runProgram({"--screen-image", screen, "--snapshot", path("de"), "--noise-panel", "--line",
                    "90,120,350,120", "--pointer", "120,120", "--dump-state", path("de.json")},
                   env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject labels = readJson(path("de.json"))["labels"].toObject();
    // Letters or colons, an optional blank and minus sign, then a number with a point and one
    // decimal: "R: 1.5" matches, "R: 1,5" does not. A label missing from the state reads as an
    // empty string and fails as well.
    const QRegularExpression oneDecimal(QStringLiteral("^[A-Za-z:]+ ?-?[0-9]+\\.[0-9]$"));
    for (const char* name : {"noiseY", "noiseR", "noiseG", "noiseB", "noiseCb", "noiseCr",
                             "noiseSaturation", "noiseHue"}) {
        const QString text = labels[QLatin1String(name)].toString();
        EXPECT_TRUE(oneDecimal.match(text).hasMatch()) << name << ": " << text.toStdString();
    }
    EXPECT_EQ(labels["rgbReadout"].toString(), QStringLiteral("R 255\nG 0\nB 0"));
    EXPECT_FALSE(labels["colourReadout"].toString().contains(QLatin1Char(',')));
}

}  // namespace
}  // namespace hueloupe
