// Child processes for end-to-end tests: the X server, the program under test, xdotool.
//
// A started child dies with the test: it is terminated when its handle is destroyed and, should
// the test process crash, by the kernel (parent-death signal).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hueloupe::e2e {

// The current environment with some variables set or replaced ("NAME=value").
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides);

struct SpawnOptions {
    std::vector<std::string> environment;  // complete environment ("NAME=value"); empty: inherit
    std::string workingDirectory;          // empty: the test's own
    std::string outputPath;                // stdout and stderr go here (appended); empty: /dev/null
    int notifyFd = -1;  // a descriptor the child keeps open (e.g. Xvfb -displayfd)
};

class ChildProcess {
public:
    ChildProcess() = default;
    // Starts argv[0] (searched in PATH). Check running() or error() afterwards.
    static ChildProcess start(const std::vector<std::string>& argv, const SpawnOptions& options);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    const std::string& error() const { return error_; }
    // True while the child has not exited.
    bool running();
    // Waits for the exit; returns the exit code (128 + signal when killed), or nothing when it
    // is still running after the timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // SIGTERM, then SIGKILL after the grace period; returns the exit code.
    int terminate(std::chrono::milliseconds grace = std::chrono::seconds(5));
    // Sends a signal without waiting.
    void signal(int signalNumber);
    // What the child wrote to its output file so far.
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    std::string outputPath_;
    std::string error_;
};

struct CommandResult {
    int exitCode = -1;   // 128 + signal when killed, -1 when it could not start or timed out
    std::string output;  // stdout and stderr together
    bool ok() const { return exitCode == 0; }
};

// Runs a command to its end (killed after the timeout) and collects its output.
CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Polls the condition every 20 ms until it holds or the timeout passes.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Whether a program of that name is found in PATH.
bool programAvailable(const std::string& name);

}  // namespace hueloupe::e2e
