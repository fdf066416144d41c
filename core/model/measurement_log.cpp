// The measurement log: file handling ("Add", "Save", one row per pass request) and the line
// format (fields each followed by ";", line feed line ends, plain decimal integers).
#include "core/model/measurement_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "core/colour/model_names.h"
#include "core/model/window_model.h"
#include "core/text/number_text.h"

namespace hueloupe {

namespace {

// A decimal integer with "-" when negative, no padding. Values come from levels, percents,
// degrees and pixel positions; a non-finite value is written as 0 rather than left undefined.
void appendInteger(std::string& out, double wholeNumber) {
    long long v = 0;
    if (std::isfinite(wholeNumber) && std::fabs(wholeNumber) < 9.0e18) {
        v = static_cast<long long>(wholeNumber);
    }
    out += integerText(v);
    out += ';';
}

void appendTruncated(std::string& out, double x) {
    appendInteger(out, std::trunc(x));
}

// Nearest integer, halves to even (the default rounding mode).
void appendRounded(std::string& out, double x) {
    appendInteger(out, std::nearbyint(x));
}

void appendName(std::string& out, std::string_view name, int point) {
    out += name;
    out += integerText(point);
    out += ';';
}

int lastLoggedPoint(const LogInputs& in) {
    return std::min(in.points.count, kMaxPointIndex);
}

std::string fullPath(const std::string& dir, const char* fileName) {
    std::error_code ec;
    std::filesystem::path base =
        dir.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(dir, ec);
    if (ec) {
        base = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
    }
    return (base / fileName).lexically_normal().string();
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) : std::string();
}

LocalTime systemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) {
        return {};
    }
    return LocalTime{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     static_cast<int>(local.tm_gmtoff / 60)};
}

// Renames without ever replacing a file at `to` (EEXIST when one is there). Filesystems without
// an exclusive rename get a hard link and the removal of the old name, which is as exclusive.
bool renameExclusive(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    if (::unlink(from.c_str()) != 0) {
        const int err = errno;
        ::unlink(to.c_str());
        errno = err;
        return false;
    }
    return true;
}

// Copies to try before giving up on naming a kept file (each taken by an earlier one).
constexpr int kMaxKeptCopies = 1000;

}  // namespace

std::string keptLogFileName(const LocalTime& t, int copy) {
    return keptLogFileName(kLogFileName, t, copy);
}

std::string keptLogFileName(const std::string& fileName, const LocalTime& t, int copy) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string name = fileName;
    const std::size_t found = name.rfind('.');
    const std::size_t dot = found == std::string::npos ? name.size() : found;
    std::string suffix = stamp;
    if (copy > 1) {
        suffix += '-' + integerText(copy);
    }
    name.insert(dot, suffix);
    return name;
}

std::string logHeaderLine(const LogInputs& in) {
    const ModelNames& names = modelNames(in.colourModel);
    std::string line;
    for (int i = 1; i <= lastLoggedPoint(in); ++i) {
        if (in.luminance) {
            appendName(line, names.lightness, i);
        }
        if (in.rgb) {
            appendName(line, "R", i);
            appendName(line, "G", i);
            appendName(line, "B", i);
        }
        if (in.hue) {
            // The header names the hue first; the data give the saturation first.
            appendName(line, names.hue, i);
            appendName(line, names.chroma, i);
        }
        appendName(line, "X", i);
        appendName(line, "Y", i);
    }
    line += '\n';
    return line;
}

std::string logDataRow(const LogInputs& in) {
    const auto& pts = in.points;
    std::string line;
    for (int i = 1; i <= lastLoggedPoint(in); ++i) {
        const PatchQuantities& mean = in.measurement.patches[i].mean;
        if (in.luminance) {
            appendRounded(line, mean.luma);
        }
        if (in.rgb) {
            appendTruncated(line, mean.red);
            appendTruncated(line, mean.green);
            appendTruncated(line, mean.blue);
        }
        if (in.hue) {
            appendTruncated(line, mean.saturation);
            appendTruncated(line, mean.hue);
        }
        appendInteger(line, pts.x[i]);
        appendInteger(line, pts.y[i]);
    }
    line += '\n';
    return line;
}

MeasurementLog::MeasurementLog() = default;

MeasurementLog::~MeasurementLog() {
    close();
}

void MeasurementLog::close() {
    if (!pending_.empty()) {
        const bool wasActive = sessionActive_;
        if (!wasActive) {
            // Lines kept after "Save": a last attempt adds them to the file they belong to.
            sessionActive_ = true;
            truncateOnOpen_ = false;
        }
        flushPending();
        if (!pending_.empty() && keepFailed_) {
            // The earlier file is still in the way: rather than lose the lines now, they go
            // after its data, which stays as it is.
            truncateOnOpen_ = false;
            flushPending();
        }
        sessionActive_ = wasActive;
    }
    closeDescriptor();
}

