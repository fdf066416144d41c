// End-to-end test fixture for Wayland: the private headless GNOME session and its clients.
#include "wayland_session.h"

#include "screen_cast_portal_client.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEventLoop>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

extern char** environ;

namespace hueloupe::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kComponentTimeout = 30s;
constexpr auto kShellTimeout = 60s;

const char* const kMutterRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
const char* const kMutterScreenCast = "org.gnome.Mutter.ScreenCast";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string tail(const std::string& text, std::size_t characters) {
    return text.size() > characters ? text.substr(text.size() - characters) : text;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The variables a client must not take over from the test's own environment.
bool inheritedDisplayVariable(const std::string& name) {
    static const char* const kDropped[] = {"DISPLAY",
                                           "XAUTHORITY",
                                           "WAYLAND_DISPLAY",
                                           "WAYLAND_SOCKET",
                                           "QT_QPA_PLATFORM",
                                           "GDK_BACKEND",
                                           "DBUS_SESSION_BUS_ADDRESS",
                                           "DBUS_SYSTEM_BUS_ADDRESS",
                                           "XDG_RUNTIME_DIR",
                                           "XDG_SESSION_TYPE",
                                           "XDG_CURRENT_DESKTOP",
                                           "HOME",
                                           "XDG_CONFIG_HOME",
                                           "XDG_DATA_HOME",
                                           "XDG_STATE_HOME",
                                           "XDG_CACHE_HOME",
                                           "DBUS_STARTER_ADDRESS",
                                           "DBUS_STARTER_BUS_TYPE"};
    return std::find_if(std::begin(kDropped), std::end(kDropped),
                        [&](const char* d) { return name == d; }) != std::end(kDropped);
}

std::string variableName(const std::string& assignment) {
    return assignment.substr(0, assignment.find('='));
}

// The process's environment as "NAME=value" strings, empty when it cannot be read (gone, or
// not ours).
std::vector<std::string> processEnvironment(int pid) {
    const std::string text = readFile("/proc/" + std::to_string(pid) + "/environ");
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        entries.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return entries;
}

// The file name of the program a process runs (argv[0] without its directory); the kernel's
// command name is cut at 15 characters, too short to tell the portal processes apart.
std::string processName(int pid) {
    const std::string commandLine = readFile("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string program = commandLine.substr(0, commandLine.find('\0'));
    return fs::path(program).filename().string();
}

// Every process (other than this one) whose environment holds the assignment.
std::vector<int> processesWith(const std::string& assignment) {
    std::vector<int> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        const int pid = std::stoi(name);
        if (pid == getpid()) {
            continue;
        }
        const std::vector<std::string> env = processEnvironment(pid);
        if (std::find(env.begin(), env.end(), assignment) != env.end()) {
            found.push_back(pid);
        }
    }
    return found;
}

// A private bus's configuration: its own socket, the services it may activate (none for the
// system bus), and no restrictions.
std::string busConfiguration(const char* type, const std::string& socket,
                             const std::string& servicesDir) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>" +
           std::string(type) +
           "</type>\n"
           "  <listen>unix:path=" +
           socket +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n" +
           (servicesDir.empty() ? std::string()
                                : "  <servicedir>" + servicesDir + "</servicedir>\n") +
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// The settings service the compositor writes through, offered from the start, and the portal
// services (those the desktop has), offered once the compositor is up (the GNOME backend needs its
// displays). The document portal is left out: it mounts a FUSE file system, which the tests do not
// need.
const char* const kSettingsServices[] = {"ca.desrt.dconf.service"};
const char* const kPortalServices[] = {
    "org.freedesktop.portal.Desktop.service",
    "org.freedesktop.impl.portal.desktop.gnome.service",
    "org.freedesktop.impl.portal.PermissionStore.service",
    // GNOME 48's backend asks the desktop's settings to show its dialog of global shortcuts.
    "org.gnome.Settings.GlobalShortcutsProvider.service",
};
const char* const kSystemServicesDir = "/usr/share/dbus-1/services";

std::unique_ptr<QDBusConnection> connectBus(const std::string& address, const QString& name,
                                            std::string* error) {
    auto bus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QString::fromStdString(address), name));
    if (!bus->isConnected()) {
        *error = "cannot connect to the session bus " + address + ": " +
                 bus->lastError().message().toStdString();
        QDBusConnection::disconnectFromBus(name);
        return nullptr;
    }
    return bus;
}

QString uniqueConnectionName(const char* role) {
    static int counter = 0;
    return QString("hueloupe-%1-%2").arg(role).arg(++counter);
}

}  // namespace

// --- Qt in the test process ------------------------------------------------------------------

void ensureQtApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    static int argc = 1;
    static char name[] = "hueloupe-e2e";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

void processQtEvents(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(5ms);
    }
}

