// The measurement log: the semicolon-separated file "Data_MultPatchMode.txt" written by
// "Add" (one row per press, from the next sampling pass) and closed by "Save".
//
// Writing never stops the program. Every line goes straight to the operating system when it is
// written (no buffering in the program), so killing the program loses nothing written. A line
// that cannot be written (directory not writable, disk full, file gone) is kept in memory and
// retried, in order, on the next "Add", row or "Save"; the user is told through takeMessage().
// When the log's directory is not writable the file is created in $HOME instead. When the file
// is removed (or replaced) while open, the next write creates it again, in append mode, and
// starts it with an empty line and the current header so the rows that follow are labelled.
//
// A new file never replaces measurements: an existing file that holds data is first kept under
// a name with the time it was set aside ("Data_MultPatchMode-20261219-143005.txt", then "-2",
// "-3", ... should that name be taken), and the user is told where it went. When it cannot be
// kept, the file is left as it is and the new lines are kept in memory and retried instead.
//
// The extended format, for spreadsheets, writes "Data_MultPatchMode.csv" instead: comma-separated
// values (RFC 4180, CRLF line ends), a header line whenever the columns change and, per row, the
// local time (ISO 8601) and per point its position, its colour, the colour model's three values
// and its colour difference (extendedLogDataRow below). Files, kept files and failures are handled
// as for the default format.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/colour/colour_model.h"
#include "core/model/averaging_set.h"
#include "core/model/measuring_state.h"

namespace hueloupe {

struct Control;

inline constexpr const char* kLogFileName = "Data_MultPatchMode.txt";
inline constexpr const char* kExtendedLogFileName = "Data_MultPatchMode.csv";

// The default semicolon format, or the extended comma-separated one (--log-format extended).
enum class LogFormat { Plain, Extended };

// A local wall-clock time to the second (month 1-12, day 1-31) and how far the local zone is
// ahead of UTC.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetMinutes = 0;
};
// Tells the time a file is set aside; the default reads the system clock in the local zone.
using LocalClock = std::function<LocalTime()>;

// The name an earlier log is kept under: "Data_MultPatchMode-YYYYMMDD-HHMMSS.txt" for copy 1,
// "Data_MultPatchMode-YYYYMMDD-HHMMSS-<copy>.txt" for copy 2 and up; the same stamp goes before
// the extension of another log's file name.
std::string keptLogFileName(const LocalTime& setAside, int copy);
std::string keptLogFileName(const std::string& fileName, const LocalTime& setAside, int copy);

// What a header line and a data row are built from, gathered by the caller for each use.
struct LogInputs {
    // The column groups the check boxes choose: luminance, R G B, hue and saturation.
    bool luminance = false;
    bool rgb = false;
    bool hue = false;
    // The active model, which also names the columns.
    ColourModel colourModel = ColourModel::Ych;
    // The patch means of this pass.
    const Measurement& measurement;
    const Points& points;
    // The references of the extended format's colour differences.
    const AveragingSet& averaging;
};

class MeasurementLog {
public:
    MeasurementLog();
    ~MeasurementLog();
    MeasurementLog(const MeasurementLog&) = delete;
    MeasurementLog& operator=(const MeasurementLog&) = delete;

    // Directory the file is created in; empty means the current working directory.
    void setDirectory(const std::string& dir) { directory_ = dir; }
    // The clock whose time names a kept earlier file and stamps the extended format's rows.
    void setClock(LocalClock clock) { clock_ = std::move(clock); }
    // The format of the files started from now on (the default: LogFormat::Plain).
    void setFormat(LogFormat format) { format_ = format; }
    LogFormat format() const { return format_; }
    // "Data_MultPatchMode.txt", or ".csv" in the extended format.
    const char* fileName() const;
    // The clock's time now.
    LocalTime now() const;
    bool isOpen() const { return fd_ >= 0; }
    // A file was started by "Add" and not yet finished by "Save".
    bool fileStarted() const { return sessionActive_; }
    // Writes what is still kept, then closes an open log (also done by the destructor).
    void close();