const char* MeasurementLog::fileName() const {
    return format_ == LogFormat::Extended ? kExtendedLogFileName : kLogFileName;
}

LocalTime MeasurementLog::now() const {
    return clock_ ? clock_() : systemLocalTime();
}

std::string MeasurementLog::takeMessage() {
    std::string m;
    m.swap(message_);
    return m;
}

void MeasurementLog::addMessage(const std::string& text) {
    // One failure is often met by several writes of the same click; say it once.
    if (message_.find(text) != std::string::npos) {
        return;
    }
    if (!message_.empty()) {
        message_ += '\n';
    }
    message_ += text;
}

void MeasurementLog::closeDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    openPath_.clear();
}

void MeasurementLog::startFile() {
    closeDescriptor();
    sessionActive_ = true;
    truncateOnOpen_ = true;
    needHeaderBlock_ = false;
    // Lines of the previous file that never reached it go first into the new one; they keep
    // their header so the new file still reads as blocks of an empty line, a header and rows.
    if (!pending_.empty() && !pendingStartsBlock_ && !currentHeader_.empty()) {
        pending_.insert(0, blockStart(currentHeader_));
        pendingStartsBlock_ = true;
    }
    currentHeader_.clear();
    headerModel_.reset();
    if (pending_.empty()) {
        ensureOpen();
    } else {
        flushPending();
    }
}

void MeasurementLog::writeHeaderBlock(const std::string& header, ColourModel model) {
    currentHeader_ = header;
    headerModel_ = model;
    append(blockStart(header), true);
}

std::string MeasurementLog::blockStart(const std::string& header) const {
    // A comma-separated file has no empty lines: its header line alone starts a block.
    return format_ == LogFormat::Extended ? header : "\n" + header;
}

bool MeasurementLog::continuesBlock(const std::string& header, ColourModel model) const {
    return headerModel_ == model && header == currentHeader_;
}

void MeasurementLog::writeRow(const std::string& row) {
    append(row, false);
}

void MeasurementLog::retry() {
    if (!pending_.empty()) {
        flushPending();
    } else if (sessionActive_) {
        ensureOpen();
    }
}

void MeasurementLog::finishFile() {
    flushPending();
    const std::string closed = openPath_;
    closeDescriptor();
    sessionActive_ = false;
    if (!pending_.empty()) {
        addMessage("The measurement log could not be completed (" + lastError_ +
                   "); its last lines are kept and will be written with the next \"Add\".");
    } else if (!closed.empty()) {
        addMessage("Closed the measurement log " + closed);
    }
}

void MeasurementLog::append(const std::string& text, bool startsBlock) {
    if (pending_.empty()) {
        pendingStartsBlock_ = startsBlock;
    }
    pending_ += text;
    flushPending();
}

