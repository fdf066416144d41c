// Child processes for end-to-end tests.
#include "child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

// Starts, watches and ends the processes a test depends on. start() forks, the child half sets up
// its signal state and descriptors and then execs, and a close-on-exec pipe tells the parent
// whether the exec worked. After that the pid and the exit code carry the state: a pid above zero
// without an exit code is a child still to be reaped, which running() does without blocking.
// wait(), terminate() and signal() build on running(), and runCommand() joins start, wait and
// cleanup for commands that run to their end.
extern char** environ;

namespace hueloupe::e2e {
namespace {

// Without a '=' find gives npos, so the whole string counts as the name.
std::string variableName(const std::string& assignment) {
    return assignment.substr(0, assignment.find('='));
}

// The result points into the strings, so they must outlive it and stay unchanged. exec finds the
// end of the list by the closing null pointer.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Follows the shell's convention: a child killed by SIGKILL (9) gives 128 + 9 = 137.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void execChild(char* const* argv, char* const* envp, const char* workingDirectory,
                            const char* outputPath, int notifyFd, int errorPipe, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died between fork and prctl, its death signal will not come any more; a
    // changed parent pid reveals that.
    if (getppid() != parent) {
        _exit(127);
    }
    // Children start with the default signal mask and dispositions.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    const int input = open("/dev/null", O_RDONLY);
    const int output = outputPath[0] != '\0' ? open(outputPath, O_WRONLY | O_CREAT | O_APPEND, 0644)
                                             : open("/dev/null", O_WRONLY);
    if (input >= 0) {
        dup2(input, STDIN_FILENO);
    }
    if (output >= 0) {
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
    }
    if (notifyFd >= 0) {
        // Without FD_CLOEXEC the descriptor survives the exec. The child has its own copy of the
        // flag, so the parent's descriptor stays as it was.
        const int flags = fcntl(notifyFd, F_GETFD);
        fcntl(notifyFd, F_SETFD, flags & ~FD_CLOEXEC);
    }
    if (workingDirectory[0] != '\0' && chdir(workingDirectory) != 0) {
        const int error = errno;
        [[maybe_unused]] const ssize_t n = write(errorPipe, &error, sizeof error);
        _exit(127);
    }
    // The program is looked up in the PATH of the calling process, not the one in envp. The lines
    // after this run only when the exec failed.
    execvpe(argv[0], argv, envp);
    const int error = errno;
    [[maybe_unused]] const ssize_t n = write(errorPipe, &error, sizeof error);
    _exit(127);
}

}  // namespace

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& o : overrides) {
            // Whole names are compared, so an override "DISPLAY=:5" drops "DISPLAY=:0" but keeps
            // "DISPLAY_X=1".
            replaced = replaced || variableName(o) == variableName(entry);
        }
        if (!replaced) {
            result.push_back(entry);
        }
    }
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

ChildProcess ChildProcess::start(const std::vector<std::string>& argv,
                                 const SpawnOptions& options) {
    ChildProcess child;
    child.outputPath_ = options.outputPath;
    if (argv.empty()) {
        child.error_ = "no program given";
        return child;
    }
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment =
        options.environment.empty() ? environmentWith({}) : options.environment;
    // Built before the fork, because allocating memory in the child is not async-signal-safe.
    const std::vector<char*> argvPointers = pointers(arguments);
    const std::vector<char*> envPointers = pointers(environment);

    int errorPipe[2];
    // A successful exec closes the child's write end, so the parent reads end of file; a failed
    // one sends its errno first.
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        child.error_ = std::string("pipe: ") + std::strerror(errno);
        return child;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        child.error_ = std::string("fork: ") + std::strerror(errno);
        close(errorPipe[0]);
        close(errorPipe[1]);
        return child;
    }
    if (pid == 0) {
        close(errorPipe[0]);
        execChild(argvPointers.data(), envPointers.data(), options.workingDirectory.c_str(),
                  options.outputPath.c_str(), options.notifyFd, errorPipe[1], parent);
    }
    // The parent's own write end has to go before the read, or end of file would never arrive and
    // the read would block for good.
    close(errorPipe[1]);
    int execError = 0;
    const ssize_t n = read(errorPipe[0], &execError, sizeof execError);
    close(errorPipe[0]);
    child.pid_ = pid;
    if (n == static_cast<ssize_t>(sizeof execError)) {
        child.error_ = "cannot start " + argv[0] + ": " + std::strerror(execError);
        // The child exits with 127 right after reporting; waiting here reaps it and records the
        // code, so the destructor finds nothing left to end.
        child.wait(std::chrono::seconds(5));
    }
    return child;
}

