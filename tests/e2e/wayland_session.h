// End-to-end test fixture for Wayland: a private headless GNOME session of real desktop
// components, started by the test itself and torn down after it.
//
//   class PortalE2E : public hueloupe::e2e::WaylandTest {};
//
//   TEST_F(PortalE2E, ...) {
//       ASSERT_TRUE(startSession());
//       ChildProcess app = launch({HUELOUPE_BINARY, ...});
//       ASSERT_TRUE(ShareDialog(session(), input()).approve());
//       ChildProcess window = launch({HUELOUPE_PAINT_WINDOW, "#c82828"},
//       {"QT_QPA_PLATFORM=wayland"}); ASSERT_TRUE(input().moveTo(300, 200));
//       ...
//   }
//
// The session: a temporary XDG_RUNTIME_DIR (0700) and home, a private dbus-daemon, pipewire,
// wireplumber, the compositor with its XWayland, and the desktop portal (xdg-desktop-portal with
// the GNOME backend) started by D-Bus activation on that bus once the compositor is up. Every
// process whose environment names the private runtime directory is ended when the session
// stops, whatever the test did.
//
// Two desktops: GNOME 43, this machine's own (`mutter --headless --wayland --virtual-monitor
// WxH`), and GNOME 48, whose components run inside a Debian 13 root (tests/wayland/
// gnome48_root.sh makes it, tests/wayland/in_root.sh runs each component there): `gnome-shell
// --headless --wayland --virtual-monitor WxH` with a private system bus beside the session bus.
// The test process and the program under test stay on this machine and reach the session
// through its sockets in the runtime directory and /tmp/.X11-unix (the root shares this
// machine's /tmp).
#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"

namespace hueloupe::e2e {

enum class Desktop { Gnome43, Gnome48 };
// "GNOME 43", "GNOME 48".
std::string desktopName(Desktop desktop);
// How the tests' names show a desktop ("gnome43").
inline void PrintTo(Desktop desktop, std::ostream* out) {
    *out << (desktop == Desktop::Gnome48 ? "gnome48" : "gnome43");
}

struct SessionOptions {
    Desktop desktop = Desktop::Gnome43;
    int width = 1920;
    int height = 1080;
    // False leaves the desktop portal off the bus (nothing can activate it).
    bool withPortal = true;
};

class WaylandSession {
public:
    WaylandSession() = default;
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;
    ~WaylandSession();

    // Starts every component under `directory` (which must exist and be empty) and waits until
    // the compositor's D-Bus interfaces and its XWayland answer. Returns the reason on failure,
    // an empty string on success.
    std::string start(const std::string& directory, const SessionOptions& options);
    // Ends every process of the session (SIGTERM, then SIGKILL).
    void stop();
    bool running() const { return !runtimeDir_.empty(); }
    Desktop desktop() const { return desktop_; }

    // The environment of a client of this session: the current one with the session's runtime
    // directory, home, bus, Wayland and XWayland displays, and the GNOME desktop.
    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const;

    const std::string& busAddress() const { return busAddress_; }
    const std::string& runtimeDir() const { return runtimeDir_; }
    const std::string& homeDir() const { return homeDir_; }
    const std::string& x11Display() const { return x11Display_; }
    const std::string& xauthority() const { return xauthority_; }
    const std::string& waylandDisplay() const { return waylandDisplay_; }
    // The compositor's monitor connector (e.g. "Meta-0").
    const std::string& connector() const { return connector_; }
    // The session's own processes' output, one file each, in the session directory.
    std::string logPath(const std::string& component) const;
    // The last part of every component's log, for failure messages.
    std::string logTails() const;

    // The command that runs a program beside the session's components: inside the desktop's
    // root where it has one.
    std::vector<std::string> inSession(const std::vector<std::string>& argv) const;

    // Process ids of processes of this session whose command name is `name`.
    std::vector<int> processes(const std::string& name) const;

private:
    std::string launch(const std::string& name, const std::vector<std::string>& argv);
    std::string startBuses();
    std::string startCompositor(const SessionOptions& options);
    std::string offerPortal();
    std::string installDesktopEntry();
    void endLeftovers();

    Desktop desktop_ = Desktop::Gnome43;
    std::string root_;  // the desktop's root; empty: this machine's own
    std::string directory_;
    std::string runtimeDir_;
    std::string systemBusAddress_;
    std::string homeDir_;
    std::string busAddress_;
    std::string x11Display_;
    std::string xauthority_;
    std::string waylandDisplay_;
    std::string connector_;
    std::vector<ChildProcess> processes_;  // in start order; stopped in reverse
};

// Input injected through the compositor's own remote-desktop interface: a RemoteDesktop
// session with a linked ScreenCast stream of the monitor, so absolute pointer positions are
// screen pixels. The session lives as long as this object (it is tied to its bus connection).
class RemoteInput {
public:
    RemoteInput() = default;
    RemoteInput(const RemoteInput&) = delete;
    RemoteInput& operator=(const RemoteInput&) = delete;
    ~RemoteInput();

