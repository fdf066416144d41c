// End-to-end test fixture: Xvfb, root-window painting, xdotool and launched programs.
#include "xvfb_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace hueloupe::e2e {
namespace {

// With the two constants below, start() tries the numbers 90 through 189 and gives up after the
// last.
constexpr int kFirstDisplay = 90;
constexpr int kDisplaysTried = 100;
constexpr auto kServerStartTimeout = std::chrono::seconds(15);

// launch() writes this test process's id into the file, displayHeld() reads it and release()
// deletes it, so all three must build the same path.
std::string heldPath(int number) {
    return "/tmp/hueloupe-xvfb-" + std::to_string(number) + ".held";
}

// Whether a live test process holds the number, its server running or stopped for a restart.
bool displayHeld(int number) {
    // A missing, empty or unreadable file makes the extraction fail, which counts as not held. The
    // pid must be above 0 because kill() takes 0 and negative numbers as process groups. Signal 0
    // sends nothing and only asks whether the process exists; EPERM means it does, under another
    // user. A file left behind by a dead process therefore does not block its number.
    std::ifstream in(heldPath(number));
    pid_t pid = 0;
    return in >> pid && pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

// Two signs make a number taken: the lock file an X server keeps while it runs, and the held file,
// which also covers a server stopped for a restart. If the lock file cannot be examined, it counts
// as absent.
bool displayLocked(int number) {
    std::error_code ignored;
    return std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", ignored) ||
           displayHeld(number);
}

// Returns the last part of a file, or all of it when it is no longer than the limit. A file that
// cannot be opened gives an empty string.
std::string fileTail(const std::string& path, std::size_t characters = 600) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > characters ? all.substr(all.size() - characters) : all;
}

// Reads what Xvfb writes to -displayfd once it accepts connections: the display number and a
// newline. End of file first means the server exited (display taken, bad arguments).
bool awaitDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    // The deadline is fixed once, so interrupted polls and partial reads use up the same allowance
    // instead of starting it again.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // Waits only for the time that is left. A signal sends the loop back to work out that time
        // anew, while 0 (timed out) or another error ends the wait as a failure.
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char chunk[32];
        // The text may arrive in pieces, so they are collected until a newline turns up. The
        // number itself is not compared with the one asked for. A read of 0 bytes is end of file,
        // which can only come once the parent has closed its own write end, as launch() does
        // first.
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// The server is stopped before its number is given back, so the number is not offered to others
// while the server still uses it.
XvfbServer::~XvfbServer() {
    stop();
    release();
}

std::string XvfbServer::start(int width, int height, int depth) {
    // An object that already has a server gives up both the server and its number first, so the
    // new search starts again from the lowest number.
    stop();
    release();
    width_ = width;
    height_ = height;
    depth_ = depth;
    // Returned only when every number is skipped as taken; otherwise the caller gets the reason of
    // the last launch that failed.
    std::string lastError = "every display from :" + std::to_string(kFirstDisplay) + " is taken";
    for (int number = kFirstDisplay; number < kFirstDisplay + kDisplaysTried; ++number) {
        if (displayLocked(number)) {
            continue;
        }
        lastError = launch(number);
        if (lastError.empty()) {
            return {};
        }
        // Another test may have taken the number between the check and the start.
    }
    return lastError;
}

std::string XvfbServer::restart() {
    // number_ is -1 until a launch succeeds and again after release(), so there is no display to
    // go back to.
    if (number_ < 0) {
        return "the server was never started";
    }
    stop();
    // Goes straight to launch() without asking displayLocked(), which would find this object's own
    // held file and call the number taken. The screen size and depth are those kept from start().
    return launch(number_);
}

std::string XvfbServer::launch(int number) {
    char logPath[] = "/tmp/hueloupe-xvfb-XXXXXX";
    // mkstemp() replaces the X's in place and creates the file. Only the unique name is needed
    // here, as the server's output is sent there by path.
    const int logFd = mkstemp(logPath);
    if (logFd < 0) {
        return std::string("mkstemp: ") + std::strerror(errno);
    }
    close(logFd);
    int readyPipe[2];
    // O_CLOEXEC closes both ends by default in a program that is executed. The write end is passed
    // on through notifyFd, since -displayfd names it to the server by number.
    if (pipe2(readyPipe, O_CLOEXEC) != 0) {
        unlink(logPath);
        return std::string("pipe: ") + std::strerror(errno);
    }
    const std::string screen =
        std::to_string(width_) + "x" + std::to_string(height_) + "x" + std::to_string(depth_);
    SpawnOptions options;
    options.outputPath = logPath;
    options.notifyFd = readyPipe[1];
    ChildProcess server = ChildProcess::start(
        {"Xvfb", ":" + std::to_string(number), "-screen", "0", screen, "-noreset", "-nolisten",
         "tcp", "-displayfd", std::to_string(readyPipe[1])},
        options);
    // The parent's copy of the write end must be closed before waiting. While it is open, the read
    // end never sees end of file, and a server that exits at once would cost the whole 15 seconds.
    close(readyPipe[1]);
    // A program that could not be started is not waited for, as the error is tested first.
    const bool ready =
        server.error().empty() && awaitDisplayNumber(readyPipe[0], kServerStartTimeout);
    close(readyPipe[0]);
    if (!ready) {
        // The log's tail is read before the file is unlinked. An error from starting the process
        // takes precedence, since the server then wrote nothing.
        const std::string reason = !server.error().empty() ? server.error() : fileTail(logPath);
        server.terminate(std::chrono::seconds(2));
        unlink(logPath);
        return "Xvfb :" + std::to_string(number) + " did not start: " + reason;
    }
    // The members change only from here on, after the server has answered. A failed restart
    // therefore leaves number_ and its held file as they were, and restart() can be called again.
    process_ = std::move(server);
    // On a restart the number is the same and the held file from the first start still stands, so
    // it is not written again.
    if (number_ != number) {
        // Held from now on, so that a test starting while this server is stopped for a
        // restart takes another number (the server's own lock goes with the server).
        std::ofstream out(heldPath(number), std::ios::trunc);
        out << getpid() << '\n';
    }
    number_ = number;
    logPath_ = logPath;
    return {};
}

// Setting number_ to -1 makes a second call do nothing, so a number that another server has since
// taken is not released by mistake.
void XvfbServer::release() {
    if (number_ >= 0) {
        std::remove(heldPath(number_).c_str());
        number_ = -1;
    }
}

// Leaves number_ and the held file alone, which is what lets restart() return to the same display.
// The log goes with the server, and calling this without a server is harmless to both.
void XvfbServer::stop() {
    process_.terminate();
    process_ = ChildProcess();
    if (!logPath_.empty()) {
        unlink(logPath_.c_str());
        logPath_.clear();
    }
}

bool XvfbServer::running() {
    return process_.running();
}

std::vector<std::string> XvfbServer::environment(const std::vector<std::string>& extra) const {
    // Built on each call from the current display number, so a child started after a new start()
    // gets the new display.
    std::vector<std::string> overrides = {"DISPLAY=" + display(), "QT_QPA_PLATFORM=xcb"};
    overrides.insert(overrides.end(), extra.begin(), extra.end());
    return environmentWith(overrides);
}

void XvfbTest::SetUp() {
    // A skip here leaves tempDir_ empty. GoogleTest still calls TearDown(), which uses that to see
    // there is no directory to remove.
    if (!programAvailable("Xvfb")) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    char directory[] = "/tmp/hueloupe-e2e-XXXXXX";
    // mkdtemp() fills in the template in place, so the array holds the real path afterwards.
    ASSERT_NE(mkdtemp(directory), nullptr) << std::strerror(errno);
    tempDir_ = directory;
}

// The server stops here, but its number is held until the fixture object, and xvfb_ with it, is
// destroyed.
void XvfbTest::TearDown() {
    xvfb_.stop();
    if (tempDir_.empty()) {
        return;
    }
    if (HasFailure()) {
        std::cerr << "kept the test's files in " << tempDir_ << "\n";
        return;
    }
    // With an error code, a failed removal does not throw, so leftovers cannot fail a test that
    // passed.
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
}

::testing::AssertionResult XvfbTest::startXvfb(int width, int height, int depth) {
    const std::string error = xvfb_.start(width, height, depth);
    if (!error.empty()) {
        return ::testing::AssertionFailure() << error;
    }
    return ::testing::AssertionSuccess() << "Xvfb on " << display();
}

namespace {

::testing::AssertionResult succeeded(const CommandResult& result, const std::string& what) {
    // Turns a command's result into an assertion result that carries the exit code and output, so
    // an ASSERT_TRUE on the helpers below shows why the command failed.
    if (result.ok()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << what << " failed (exit " << result.exitCode << "): " << result.output;
}

}  // namespace

::testing::AssertionResult XvfbTest::paintRoot(const std::string& pngPath) {
    return succeeded(run({HUELOUPE_PAINT_ROOT, pngPath}), "painting the root with " + pngPath);
}

::testing::AssertionResult XvfbTest::paintRootSolid(const std::string& colour) {
    return succeeded(run({"xsetroot", "-solid", colour}), "xsetroot -solid " + colour);
}

::testing::AssertionResult XvfbTest::movePointer(int x, int y) {
    // xdotool's synchronous move waits for a motion event, which never comes when the pointer
    // is already there: ask first.
    const CommandResult where = xdotool("getmouselocation");
    // Both numbers must be parsed for the early return to count. If the query fails or reads
    // differently, the move is simply made.
    int nowX = -1;
    int nowY = -1;
    if (where.ok() && std::sscanf(where.output.c_str(), "x:%d y:%d", &nowX, &nowY) == 2 &&
        nowX == x && nowY == y) {
        return ::testing::AssertionSuccess();
    }
    return succeeded(xdotool("mousemove", "--sync", x, y),
                     "moving the pointer to " + std::to_string(x) + "," + std::to_string(y));
}

::testing::AssertionResult XvfbTest::keyDown(const std::string& key) {
    return succeeded(xdotool("keydown", key), "pressing " + key);
}

::testing::AssertionResult XvfbTest::keyUp(const std::string& key) {
    return succeeded(xdotool("keyup", key), "releasing " + key);
}

::testing::AssertionResult XvfbTest::pressKey(const std::string& key) {
    return succeeded(xdotool("key", key), "typing " + key);
}

CommandResult XvfbTest::run(const std::vector<std::string>& argv,
                            std::chrono::milliseconds timeout) {
    return runCommand(argv, environment(), timeout);
}

ChildProcess XvfbTest::launch(const std::vector<std::string>& argv, const LaunchOptions& options) {
    SpawnOptions spawn;
    spawn.environment = environment(options.extraEnvironment);
    // The log always goes to tempDir_, even when the program runs in another directory. It is
    // named after the last part of the program's path, so /usr/bin/sh logs to sh.log. An empty
    // argv has no name to take, so no log is set for it.
    spawn.workingDirectory = options.workingDirectory.empty() ? tempDir_ : options.workingDirectory;
    if (!argv.empty()) {
        spawn.outputPath = tempPath(std::filesystem::path(argv[0]).filename().string() + ".log");
    }
    return ChildProcess::start(argv, spawn);
}

}  // namespace hueloupe::e2e