// The source is left with pid -1, so its destructor does not terminate the child that now belongs
// to the new handle.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      exitCode_(std::exchange(other.exitCode_, std::nullopt)),
      outputPath_(std::move(other.outputPath_)),
      error_(std::move(other.error_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far would lose its only handle, so it is ended before the members are
        // overwritten.
        if (pid_ > 0 && !exitCode_) {
            terminate();
        }
        pid_ = std::exchange(other.pid_, -1);
        exitCode_ = std::exchange(other.exitCode_, std::nullopt);
        outputPath_ = std::move(other.outputPath_);
        error_ = std::move(other.error_);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exitCode_) {
        terminate();
    }
}

bool ChildProcess::running() {
    if (pid_ <= 0 || exitCode_) {
        return false;
    }
    int status = 0;
    // With WNOHANG waitpid gives 0 while the child lives. Once it is reaped the stored exit code
    // stops further waitpid and kill calls, as the kernel may reuse the pid.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = exitCodeOf(status);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    // The result of the polling is not needed: after a timeout exitCode_ is still empty, which is
    // the answer for a child still running.
    waitUntil([this] { return !running(); }, timeout);
    return exitCode_;
}

int ChildProcess::terminate(std::chrono::milliseconds grace) {
    if (pid_ <= 0) {
        return -1;
    }
    if (running()) {
        kill(pid_, SIGTERM);
        if (!wait(grace)) {
            kill(pid_, SIGKILL);
            int status = 0;
            // SIGKILL cannot be caught or ignored, so this wait needs no timeout.
            if (waitpid(pid_, &status, 0) == pid_) {
                exitCode_ = exitCodeOf(status);
            }
        }
    }
    return exitCode_.value_or(-1);
}

void ChildProcess::signal(int signalNumber) {
    if (running()) {
        kill(pid_, signalNumber);
    }
}

std::string ChildProcess::output() const {
    if (outputPath_.empty()) {
        return {};
    }
    std::ifstream in(outputPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout) {
    CommandResult result;
    char outputPath[] = "/tmp/hueloupe-command-XXXXXX";
    const int fd = mkstemp(outputPath);
    if (fd < 0) {
        result.output = std::string("mkstemp: ") + std::strerror(errno);
        return result;
    }
    // Only the unique name is needed: the child opens the file itself, in append mode.
    close(fd);
    SpawnOptions options;
    options.environment = environment;
    options.outputPath = outputPath;
    ChildProcess child = ChildProcess::start(argv, options);
    if (!child.error().empty()) {
        result.output = child.error();
    } else if (const std::optional<int> code = child.wait(timeout)) {
        result.exitCode = *code;
        result.output = child.output();
    } else {
        // The child is ended before its output is read, so the text holds what it wrote up to its
        // end. exitCode stays -1.
        child.terminate(std::chrono::seconds(1));
        result.output = child.output() + "\n(killed after the timeout)";
    }
    unlink(outputPath);
    return result;
}

bool programAvailable(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        // An empty PATH entry means the current directory, so ":/usr/bin" first tries "./name".
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
        struct stat info {};
        // Directories usually carry the execute bit too, hence the check for a regular file.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace hueloupe::e2e