    // Opens the session on the bus at `busAddress` for the monitor `connector`.
    std::string open(const WaylandSession& session);
    void close();
    bool isOpen() const { return !sessionPath_.isEmpty(); }

    ::testing::AssertionResult moveTo(double x, double y);
    // Linux input button codes: BTN_LEFT 0x110, BTN_RIGHT 0x111, BTN_MIDDLE 0x112.
    ::testing::AssertionResult button(int code, bool pressed);
    ::testing::AssertionResult click(double x, double y, int code = 0x110);
    // X keysyms (XK_Tab 0xff09, XK_Return 0xff0d, XK_space 0x20, 'q' 0x71).
    ::testing::AssertionResult key(unsigned keysym, bool pressed);
    ::testing::AssertionResult pressKey(unsigned keysym);

    // The monitor as the compositor shows it now, read from the session's own stream (the
    // pointer's image is not in it). A null image when no frame could be read.
    QImage screenshot(const std::string& directory, int width, int height);
    unsigned streamNode() const { return streamNode_; }

private:
    ::testing::AssertionResult call(const char* method, const QList<QVariant>& arguments);

    std::unique_ptr<QDBusConnection> bus_;
    QString connectionName_;
    QString sessionPath_;
    QString streamPath_;
    unsigned streamNode_ = 0;
    std::string busAddress_;
    std::string runtimeDir_;
};

// The desktop portal's "Screen Share" dialog, answered with clicks injected through the
// compositor: tick the monitor where the dialog wants it and press Share, or press Cancel. The
// compositor cannot list its windows, so each step is checked on the screen itself (the Share
// button's colour: greyed, ready, gone). GNOME 43's dialog opens centred on the monitor; GNOME
// 48's is placed by the program's window, its parent, and found on the screen.
class ShareDialog {
public:
    ShareDialog(WaylandSession& session, RemoteInput& input, int width = 1920, int height = 1080);

    ::testing::AssertionResult waitShown(std::chrono::milliseconds timeout);
    ::testing::AssertionResult approve(
        std::chrono::milliseconds timeout = std::chrono::seconds(30));
    ::testing::AssertionResult cancel(std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    // Waits until the Share button shows in one of its two looks (greyed or ready).
    ::testing::AssertionResult waitForShareButton(bool ready, std::chrono::milliseconds timeout);
    ::testing::AssertionResult waitUntilGone(std::chrono::milliseconds timeout);
    ::testing::AssertionResult press(QPoint offset, std::chrono::milliseconds timeout);
    std::optional<QPoint> face(const QImage& screen, bool ready) const;
    QImage look();

    WaylandSession& session_;
    RemoteInput& input_;
    int width_;
    int height_;
    int centreX_;
    int centreY_;
    std::optional<QPoint> faceSpot_;  // where the Share button was last seen
};

// GNOME 48's "Add Keyboard Shortcuts" dialog, which the desktop's settings show when a program
// binds global shortcuts: Add pressed with an injected click, found on the screen.
class ShortcutsDialog {
public:
    ShortcutsDialog(WaylandSession& session, RemoteInput& input);
    ::testing::AssertionResult add(std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    WaylandSession& session_;
    RemoteInput& input_;
};

// The top left of a dialog's action button on the screen: the first 40x6 block of its face
// colour (scanning rows from the top) with the face of the dialog's Cancel button at
// `cancelFace` from it.
std::optional<QPoint> findDialogButton(const QImage& screen, QRgb face, QPoint cancelFace);

// Makes sure a QCoreApplication exists in the test process (QtDBus signal delivery needs one).
void ensureQtApplication();
// Runs Qt's event loop for a while (signals arrive only then).
void processQtEvents(std::chrono::milliseconds duration);

class WaylandTest : public ::testing::Test {
protected:
    explicit WaylandTest(Desktop desktop = Desktop::Gnome43) : desktop_(desktop) {}
    void SetUp() override;
    void TearDown() override;

    // Starts a session of the fixture's desktop (whatever `options.desktop` says) and, on
    // GNOME 48, leaves the overview it starts in. Fails loudly when the components do not come
    // up, or the GNOME 48 root is not made; skips only when GNOME 43's components are not
    // installed on this machine at all.
    ::testing::AssertionResult startSession(SessionOptions options = {});
    Desktop desktop() const { return desktop_; }
    WaylandSession& session() { return session_; }
    // Opens the remote input on first use.
    RemoteInput& input();

    // Starts a program as a client of the session: its stdout and stderr go to
    // tempDir()/<name>.log. It is stopped when the handle goes.
    ChildProcess launch(const std::vector<std::string>& argv,
                        const std::vector<std::string>& extraEnvironment = {},
                        const std::string& logName = {});

    const std::string& tempDir() const { return tempDir_; }
    std::string tempPath(const std::string& name) const { return tempDir_ + "/" + name; }

private:
    ::testing::AssertionResult leaveOverview();

    Desktop desktop_;
    std::string tempDir_;
    WaylandSession session_;
    RemoteInput input_;
};

}  // namespace hueloupe::e2e