    // Full path of the file being written, empty while none is open.
    const std::string& filePath() const { return openPath_; }
    // Bytes of lines not yet written to the file.
    std::size_t pendingBytes() const { return pending_.size(); }
    // Why the last write or open failed; empty once everything kept has been written.
    const std::string& lastError() const { return lastError_; }
    // A message for the user (empty when there is none); taking it clears it. The ui shows it
    // without blocking, e.g. in the window caption or a status line.
    std::string takeMessage();

    // "Add" asked for a row: the next pass writes it, and the end of that pass drops the request.
    bool rowPending = false;
    // The next "Add" starts a header block: set when a file ends and whenever the columns may
    // have changed (a check box, the points cleared).
    bool writeHeader = true;

private:
    friend void onLogAppend(MeasurementLog& log, const LogInputs& in, Control& saveButton);
    friend void onLogSave(MeasurementLog& log, Control& saveButton);
    friend void writeLogRow(MeasurementLog& log, const LogInputs& in);

    // A new file, created at the first successful open (an earlier file there that holds data
    // is kept under another name first).
    void startFile();
    // An empty line and the header line (with its line feed) of rows in the given colour model;
    // in the extended format the header line alone.
    void writeHeaderBlock(const std::string& header, ColourModel model);
    // What starts a block of rows under this header in the file's format.
    std::string blockStart(const std::string& header) const;
    // Whether rows with this header line, in this colour model, continue the current block.
    bool continuesBlock(const std::string& header, ColourModel model) const;
    // One data row (with its line feed).
    void writeRow(const std::string& row);
    // Writes what is kept, if a file can be opened.
    void retry();
    // Writes what is kept and closes the file; the next file starts with startFile().
    void finishFile();

    void append(const std::string& text, bool startsBlock);
    bool flushPending();
    bool ensureOpen();
    // Why a directory could not take the log: the file cannot be opened there, or an earlier
    // file there cannot be kept (then nothing else is tried, so the new lines wait).
    enum class OpenFailure { None, Open, KeepEarlier };
    OpenFailure openIn(const std::string& dir, std::string& error);
    // Moves an existing file at path that holds data to a kept name beside it, never over
    // another file. Returns false and fills error when it stays where it is.
    bool keepEarlierFile(const std::string& path, std::string& error);
    // Records that an earlier file could not be kept and tells the user; returns false.
    bool keptFileInTheWay(const std::string& error);
    void closeDescriptor();
    void addMessage(const std::string& text);

    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::string openPath_;
    std::string directory_;

    bool sessionActive_ = false;    // between the first "Add" and "Save"
    bool truncateOnOpen_ = false;   // the next open starts the file afresh
    bool needHeaderBlock_ = false;  // the file was created again and needs its header first
    std::string currentHeader_;     // header line of the rows being written
    std::optional<ColourModel> headerModel_;  // colour model of that header; none before the first
    std::string pending_;                     // lines (or their tails) not yet written, in order
    bool pendingStartsBlock_ = false;         // pending_ begins with an empty line and a header
    std::string reportedFallback_;            // fallback path the user has been told about
    bool keepFailed_ = false;                 // the last open stopped at an earlier file not kept
    LocalClock clock_;
    LogFormat format_ = LogFormat::Plain;

    std::string message_;
    std::string lastError_;
};

// "Add": start or continue the log and enable "Save"; the row itself is written by the next pass.
void onLogAppend(MeasurementLog& log, const LogInputs& in, Control& saveButton);
// "Save": close the log and disable "Save".
void onLogSave(MeasurementLog& log, Control& saveButton);
// Writes one data row (the pass calls it while rowPending is set), after a new header block when
// the points or the colour model changed since the last header.
void writeLogRow(MeasurementLog& log, const LogInputs& in);
// The sampling pass's log step: the row "Add" asked for is written with this pass's statistics,
// and the request ends with the pass that answered it (one row per press).
void answerLogRequest(MeasurementLog& log, const LogInputs& in);
// The header line and the data row for the given check boxes, model names and statistics (each
// with its line feed).
std::string logHeaderLine(const LogInputs& in);
std::string logDataRow(const LogInputs& in);
// The same in the extended format (each with CR LF): the header names the columns of the
// points and the model; the row starts with the time it is written.
std::string extendedLogHeaderLine(const LogInputs& in);
std::string extendedLogDataRow(const LogInputs& in, const LocalTime& written);

}  // namespace hueloupe
