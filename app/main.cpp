// Program entry: reads the command line, picks the screen source and the window-system
// platform, creates the windows and runs the event loop until the main window closes.
#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/colour/display_profile.h"
#include "core/sampling/loupe.h"
#include "core/shell/shell.h"
#include "core/shell/start_options.h"
#include "platform/portal_screen_source.h"
#include "platform/screen_source.h"
#include "platform/x11_screen_source.h"
#include "ui/application_info.h"
#include "ui/command_line.h"
#include "ui/help_url.h"
#include "ui/main_window.h"
#include "ui/resources_init.h"
#include "ui/scope_window.h"
#include "ui/single_instance.h"
#include "ui/snapshot_run.h"
#include "ui/state_dump.h"

namespace {

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

// The offscreen platform of a headless run reports every window feature it lacks (opacity,
// size hints), and a run without a desktop session lacks a runtime folder it never uses; those
// notes are noise for the user.
QtMessageHandler previousHandler = nullptr;

void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type == QtWarningMsg &&
        (msg.startsWith(QLatin1String("This plugin does not support")) ||
         msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, msg);
    }
}

int fail(const QString& text, int code) {
    std::fprintf(stderr, "hueloupe: %s\n", qPrintable(text));
    return code;
}

// Chooses the Qt platform before the application object exists. Returns false with a reason
// when no window system can be reached.
bool choosePlatform(bool headless, const hueloupe::CommandLine& cl, QString* reason) {
    if (headless) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(quietOffscreenNotes);
        return true;
    }
    // Qt's -display and -platform options name the X display and the platform as the
    // environment would; the screen source and the checks below follow them too.
    if (!cl.qtDisplay.isEmpty()) {
        qputenv("DISPLAY", cl.qtDisplay.toLocal8Bit());
    }
    if (!cl.qtPlatform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", cl.qtPlatform.toLocal8Bit());
    }
    const bool wayland = envSet("WAYLAND_DISPLAY");
    if (wayland && !envSet("QT_QPA_PLATFORM")) {
        // Screen capture and the global key poll need X11; XWayland provides it.
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool xcb = platform.isEmpty() || platform.startsWith("xcb");
    if (xcb && !envSet("DISPLAY")) {
        *reason = wayland ? QStringLiteral(
                                "no X11 display: this Wayland session has no XWayland "
                                "(DISPLAY is not set)")
                          : QStringLiteral("no X11 display (DISPLAY is not set)");
        return false;
    }
    return true;
}