// --- the session -----------------------------------------------------------------------------

std::string desktopName(Desktop desktop) {
    return desktop == Desktop::Gnome48 ? "GNOME 48" : "GNOME 43";
}

WaylandSession::~WaylandSession() {
    stop();
}

std::string WaylandSession::logPath(const std::string& component) const {
    return directory_ + "/" + component + ".log";
}

std::string WaylandSession::logTails() const {
    std::string text;
    for (const char* component :
         {"dbus-daemon", "system-bus", "pipewire", "wireplumber", "compositor"}) {
        const std::string log = readFile(logPath(component));
        if (!log.empty()) {
            text += std::string("\n--- ") + component + " ---\n" + tail(log, 1500);
        }
    }
    return text;
}

std::vector<std::string> WaylandSession::environment(const std::vector<std::string>& extra) const {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (!inheritedDisplayVariable(variableName(entry))) {
            result.push_back(entry);
        }
    }
    const std::vector<std::string> own = {
        "XDG_RUNTIME_DIR=" + runtimeDir_,
        "HOME=" + homeDir_,
        "XDG_CONFIG_HOME=" + homeDir_ + "/.config",
        "XDG_DATA_HOME=" + homeDir_ + "/.local/share",
        "XDG_STATE_HOME=" + homeDir_ + "/.local/state",
        "XDG_CACHE_HOME=" + homeDir_ + "/.cache",
        "XDG_CURRENT_DESKTOP=GNOME",
        "XDG_SESSION_TYPE=wayland",
    };
    // The user's own programs first, as a login shell has them.
    const char* path = std::getenv("PATH");
    result.erase(std::remove_if(result.begin(), result.end(),
                                [](const std::string& r) { return variableName(r) == "PATH"; }),
                 result.end());
    result.push_back("PATH=" + homeDir_ +
                     "/.local/bin:" + (path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin"));
    result.insert(result.end(), own.begin(), own.end());
    if (!busAddress_.empty()) {
        result.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress_);
    }
    if (!systemBusAddress_.empty()) {
        result.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + systemBusAddress_);
    }
    if (!waylandDisplay_.empty()) {
        result.push_back("WAYLAND_DISPLAY=" + waylandDisplay_);
    }
    if (!x11Display_.empty()) {
        result.push_back("DISPLAY=" + x11Display_);
        result.push_back("XAUTHORITY=" + xauthority_);
    }
    for (const std::string& e : extra) {
        const std::string name = variableName(e);
        result.erase(std::remove_if(result.begin(), result.end(),
                                    [&](const std::string& r) { return variableName(r) == name; }),
                     result.end());
        result.push_back(e);
    }
    return result;
}

std::string WaylandSession::launch(const std::string& name, const std::vector<std::string>& argv) {
    SpawnOptions options;
    options.environment = environment();
    options.workingDirectory = homeDir_;
    options.outputPath = logPath(name);
    ChildProcess child = ChildProcess::start(inSession(argv), options);
    if (!child.error().empty()) {
        return name + " did not start: " + child.error();
    }
    processes_.push_back(std::move(child));
    return {};
}

std::vector<std::string> WaylandSession::inSession(const std::vector<std::string>& argv) const {
    std::vector<std::string> command = argv;
    if (!root_.empty()) {
        command.insert(command.begin(), {HUELOUPE_IN_ROOT, root_});
    }
    return command;
}

std::string WaylandSession::start(const std::string& directory, const SessionOptions& options) {
    stop();
    desktop_ = options.desktop;
    root_.clear();
    if (desktop_ == Desktop::Gnome48) {
        root_ = HUELOUPE_GNOME48_ROOT;
        if (!fs::exists(root_ + "/.hueloupe-complete")) {
            return "the GNOME 48 root " + root_ +
                   " is not made: the test wayland_gnome48_root makes it "
                   "(tests/wayland/gnome48_root.sh " +
                   root_ + "), and its output says why it could not";
        }
    }
    directory_ = directory;
    runtimeDir_ = directory + "/runtime";
    homeDir_ = directory + "/home";
    std::error_code error;
    fs::create_directories(homeDir_, error);
    if (mkdir(runtimeDir_.c_str(), 0700) != 0) {
        const std::string reason = "cannot make " + runtimeDir_ + ": " + std::strerror(errno);
        runtimeDir_.clear();
        return reason;
    }
    if (std::string reason = installDesktopEntry(); !reason.empty()) {
        return reason;
    }
    if (std::string reason = startBuses(); !reason.empty()) {
        return reason;
    }
    if (std::string reason = launch("pipewire", {"pipewire"}); !reason.empty()) {
        return reason;
    }
    if (!waitUntil([&] { return fs::exists(runtimeDir_ + "/pipewire-0"); }, kComponentTimeout)) {
        return "pipewire did not open its socket" + logTails();
    }
    if (std::string reason = launch("wireplumber", {"wireplumber"}); !reason.empty()) {
        return reason;
    }
    if (std::string reason = startCompositor(options); !reason.empty()) {
        return reason;
    }
    return options.withPortal ? offerPortal() : std::string();
}

