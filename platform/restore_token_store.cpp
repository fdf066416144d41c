// The restore token file: private folder, private file, atomic replacement.
#include "platform/restore_token_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

namespace hueloupe {
namespace {

// Keeps one token as a single line in a file inside a private folder. Saving builds the folder,
// writes a temporary file beside the target and renames it into place, so a reader sees either the
// old token or the new one. An empty directory means there is nowhere to store: load gives
// nothing, save reports an error and forget does nothing.
constexpr const char* kFileName = "screencast-token";

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

// Creates every missing folder of the path; new ones get mode 0700.
bool makePrivateFolders(const std::string& directory, std::string& error) {
    // The search starts at 1 to skip the root slash. For "/home/u/.local" it tries "/home",
    // "/home/u" and then, when no slash is left, the whole path.
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string part =
            slash == std::string::npos ? directory : directory.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create " + part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // A folder that existed before may be more open than it should be.
    if (::chmod(directory.c_str(), 0700) != 0) {
        error = "cannot protect " + directory + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

std::string defaultTokenDirectory() {
    const std::string state = envValue("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is passed over and HOME is used instead.
    if (!state.empty() && state.front() == '/') {
        return state + "/hueloupe";
    }
    const std::string home = envValue("HOME");
    if (home.empty()) {
        return {};
    }
    return home + "/.local/state/hueloupe";
}

RestoreTokenStore::RestoreTokenStore(std::string directory) : directory_(std::move(directory)) {}

std::string RestoreTokenStore::path() const {
    return directory_ + "/" + kFileName;
}

std::string RestoreTokenStore::load() const {
    if (directory_.empty()) {
        return {};
    }
    // A file that cannot be opened leaves the string empty, so no separate check is needed.
    // getline also strips the newline that save() adds.
    std::ifstream in(path());
    std::string token;
    std::getline(in, token);
    return token;
}

bool RestoreTokenStore::save(const std::string& token, std::string& error) const {
    if (directory_.empty()) {
        error = "no folder for the screen-share token (HOME is not set)";
        return false;
    }
    if (!makePrivateFolders(directory_, error)) {
        return false;
    }
    // The temporary file sits in the same folder because rename() is atomic only within one file
    // system. mkostemp replaces the X's in this string, so it then holds the real name for the
    // rename and the unlink.
    std::string temporary = path() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) {
        error = "cannot write in " + directory_ + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = token + "\n";
    bool written = ::fchmod(fd, 0600) == 0;
    std::size_t done = 0;
    // write() may take only part of the text, so done advances until all of it is out; an
    // interrupted call is simply repeated.
    while (written && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // The data is flushed before the rename, so the final name does not come to point at contents
    // that a crash could still lose.
    written = written && ::fsync(fd) == 0;
    // close() may change errno, so the write's error is kept for the message; a failed rename
    // reports its own.
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path().c_str()) != 0) {
        error = "cannot write " + path() + ": " + std::strerror(written ? errno : savedErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void RestoreTokenStore::forget() const {
    if (!directory_.empty()) {
        ::unlink(path().c_str());
    }
}

}  // namespace hueloupe