std::unique_ptr<hueloupe::ScreenSource> openSource(const hueloupe::CommandLine& cl,
                                                   bool imageSource, bool headless,
                                                   QString* error) {
    hueloupe::ScreenSourceOptions options;
    if (imageSource) {
        options.imagePath = cl.screenImage.toStdString();
    }
    if (cl.pointer) {
        options.fixedPointer = true;
        options.pointerX = cl.pointer->x();
        options.pointerY = cl.pointer->y();
    }
    options.plainKeys = cl.plainKeys;
    if (cl.screenSource == QLatin1String("portal")) {
        options.kind = hueloupe::ScreenSourceKind::Portal;
    } else if (cl.screenSource == QLatin1String("x11") || headless) {
        // A snapshot run is over long before anyone could answer a share dialog.
        options.kind = hueloupe::ScreenSourceKind::X11;
    }
    std::string message;
    auto source = hueloupe::createScreenSource(options, message);
    if (!source) {
        *error = QString::fromStdString(message);
    }
    return source;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QString error;
    const auto cl = hueloupe::parseCommandLine(arguments, &error);
    if (!cl) {
        return fail(error + QStringLiteral(" (see --help)"), 2);
    }
    if (cl->help) {
        std::fputs(qPrintable(hueloupe::usageText()), stdout);
        return 0;
    }
    if (cl->version) {
        std::fputs(qPrintable(hueloupe::versionText()), stdout);
        return 0;
    }

    const bool headless = !cl->snapshotDir.isEmpty();
    // A profile named on the command line is read (and refused) before anything opens.
    std::vector<std::uint8_t> displayProfile;
    if (!cl->displayProfile.isEmpty()) {
        const std::string path = cl->displayProfile.toStdString();
        std::string why;
        if (!hueloupe::DisplayProfile::readFile(path, displayProfile, why) ||
            !hueloupe::DisplayProfile::fromBytes(displayProfile, why)) {
            return fail(QStringLiteral("--display-profile %1: %2")
                            .arg(cl->displayProfile, QString::fromStdString(why)),
                        2);
        }
    }
    const bool imageSource = !cl->screenImage.isEmpty();
    if (!choosePlatform(headless, *cl, &error)) {
        return fail(error, 2);
    }
    // Every source is opened before the toolkit connects to the display: a display that
    // cannot be reached, or a picture that cannot be read, gives one clear line instead of
    // the toolkit's abort or its notes.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool xcb = platform.isEmpty() || platform.startsWith("xcb");
    if (imageSource && xcb) {
        std::string why;
        hueloupe::ScreenSourceOptions probe;
        probe.forceNoShm = true;
        if (!hueloupe::openX11ScreenSource(probe, why)) {
            return fail(QString::fromStdString(why), 2);
        }
    }
    // One copy per X display (windows on another platform, such as offscreen, share none):
    // checked before the screen source opens (a second portal session would ask the user to
    // share the screen again).
    std::unique_ptr<hueloupe::SingleInstance> instance;
    bool firstCopy = false;
    if (!headless && xcb) {
        instance = std::make_unique<hueloupe::SingleInstance>(qEnvironmentVariable("DISPLAY"));
        const auto outcome = instance->claim();
        firstCopy = outcome == hueloupe::SingleInstance::Outcome::First;
        switch (outcome) {
            case hueloupe::SingleInstance::Outcome::AlreadyRunning:
                std::fprintf(stderr, "hueLOUPE is already running (pid %lld)\n",
                             static_cast<long long>(instance->runningPid()));
                return 0;
            case hueloupe::SingleInstance::Outcome::Unguarded:
                std::fprintf(stderr, "hueloupe: %s; a second copy on this display is not noticed\n",
                             qPrintable(instance->problem()));
                break;
            case hueloupe::SingleInstance::Outcome::First:
                break;
        }
    }
    const std::unique_ptr<hueloupe::ScreenSource> source =
        openSource(*cl, imageSource, headless, &error);
    if (!source) {
        return fail(error, 2);
    }
    if (!headless && hueloupe::waylandSession() && source->name().rfind("x11", 0) == 0) {
        std::fprintf(stderr, "hueloupe: %s\n", hueloupe::kXWaylandOnlyNotice);
    }

    // QApplication takes Qt's own options from the arguments; a headless run keeps the
    // offscreen platform.
    const QStringList qtArguments =
        headless ? hueloupe::withoutPlatformOption(arguments) : arguments;
    std::vector<QByteArray> argumentBytes;
    std::vector<char*> qtArgv;
    argumentBytes.reserve(static_cast<std::size_t>(qtArguments.size()));
    for (const QString& a : qtArguments) {
        argumentBytes.push_back(a.toLocal8Bit());
    }
    qtArgv.reserve(argumentBytes.size() + 1);
    for (QByteArray& bytes : argumentBytes) {
        qtArgv.push_back(bytes.data());
    }
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(argumentBytes.size());
    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("hueLOUPE"));
    QApplication::setApplicationVersion(hueloupe::programVersion());
    // Desktops match the windows to the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(hueloupe::kApplicationId));
    hueloupe::initUiResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/hueloupe/hueloupe.png")));

    hueloupe::Loupe L;
    L.helpUrl = hueloupe::helpSettingFromEnvironment(L.helpUrl);
    L.display.source =
        cl->displayValues ? hueloupe::ValueSource::Display : hueloupe::ValueSource::Signal;

    if (headless) {
        hueloupe::SnapshotRequest request;
        request.directory = cl->snapshotDir;
        request.passes = cl->passes;
        request.multiPatch = cl->multiPatch;
        request.noisePanel = cl->noisePanel;
        request.picks = cl->picks;
        request.dumpStatePath = cl->dumpState;
        request.displayProfile = displayProfile;
        request.displayProfileName = cl->displayProfile.toStdString();
        request.start = cl->start;
        const int code = hueloupe::runSnapshot(L, *source, request, &error);
        return code == 0 ? 0 : fail(error, code);
    }

    hueloupe::MainWindow window(
        L, *source,
        hueloupe::MainWindow::Options{
            .displayProfileOverride = displayProfile,
            .displayProfileOverrideName = cl->displayProfile.toStdString()});
    hueloupe::Shell(L).applyStartOptions(cl->start);
    if (firstCopy && !instance->listen([&window] { window.raiseOnRequest(); })) {
        std::fprintf(stderr, "hueloupe: %s; a second start cannot raise this window\n",
                     qPrintable(instance->problem()));
    }
    if (!cl->dumpState.isEmpty()) {
        auto stateFile = std::make_shared<hueloupe::StateFileWriter>(cl->dumpState);
        QObject::connect(&window, &hueloupe::MainWindow::ticked, &window, [&window, stateFile] {
            static bool reported = false;
            QString why;
            if (!stateFile->update(window.loupe(), window.message(), window.shownChanges(), &why) &&
                !reported) {
                reported = true;
                std::fprintf(stderr, "hueloupe: %s\n", qPrintable(why));
            }
        });
    }
    QObject::connect(&window, &hueloupe::MainWindow::closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    window.fitOnScreen();
    window.show();
    window.sync();
    return QApplication::exec();
}