// The program installed for the session's user: its desktop entry in the session's own data
// folder and, as the entry's Exec, `hueloupe` in ~/.local/bin (on the session's PATH), a
// launcher of the build's program. The portal accepts the application id the program
// registers only for an installed entry whose program is found.
std::string WaylandSession::installDesktopEntry() {
    const std::string entry =
        std::string(HUELOUPE_SOURCE_DIR) + "/resources/" + HUELOUPE_APP_ID_TEXT + ".desktop";
    const fs::path folder = fs::path(homeDir_) / ".local/share/applications";
    const fs::path bin = fs::path(homeDir_) / ".local/bin";
    std::error_code error;
    fs::create_directories(folder, error);
    fs::create_directories(bin, error);
    fs::copy_file(entry, folder / (std::string(HUELOUPE_APP_ID_TEXT) + ".desktop"),
                  fs::copy_options::overwrite_existing, error);
    if (error) {
        return "cannot install the desktop entry " + entry + ": " + error.message();
    }
    const fs::path launcher = bin / "hueloupe";
    if (!writeFile(launcher.string(),
                   std::string("#!/bin/sh\nexec '") + HUELOUPE_BINARY + "' \"$@\"\n")) {
        return "cannot write " + launcher.string();
    }
    fs::permissions(launcher,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    error);
    return {};
}

std::string WaylandSession::startBuses() {
    const std::string servicesDir = directory_ + "/dbus-services";
    std::error_code error;
    fs::create_directories(servicesDir, error);
    for (const char* service : kSettingsServices) {
        const fs::path source = fs::path(kSystemServicesDir) / service;
        if (fs::exists(root_ + source.string())) {
            fs::create_symlink(source, fs::path(servicesDir) / service, error);
        }
    }
    struct Bus {
        const char* name;
        const char* type;
        std::string socket;
        std::string services;
        std::string* address;
    };
    std::vector<Bus> buses = {
        {"dbus-daemon", "session", runtimeDir_ + "/bus", servicesDir, &busAddress_}};
    // gnome-shell wants a system bus; the machine's own is no business of the test's.
    if (desktop_ == Desktop::Gnome48) {
        buses.push_back(
            {"system-bus", "system", runtimeDir_ + "/system_bus_socket", {}, &systemBusAddress_});
    }
    for (const Bus& bus : buses) {
        const std::string config = directory_ + "/" + bus.name + ".conf";
        if (!writeFile(config, busConfiguration(bus.type, bus.socket, bus.services))) {
            return "cannot write " + config;
        }
        if (std::string reason =
                launch(bus.name, {"dbus-daemon", "--nofork", "--config-file=" + config});
            !reason.empty()) {
            return reason;
        }
        if (!waitUntil([&] { return fs::exists(bus.socket); }, kComponentTimeout)) {
            return std::string(bus.name) + " did not open its socket" + logTails();
        }
        *bus.address = "unix:path=" + bus.socket;
    }
    return {};
}

std::string WaylandSession::offerPortal() {
    const std::string servicesDir = directory_ + "/dbus-services";
    std::error_code error;
    for (const char* service : kPortalServices) {
        const fs::path source = fs::path(kSystemServicesDir) / service;
        if (fs::exists(root_ + source.string())) {
            fs::create_symlink(source, fs::path(servicesDir) / service, error);
        }
    }
    const CommandResult reloaded =
        runCommand({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                    "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ReloadConfig"},
                   environment());
    return reloaded.ok() ? std::string()
                         : "the session bus did not take the portal services: " + reloaded.output;
}

