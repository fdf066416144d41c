// The running program as the desktop sees it: its windows carry the window class that the
// installed desktop entry names (StartupWMClass), so docks and task bars group them under the
// entry's name and icon.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <string>

#include "app_session.h"

namespace hueloupe::e2e {
namespace {

// The StartupWMClass key of the desktop entry the install rules ship.
std::string startupWindowClass() {
    QFile file(
        QStringLiteral(HUELOUPE_SOURCE_DIR "/resources/io.github.hueloupe.HueLoupe.desktop"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    static const QRegularExpression key(QStringLiteral("^StartupWMClass=(.*)$"),
                                        QRegularExpression::MultilineOption);
    return key.match(QString::fromUtf8(file.readAll())).captured(1).toStdString();
}

class DesktopEntryE2E : public AppSession {};

TEST_F(DesktopEntryE2E, WindowsCarryTheClassTheDesktopEntryNames) {
    const std::string expected = startupWindowClass();
    ASSERT_FALSE(expected.empty()) << "the desktop entry names no StartupWMClass";
    ASSERT_TRUE(startXvfb(1280, 800));
    ChildProcess app = startApp();
    ASSERT_TRUE(waitForMultiPatchMode());
    const auto windows = visibleWindows();
    ASSERT_FALSE(windows.empty());
    for (const XWindow& window : windows) {
        const CommandResult hint = run({"xprop", "-id", window.id, "WM_CLASS"});
        ASSERT_TRUE(hint.ok()) << hint.output;
        // WM_CLASS(STRING) = "instance", "class"
        const auto comma = hint.output.find("\", \"");
        ASSERT_NE(comma, std::string::npos) << hint.output;
        const std::string windowClass =
            hint.output.substr(comma + 4, hint.output.find('"', comma + 4) - comma - 4);
        EXPECT_EQ(windowClass, expected) << hint.output;
    }
}

}  // namespace
}  // namespace hueloupe::e2e
