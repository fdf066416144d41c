// A small JSON picture of what the user sees (captions, readouts, points, mode), written
// whenever it changes, for end-to-end tests and scripts. The file is replaced atomically, so a
// reader never sees half a state.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>

namespace hueloupe {

struct Loupe;

// extra: a transient message shown to the user (empty when none), included as "message".
QByteArray stateJson(const Loupe& L, const QString& extra = {});
// Writes stateJson() to path through a temporary file and a rename. Returns false and fills
// error ("cannot write <path>: <reason>") when the file cannot be written.
bool writeStateFile(const QString& path, const Loupe& L, const QString& extra, QString* error);

// Keeps the state file of a running window current at the cost of nothing while nothing
// changes: the JSON is made only when the window's count of shown changes moved, and the file
// is written only when the JSON differs from what was last written.
// While a file named like it with ".hold" added exists, nothing is made or written (a script
// measuring what the program costs sets its scene up through the file, then holds it); the
// first update after the hold is gone writes the state of then.
class StateFileWriter {
public:
    explicit StateFileWriter(QString path) : path_(std::move(path)), holdPath_(path_ + ".hold") {}

    // shownChanges: the window's count of changes to what it shows. Returns false and fills
    // error as writeStateFile() does when the file cannot be written; the next call tries again.
    bool update(const Loupe& L, const QString& extra, std::uint64_t shownChanges, QString* error);
    // Files written so far (tests watch the skipping with it).
    std::uint64_t writes() const { return writes_; }

private:
    QString path_;
    QString holdPath_;
    QByteArray written_;
    std::uint64_t seenChanges_ = 0;
    bool current_ = false;  // written_ is on disk and seenChanges_ is what it shows
    std::uint64_t writes_ = 0;
};

}  // namespace hueloupe