std::string WaylandSession::startCompositor(const SessionOptions& options) {
    const char* compositor = desktop_ == Desktop::Gnome48 ? "gnome-shell" : "mutter";
    if (std::string reason = launch(
            "compositor", {compositor, "--headless", "--wayland", "--virtual-monitor",
                           std::to_string(options.width) + "x" + std::to_string(options.height)});
        !reason.empty()) {
        return reason;
    }
    // The displays, as the compositor made them: its Wayland socket in the runtime directory,
    // and the display and auth file on its XWayland's command line.
    const auto displaysUp = [&] {
        for (int pid : processes("Xwayland")) {
            std::vector<std::string> argv;
            const std::string commandLine = readFile("/proc/" + std::to_string(pid) + "/cmdline");
            std::istringstream words(commandLine);
            for (std::string word; std::getline(words, word, '\0');) {
                argv.push_back(word);
            }
            for (std::size_t i = 1; i < argv.size(); ++i) {
                if (argv[i].size() > 1 && argv[i][0] == ':') {
                    x11Display_ = argv[i];
                } else if (argv[i] == "-auth" && i + 1 < argv.size()) {
                    xauthority_ = argv[i + 1];
                }
            }
        }
        if (fs::exists(runtimeDir_ + "/wayland-0")) {
            waylandDisplay_ = "wayland-0";
        }
        return (!x11Display_.empty() && !waylandDisplay_.empty()) || !processes_.back().running();
    };
    if (!waitUntil(displaysUp, kComponentTimeout) || waylandDisplay_.empty() ||
        x11Display_.empty()) {
        return std::string(compositor) + " did not come up (no Wayland display or XWayland)" +
               logTails();
    }
    // Services the bus activates later (the portal and its dialog) must see the displays.
    const CommandResult updated =
        runCommand({"dbus-update-activation-environment", "WAYLAND_DISPLAY=" + waylandDisplay_,
                    "DISPLAY=" + x11Display_, "XAUTHORITY=" + xauthority_,
                    "XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland"},
                   environment());
    if (!updated.ok()) {
        return "dbus-update-activation-environment failed: " + updated.output;
    }
    // The monitor's connector, from the compositor's display configuration (gnome-shell
    // offers it some moments after its displays).
    CommandResult state;
    waitUntil(
        [&] {
            state = runCommand(
                {"gdbus", "call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig",
                 "--object-path", "/org/gnome/Mutter/DisplayConfig", "--method",
                 "org.gnome.Mutter.DisplayConfig.GetCurrentState"},
                environment());
            return state.ok() || !processes_.back().running();
        },
        kComponentTimeout);
    const std::size_t open = state.output.find("[(('");
    if (!state.ok() || open == std::string::npos) {
        return "the compositor's DisplayConfig did not answer: " + state.output + logTails();
    }
    const std::size_t start = open + 4;
    connector_ = state.output.substr(start, state.output.find('\'', start) - start);
    const CommandResult xserver =
        runCommand({"xdpyinfo", "-display", x11Display_}, environment(), 20s);
    if (!xserver.ok()) {
        return "XWayland " + x11Display_ + " does not answer: " + tail(xserver.output, 400) +
               logTails();
    }
    return {};
}

std::vector<int> WaylandSession::processes(const std::string& name) const {
    std::vector<int> found;
    if (runtimeDir_.empty()) {
        return found;
    }
    for (int pid : processesWith("XDG_RUNTIME_DIR=" + runtimeDir_)) {
        if (processName(pid) == name) {
            found.push_back(pid);
        }
    }
    return found;
}

void WaylandSession::endLeftovers() {
    // Everything started in the session carries its runtime directory in its environment:
    // the components, what the bus activated, and the clients of the test.
    const std::string mark = "XDG_RUNTIME_DIR=" + runtimeDir_;
    for (int sig : {SIGTERM, SIGKILL}) {
        std::vector<int> left = processesWith(mark);
        if (left.empty()) {
            return;
        }
        for (int pid : left) {
            kill(pid, sig);
        }
        waitUntil([&] { return processesWith(mark).empty(); }, 3s);
    }
}

void WaylandSession::stop() {
    if (runtimeDir_.empty()) {
        return;
    }
    // The compositor first (its clients see it go), then the media and the bus.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        it->terminate(3s);
    }
    processes_.clear();
    endLeftovers();
    runtimeDir_.clear();
    busAddress_.clear();
    systemBusAddress_.clear();
    x11Display_.clear();
    xauthority_.clear();
    waylandDisplay_.clear();
}

// --- injected input --------------------------------------------------------------------------

RemoteInput::~RemoteInput() {
    close();
}