bool MeasurementLog::flushPending() {
    if (pending_.empty()) {
        return true;
    }
    if (!ensureOpen()) {
        return false;
    }
    if (needHeaderBlock_) {
        needHeaderBlock_ = false;
        if (!pendingStartsBlock_ && !currentHeader_.empty()) {
            pending_.insert(0, blockStart(currentHeader_));
            pendingStartsBlock_ = true;
        }
    }
    const bool hadError = !lastError_.empty();
    std::size_t written = 0;
    while (written < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + written, pending_.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            lastError_ = openPath_ + ": " + std::strerror(err);
            pending_.erase(0, written);
            if (written > 0) {
                pendingStartsBlock_ = false;
            }
            addMessage("The measurement log could not be written (" + lastError_ +
                       "); its lines are kept and will be written with the next \"Add\" or "
                       "\"Save\".");
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    pending_.clear();
    pendingStartsBlock_ = false;
    if (hadError) {
        lastError_.clear();
        addMessage("The measurement log is written again: " + openPath_);
    }
    return true;
}

bool MeasurementLog::ensureOpen() {
    if (!sessionActive_) {
        return false;
    }
    if (fd_ >= 0) {
        struct stat onDisk {};
        if (::stat(openPath_.c_str(), &onDisk) == 0 && onDisk.st_dev == device_ &&
            onDisk.st_ino == inode_) {
            return true;
        }
        // Removed or replaced while open: rows written to the old descriptor would vanish
        // with it. Open the path again, adding to whatever is there now.
        addMessage("The measurement log " + openPath_ +
                   " was removed or replaced while open; its rows continue in a file of that "
                   "name.");
        closeDescriptor();
        needHeaderBlock_ = true;
        truncateOnOpen_ = false;
    }
    keepFailed_ = false;
    std::string primaryError;
    const OpenFailure primary = openIn(directory_, primaryError);
    if (primary == OpenFailure::None) {
        return true;
    }
    if (primary == OpenFailure::KeepEarlier) {
        return keptFileInTheWay(primaryError);
    }
    const std::string home = homeDirectory();
    std::string homeError;
    if (!home.empty() && fullPath(home, fileName()) != fullPath(directory_, fileName())) {
        const OpenFailure fallback = openIn(home, homeError);
        if (fallback == OpenFailure::None) {
            if (reportedFallback_ != openPath_) {
                reportedFallback_ = openPath_;
                addMessage("The measurement log cannot be written in its folder (" + primaryError +
                           "); it is written to " + openPath_ + " instead.");
            }
            return true;
        }
        if (fallback == OpenFailure::KeepEarlier) {
            return keptFileInTheWay(homeError);
        }
    }
    lastError_ = homeError.empty() ? primaryError : primaryError + "; " + homeError;
    addMessage("The measurement log cannot be created (" + lastError_ +
               "); its lines are kept and will be written with the next \"Add\" or \"Save\".");
    return false;
}

bool MeasurementLog::keptFileInTheWay(const std::string& error) {
    keepFailed_ = true;
    lastError_ = error;
    addMessage("The earlier measurement log cannot be kept (" + error +
               "); it is left as it is, and the new lines are kept and will be written with the "
               "next \"Add\" or \"Save\".");
    return false;
}

MeasurementLog::OpenFailure MeasurementLog::openIn(const std::string& dir, std::string& error) {
    const std::string path = fullPath(dir, fileName());
    if (truncateOnOpen_ && !keepEarlierFile(path, error)) {
        return OpenFailure::KeepEarlier;
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncateOnOpen_ ? O_TRUNC : O_APPEND);
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return OpenFailure::Open;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return OpenFailure::Open;
    }
    fd_ = fd;
    device_ = opened.st_dev;
    inode_ = opened.st_ino;
    openPath_ = path;
    truncateOnOpen_ = false;
    return OpenFailure::None;
}

bool MeasurementLog::keepEarlierFile(const std::string& path, std::string& error) {
    struct stat existing {};
    // Nothing there, an empty file, or no regular file (a device, a pipe): nothing to keep, and
    // the file is started over as before.
    if (::stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode) ||
        existing.st_size == 0) {
        return true;
    }
    const LocalTime setAside = now();
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (int copy = 1; copy <= kMaxKeptCopies; ++copy) {
        const std::string kept = (folder / keptLogFileName(fileName(), setAside, copy)).string();
        if (renameExclusive(path, kept)) {
            addMessage("Kept the earlier measurement log as " + kept);
            return true;
        }
        if (errno != EEXIST) {
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, leaving the loop
            error = path + " to " + kept + ": " + std::strerror(errno);
            return false;
        }
    }
    error =
        path + ": every kept name for " + keptLogFileName(fileName(), setAside, 1) + " is taken";
    return false;
}

namespace {

std::string headerLineFor(const MeasurementLog& log, const LogInputs& in) {
    return log.format() == LogFormat::Extended ? extendedLogHeaderLine(in) : logHeaderLine(in);
}

}  // namespace

void onLogAppend(MeasurementLog& log, const LogInputs& in, Control& saveButton) {
    log.rowPending = true;
    saveButton.enabled = true;
    if (!log.fileStarted()) {
        log.startFile();
    }
    const std::string header = headerLineFor(log, in);
    // The extended format's columns do not follow the check boxes: a header only where they
    // change.
    const bool sameColumns =
        log.format() == LogFormat::Extended && log.continuesBlock(header, in.colourModel);
    if (log.writeHeader && !sameColumns) {
        log.writeHeaderBlock(header, in.colourModel);
    } else {
        log.retry();
    }
    log.writeHeader = false;
}

void onLogSave(MeasurementLog& log, Control& saveButton) {
    saveButton.enabled = false;
    log.finishFile();
    log.rowPending = false;
    log.writeHeader = true;
}

void writeLogRow(MeasurementLog& log, const LogInputs& in) {
    // A point placed or cleared, or another colour model, since the last header changes the
    // columns or their names: the row gets a header of its own.
    const std::string header = headerLineFor(log, in);
    const ColourModel model = in.colourModel;
    if (!log.continuesBlock(header, model)) {
        log.writeHeaderBlock(header, model);
    }
    log.writeRow(log.format() == LogFormat::Extended ? extendedLogDataRow(in, log.now())
                                                     : logDataRow(in));
}

void answerLogRequest(MeasurementLog& log, const LogInputs& in) {
    if (log.rowPending) {
        writeLogRow(log, in);
    }
    log.rowPending = false;
}

}  // namespace hueloupe
