// End-to-end test fixture: a private Xvfb server, a known picture on its root window, the real
// pointer and keyboard driven with xdotool, and the program under test started against it.
//
//   class ScopeE2E : public hueloupe::e2e::XvfbTest {};
//
//   TEST_F(ScopeE2E, ShowsThePickedColour) {
//       ASSERT_TRUE(startXvfb(1280, 800));
//       QImage picture(1280, 800, QImage::Format_RGB32);
//       picture.fill(qRgb(200, 40, 40));
//       ASSERT_TRUE(picture.save(QString::fromStdString(tempPath("screen.png"))));
//       ASSERT_TRUE(paintRoot(tempPath("screen.png")));
//       hueloupe::e2e::ChildProcess app = launch({HUELOUPE_BINARY});
//       ASSERT_TRUE(waitUntil([&] { return xdotool("search", "--name", "hueLOUPE").ok(); }, 10s));
//       ASSERT_TRUE(movePointer(100, 200));
//       ASSERT_TRUE(pressKey("q"));
//       ... then check app.output(), files in tempDir() (the program's working directory) ...
//   }
//
// The fixture skips the test when Xvfb is not installed, gives every test its own display
// (the first free one from :90 upward) and a temporary directory, and stops the server after
// the test. Children inherit the test's environment with DISPLAY set and Qt on xcb. A fixture
// that overrides SetUp() calls XvfbTest::SetUp() first and returns when IsSkipped().
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "child_process.h"

namespace hueloupe::e2e {

// An Xvfb server on a display of its own, stopped when destroyed. The display number stays
// this server's from its start until it is destroyed or started anew, stopped or not: a test
// that stops its server and restarts it later gets the same number back.
class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    // Starts one screen of width x height pixels at the given depth on the first free display
    // from :90 upward and waits until it accepts connections. Returns the reason on failure,
    // an empty string on success. The root window keeps its picture when clients leave.
    std::string start(int width, int height, int depth = 24);
    // Stops the server (SIGTERM); clients see their connection break. Other servers still
    // leave its display number alone.
    void stop();
    // Starts a new server on the same display number after stop().
    std::string restart();
    bool running();

    int displayNumber() const { return number_; }
    std::string display() const { return ":" + std::to_string(number_); }
    // The test's environment with DISPLAY set to this server and Qt on its xcb platform.
    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const;

private:
    std::string launch(int number);
    // Gives the display number back to other servers.
    void release();

    ChildProcess process_;
    int number_ = -1;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 24;
    std::string logPath_;
};

struct LaunchOptions {
    std::vector<std::string> extraEnvironment;  // "NAME=value", added to environment()
    std::string workingDirectory;               // empty: tempDir()
};

class XvfbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the test's X server. Use as ASSERT_TRUE(startXvfb(w, h)).
    ::testing::AssertionResult startXvfb(int width, int height, int depth = 24);
    // Makes the PNG the root window's background (top-left at 0, 0; repeated when smaller)
    // and clears the root, so the screen shows it. Needs a TrueColor screen.
    ::testing::AssertionResult paintRoot(const std::string& pngPath);
    // Fills the root window with one colour ("#rrggbb" or an X colour name); any visual.
    ::testing::AssertionResult paintRootSolid(const std::string& colour);

    // Runs xdotool with the arguments (strings or numbers) against the test's server.
    template <typename... Args>
    CommandResult xdotool(const Args&... args) {
        return run({"xdotool", toArgument(args)...});
    }
    // Moves the real pointer and waits until the server has moved it.
    ::testing::AssertionResult movePointer(int x, int y);
    // Key presses by X key name ("q", "w", "plus", "Escape").
    ::testing::AssertionResult keyDown(const std::string& key);
    ::testing::AssertionResult keyUp(const std::string& key);
    ::testing::AssertionResult pressKey(const std::string& key);

    // Runs a command to its end in the server's environment.
    CommandResult run(const std::vector<std::string>& argv,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Starts a program against the server (e.g. {HUELOUPE_BINARY}); its stdout and stderr go to
    // tempDir()/<name>.log, readable through output(). It is stopped when the handle goes.
    ChildProcess launch(const std::vector<std::string>& argv, const LaunchOptions& options = {});

    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const {
        return xvfb_.environment(extra);
    }
    std::string display() const { return xvfb_.display(); }
    XvfbServer& xvfb() { return xvfb_; }
    // A directory of this test's own; removed afterwards unless the test failed.
    const std::string& tempDir() const { return tempDir_; }
    std::string tempPath(const std::string& name) const { return tempDir_ + "/" + name; }

private:
    static std::string toArgument(const std::string& s) { return s; }
    static std::string toArgument(const char* s) { return s; }
    template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
    static std::string toArgument(Number n) {
        return std::to_string(n);
    }

    XvfbServer xvfb_;
    std::string tempDir_;
};

}  // namespace hueloupe::e2e