std::string RemoteInput::open(const WaylandSession& desktop) {
    close();
    const std::string& busAddress = desktop.busAddress();
    const std::string& connector = desktop.connector();
    busAddress_ = busAddress;
    runtimeDir_ = desktop.runtimeDir();
    ensureQtApplication();
    connectionName_ = uniqueConnectionName("remote-input");
    std::string error;
    bus_ = connectBus(busAddress, connectionName_, &error);
    if (!bus_) {
        return error;
    }
    QDBusInterface remoteDesktop(kMutterRemoteDesktop, "/org/gnome/Mutter/RemoteDesktop",
                                 kMutterRemoteDesktop, *bus_);
    const QDBusReply<QDBusObjectPath> session = remoteDesktop.call("CreateSession");
    if (!session.isValid()) {
        return "RemoteDesktop.CreateSession: " + session.error().message().toStdString();
    }
    const QString remotePath = session.value().path();
    QDBusInterface remoteSession(kMutterRemoteDesktop, remotePath,
                                 "org.gnome.Mutter.RemoteDesktop.Session", *bus_);
    const QString sessionId = remoteSession.property("SessionId").toString();
    if (sessionId.isEmpty()) {
        return "the RemoteDesktop session has no SessionId";
    }
    QDBusInterface screenCast(kMutterScreenCast, "/org/gnome/Mutter/ScreenCast", kMutterScreenCast,
                              *bus_);
    const QDBusReply<QDBusObjectPath> castSession =
        screenCast.call("CreateSession", QVariantMap{{"remote-desktop-session-id", sessionId}});
    if (!castSession.isValid()) {
        return "ScreenCast.CreateSession: " + castSession.error().message().toStdString();
    }
    QDBusInterface castSessionInterface(kMutterScreenCast, castSession.value().path(),
                                        "org.gnome.Mutter.ScreenCast.Session", *bus_);
    const QDBusReply<QDBusObjectPath> stream = castSessionInterface.call(
        "RecordMonitor", QString::fromStdString(connector), QVariantMap{});
    if (!stream.isValid()) {
        return "ScreenCast.Session.RecordMonitor(" + connector +
               "): " + stream.error().message().toStdString();
    }
    // The stream's PipeWire node is announced once the session runs.
    DBusSignalLog added;
    bus_->connect(kMutterScreenCast, stream.value().path(), "org.gnome.Mutter.ScreenCast.Stream",
                  "PipeWireStreamAdded", &added, SLOT(onSignal(QDBusMessage)));
    const QDBusMessage started = remoteSession.call("Start");
    if (started.type() == QDBusMessage::ErrorMessage) {
        return "RemoteDesktop.Session.Start: " + started.errorMessage().toStdString();
    }
    sessionPath_ = remotePath;
    streamPath_ = stream.value().path();
    waitUntil(
        [&] {
            processQtEvents(20ms);
            return !added.received.empty();
        },
        10s);
    if (added.received.empty() || added.received.front().arguments().isEmpty()) {
        return "the compositor announced no PipeWire node for its monitor stream";
    }
    streamNode_ = added.received.front().arguments().at(0).toUInt();
    return {};
}

void RemoteInput::close() {
    if (bus_ && !sessionPath_.isEmpty()) {
        QDBusInterface(kMutterRemoteDesktop, sessionPath_, "org.gnome.Mutter.RemoteDesktop.Session",
                       *bus_)
            .call("Stop");
    }
    sessionPath_.clear();
    streamPath_.clear();
    if (bus_) {
        bus_.reset();
        QDBusConnection::disconnectFromBus(connectionName_);
    }
}

::testing::AssertionResult RemoteInput::call(const char* method, const QList<QVariant>& arguments) {
    if (!isOpen()) {
        return ::testing::AssertionFailure() << "the remote input session is not open";
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        kMutterRemoteDesktop, sessionPath_, "org.gnome.Mutter.RemoteDesktop.Session", method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus_->call(message, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return ::testing::AssertionFailure()
               << method << ": " << reply.errorMessage().toStdString();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RemoteInput::moveTo(double x, double y) {
    return call("NotifyPointerMotionAbsolute", {streamPath_, x, y});
}

::testing::AssertionResult RemoteInput::button(int code, bool pressed) {
    return call("NotifyPointerButton", {code, pressed});
}

::testing::AssertionResult RemoteInput::click(double x, double y, int code) {
    if (auto moved = moveTo(x, y); !moved) {
        return moved;
    }
    std::this_thread::sleep_for(50ms);
    if (auto down = button(code, true); !down) {
        return down;
    }
    std::this_thread::sleep_for(50ms);
    return button(code, false);
}

::testing::AssertionResult RemoteInput::key(unsigned keysym, bool pressed) {
    return call("NotifyKeyboardKeysym", {keysym, pressed});
}

QImage RemoteInput::screenshot(const std::string& directory, int width, int height) {
    if (!isOpen()) {
        return {};
    }
    // One frame of the stream, converted to packed RGB. The compositor hands every new
    // consumer the current picture, so this works on a static screen too.
    const std::string path = directory + "/screenshot.rgb";
    std::remove(path.c_str());
    std::vector<std::string> environment = environmentWith(
        {"DBUS_SESSION_BUS_ADDRESS=" + busAddress_, "XDG_RUNTIME_DIR=" + runtimeDir_});
    const CommandResult grabbed =
        runCommand({"gst-launch-1.0", "-q", "pipewiresrc", "path=" + std::to_string(streamNode_),
                    "num-buffers=1", "!", "videoconvert", "!", "video/x-raw,format=RGB", "!",
                    "filesink", "location=" + path},
                   environment, 20s);
    const std::string bytes = readFile(path);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    if (!grabbed.ok() || bytes.size() != stride * static_cast<std::size_t>(height)) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), bytes.data() + stride * static_cast<std::size_t>(y), stride);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

::testing::AssertionResult RemoteInput::pressKey(unsigned keysym) {
    if (auto down = key(keysym, true); !down) {
        return down;
    }
    std::this_thread::sleep_for(40ms);
    return key(keysym, false);
}

// --- the share dialog ------------------------------------------------------------------------

namespace {

// Where the dialog's controls are at scale 1, from a spot of the Share button's face: the
// Share and Cancel buttons and the first monitor row (ticked to ready the Share button where the
// dialog wants it).
struct DialogLayout {
    // GNOME 43's dialog opens centred on a 1920x1080 monitor, its face spot there (away from the
    // label); GNOME 48's is placed by its parent window, so the face is looked for on the screen:
    // the top left of the first 40x6 block of the face's colour (above the label).
    bool placedByParent = false;
    QPoint face;
    QPoint share, cancel, firstRow;
    // Placed by its parent: a spot of the Cancel button's face (from the Share button's), which
    // tells this dialog from the others the portal shows with a button of the same blue.
    QPoint cancelFace;
    // The Share button's face, ready and greyed out.
    QRgb ready = 0;
    QRgb greyed = 0;
};

DialogLayout dialogLayout(Desktop desktop) {
    DialogLayout layout;
    // Adwaita's accent blue, and the same greyed out.
    layout.ready = qRgb(53, 132, 228);
    layout.greyed = qRgb(144, 183, 231);
    switch (desktop) {
        case Desktop::Gnome43:
            // xdg-desktop-portal-gnome 43 (GTK 3): buttons in the header bar.
            layout.placedByParent = false;
            layout.face = {1150, 400};
            layout.share = {22, 13};
            layout.cancel = {-400, 13};
            layout.firstRow = {-360, 165};
            return layout;
        case Desktop::Gnome48:
            // xdg-desktop-portal-gnome 48 (GTK 4, libadwaita) under gnome-shell: the one
            // monitor comes chosen, so the Share button is ready from the start.
            layout.placedByParent = true;
            layout.share = {27, 17};
            layout.cancel = {-544, 17};
            layout.firstRow = {-260, 230};
            layout.cancelFace = {-544, 4};
            return layout;
    }
    return {};
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
           std::abs(qBlue(a) - qBlue(b)) <= 12;
}

// Adwaita's face of a plain button (Cancel).
constexpr QRgb kPlainButton = qRgb(230, 230, 231);

}  // namespace

std::optional<QPoint> findDialogButton(const QImage& screen, QRgb face, QPoint cancelFace) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 6;
    for (int y = 0; y + kHeight <= screen.height(); ++y) {
        for (int x = 0; x + kWidth <= screen.width(); ++x) {
            if (!near(screen.pixel(x, y), face)) {
                continue;
            }
            bool whole = true;
            for (int dy = 0; dy < kHeight && whole; ++dy) {
                for (int dx = 0; dx < kWidth && whole; ++dx) {
                    whole = near(screen.pixel(x + dx, y + dy), face);
                }
            }
            const QPoint cancel = QPoint(x, y) + cancelFace;
            if (whole && screen.rect().contains(cancel) &&
                near(screen.pixel(cancel), kPlainButton)) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

namespace {}  // namespace

ShareDialog::ShareDialog(WaylandSession& session, RemoteInput& input, int width, int height)
    : session_(session),
      input_(input),
      width_(width),
      height_(height),
      centreX_(width / 2),
      centreY_(height / 2) {}

QImage ShareDialog::look() {
    return input_.screenshot(session_.runtimeDir(), width_, height_);
}

// The Share button's face spot on the screen, ready or (with `ready` false) either look.
std::optional<QPoint> ShareDialog::face(const QImage& screen, bool ready) const {
    const DialogLayout layout = dialogLayout(session_.desktop());
    if (layout.placedByParent) {
        for (QRgb colour : {layout.ready, layout.greyed}) {
            if (auto found = findDialogButton(screen, colour, layout.cancelFace)) {
                return found;
            }
            if (ready) {
                break;
            }
        }
        return std::nullopt;
    }
    // Centred on the monitor: the places keep their distance from its centre.
    const QPoint spot(centreX_ + layout.face.x() - 960, centreY_ + layout.face.y() - 540);
    const QRgb seen = screen.pixel(spot);
    return near(seen, layout.ready) || (!ready && near(seen, layout.greyed))
               ? std::optional<QPoint>(spot)
               : std::nullopt;
}

::testing::AssertionResult ShareDialog::waitForShareButton(bool ready,
                                                           std::chrono::milliseconds timeout) {
    QImage last;
    const bool shown = waitUntil(
        [&] {
            const QImage screen = look();
            if (screen.isNull()) {
                return false;
            }
            last = screen;
            const std::optional<QPoint> found = face(screen, ready);
            if (found) {
                faceSpot_ = found;
            }
            return found.has_value();
        },
        timeout);
    if (shown) {
        return ::testing::AssertionSuccess();
    }
    // The screen as last seen, to tell where the dialog went.
    const std::string picture = session_.runtimeDir() + "/no-share-button.png";
    last.save(QString::fromStdString(picture));
    return ::testing::AssertionFailure()
           << "the share dialog's Share button did not show " << (ready ? "ready" : "at all")
           << " (the screen is in " << picture << ")" << session_.logTails();
}

::testing::AssertionResult ShareDialog::waitUntilGone(std::chrono::milliseconds timeout) {
    QImage last;
    const bool gone = waitUntil(
        [&] {
            const QImage screen = look();
            if (screen.isNull()) {
                return false;
            }
            last = screen;
            return !face(screen, false).has_value();
        },
        timeout);
    if (gone) {
        return ::testing::AssertionSuccess();
    }
    const std::string picture = session_.runtimeDir() + "/dialog-stays.png";
    last.save(QString::fromStdString(picture));
    return ::testing::AssertionFailure()
           << "the share dialog stays on the screen (the screen is in " << picture << ")";
}

::testing::AssertionResult ShareDialog::waitShown(std::chrono::milliseconds timeout) {
    // Looked at with the pointer away: a button under it takes another colour.
    if (auto away = input_.moveTo(width_ - 1, height_ - 1); !away) {
        return away;
    }
    return waitForShareButton(false, timeout);
}

// Clicks the control at `offset` from the face spot until the dialog goes: a click the dialog
// lost (the first after it showed, at times) is repeated.
::testing::AssertionResult ShareDialog::press(QPoint offset, std::chrono::milliseconds timeout) {
    ::testing::AssertionResult gone = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !gone; ++attempt) {
        // Where the dialog is now: one placed by its parent follows the parent's moves.
        if (const QImage screen = look(); !screen.isNull()) {
            if (auto found = face(screen, false)) {
                faceSpot_ = found;
            }
        }
        const QPoint at = *faceSpot_ + offset;
        if (auto clicked = input_.click(at.x(), at.y()); !clicked) {
            return clicked;
        }
        // A button under the pointer takes another colour: the pointer leaves the dialog.
        if (auto away = input_.moveTo(width_ - 1, height_ - 1); !away) {
            return away;
        }
        gone = waitUntilGone(attempt < 2 ? std::chrono::milliseconds(5s) : timeout);
    }
    return gone;
}

::testing::AssertionResult ShareDialog::approve(std::chrono::milliseconds timeout) {
    if (auto shown = waitShown(timeout); !shown) {
        return shown;
    }
    const DialogLayout layout = dialogLayout(session_.desktop());
    // Ticking the monitor readies the Share button; a tick the dialog missed is repeated. (Where
    // the dialog has the monitor chosen already, the button is ready from the start.)
    ::testing::AssertionResult ready = waitForShareButton(true, 1s);
    for (int attempt = 0; attempt < 3 && !ready; ++attempt) {
        const QPoint row = *faceSpot_ + layout.firstRow;
        if (auto ticked = input_.click(row.x(), row.y()); !ticked) {
            return ticked;
        }
        ready = waitForShareButton(true, 5s);
    }
    if (!ready) {
        return ready;
    }
    return press(layout.share, timeout);
}

::testing::AssertionResult ShareDialog::cancel(std::chrono::milliseconds timeout) {
    if (auto shown = waitShown(timeout); !shown) {
        return shown;
    }
    return press(dialogLayout(session_.desktop()).cancel, timeout);
}

// --- the shortcuts dialog ------------------------------------------------------------------

namespace {

// GNOME 48's "Add Keyboard Shortcuts" dialog, at scale 1: from the top left of the Add button's
// first 40x6 block of accent blue, the button's middle and a spot of the Cancel button's face.
constexpr QPoint kAddButton{21, 16};
constexpr QPoint kShortcutsCancelFace{-377, 4};
constexpr QRgb kAccent = qRgb(53, 132, 228);

}  // namespace

ShortcutsDialog::ShortcutsDialog(WaylandSession& session, RemoteInput& input)
    : session_(session), input_(input) {}

::testing::AssertionResult ShortcutsDialog::add(std::chrono::milliseconds timeout) {
    QImage last;
    std::optional<QPoint> button;
    const auto look = [&] {
        last = input_.screenshot(session_.runtimeDir(), 1920, 1080);
        return last.isNull() ? std::nullopt : findDialogButton(last, kAccent, kShortcutsCancelFace);
    };
    if (!waitUntil([&] { return (button = look()).has_value(); }, timeout)) {
        const std::string picture = session_.runtimeDir() + "/no-add-button.png";
        last.save(QString::fromStdString(picture));
        return ::testing::AssertionFailure()
               << "the Add Keyboard Shortcuts dialog did not show (the screen is in " << picture
               << ")";
    }
    // A click the dialog lost is repeated.
    const QPoint at = *button + kAddButton;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (auto clicked = input_.click(at.x(), at.y()); !clicked) {
            return clicked;
        }
        // A button under the pointer takes another colour: the pointer leaves the dialog.
        if (auto away = input_.moveTo(1919, 1079); !away) {
            return away;
        }
        if (waitUntil([&] { return !look().has_value(); }, 5s)) {
            return ::testing::AssertionSuccess();
        }
    }
    const std::string picture = session_.runtimeDir() + "/add-stays.png";
    last.save(QString::fromStdString(picture));
    return ::testing::AssertionFailure()
           << "the Add Keyboard Shortcuts dialog stays (the screen is in " << picture << ")";
}

// --- the fixture -----------------------------------------------------------------------------

void WaylandTest::SetUp() {
    // GNOME 48's components are in its root; the test process needs only its own helpers.
    std::vector<const char*> programs = {"gst-launch-1.0", "pw-dump", "gdbus", "xdpyinfo"};
    if (desktop_ == Desktop::Gnome43) {
        programs.insert(programs.end(),
                        {"dbus-daemon", "pipewire", "wireplumber", "mutter", "Xwayland"});
    }
    for (const char* program : programs) {
        if (!programAvailable(program)) {
            GTEST_SKIP() << program << " is not installed (scripts/setup.sh installs it)";
        }
    }
    ensureQtApplication();
    char directory[] = "/tmp/hueloupe-wayland-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr) << std::strerror(errno);
    tempDir_ = directory;
}

void WaylandTest::TearDown() {
    input_.close();
    session_.stop();
    if (tempDir_.empty()) {
        return;
    }
    if (HasFailure()) {
        std::cerr << "kept the test's files in " << tempDir_ << "\n";
        return;
    }
    std::error_code ignored;
    fs::remove_all(tempDir_, ignored);
}

::testing::AssertionResult WaylandTest::startSession(SessionOptions options) {
    options.desktop = desktop_;
    const std::string error = session_.start(tempPath("session"), options);
    if (!error.empty()) {
        return ::testing::AssertionFailure() << desktopName(desktop_) << ": " << error;
    }
    return desktop_ == Desktop::Gnome48 ? leaveOverview() : ::testing::AssertionSuccess();
}

// gnome-shell starts in the overview, which covers the screen; Escape leaves it. The shell says
// whether it is open (org.gnome.Shell's OverviewActive).
::testing::AssertionResult WaylandTest::leaveOverview() {
    const auto overviewOpen = [&] {
        const CommandResult read =
            runCommand({"gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                        "/org/gnome/Shell", "--method", "org.freedesktop.DBus.Properties.Get",
                        "org.gnome.Shell", "OverviewActive"},
                       session_.environment(), 10s);
        return !read.ok() || read.output.find("false") == std::string::npos;
    };
    const auto shellAnswers = [&] {
        return runCommand(
                   {"gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                    "/org/gnome/Shell", "--method", "org.freedesktop.DBus.Properties.Get",
                    "org.gnome.Shell", "OverviewActive"},
                   session_.environment(), 10s)
            .ok();
    };
    if (!waitUntil(shellAnswers, kShellTimeout)) {
        return ::testing::AssertionFailure()
               << "gnome-shell does not answer on the session bus" << session_.logTails();
    }
    // The overview opens with the shell's start-up animation; an Escape before it is lost.
    waitUntil(overviewOpen, 20s);
    constexpr unsigned kEscape = 0xff1b;
    for (int attempt = 0; attempt < 10 && overviewOpen(); ++attempt) {
        if (auto pressed = input().pressKey(kEscape); !pressed) {
            return pressed;
        }
        if (waitUntil([&] { return !overviewOpen(); }, 3s)) {
            return ::testing::AssertionSuccess();
        }
    }
    if (!overviewOpen()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "gnome-shell stays in its overview after Escape" << session_.logTails();
}

RemoteInput& WaylandTest::input() {
    if (!input_.isOpen() && session_.running()) {
        const std::string error = input_.open(session_);
        if (!error.empty()) {
            ADD_FAILURE() << "remote input: " << error;
        }
    }
    return input_;
}

ChildProcess WaylandTest::launch(const std::vector<std::string>& argv,
                                 const std::vector<std::string>& extraEnvironment,
                                 const std::string& logName) {
    SpawnOptions spawn;
    spawn.environment = session_.environment(extraEnvironment);
    spawn.workingDirectory = tempDir_;
    if (!argv.empty()) {
        spawn.outputPath =
            tempPath((logName.empty() ? fs::path(argv[0]).filename().string() : logName) + ".log");
    }
    return ChildProcess::start(argv, spawn);
}

}  // namespace hueloupe::e2e
