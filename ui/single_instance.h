// One copy of the tool per X display: two would both act on every Q and both write the same
// measurement log. The first copy holds a lock file named after the display and listens on a
// local socket beside it; a second start finds the lock held, asks the first copy to raise its
// main window and leaves.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace hueloupe {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `display` is the X display name ($DISPLAY); `folder` where the lock and the socket live
    // (empty: $XDG_RUNTIME_DIR, else a private folder under the system's temporary folder).
    explicit SingleInstance(const QString& display, const QString& folder = {});
    ~SingleInstance() override;

    enum class Outcome {
        First,           // this copy runs; listen() then hears raise requests
        AlreadyRunning,  // another copy runs: runningPid() says which; it was asked to raise
        Unguarded,       // the lock could not be made (problem() says why): runs unguarded
    };
    // Takes the lock, or asks the copy that holds it to raise its main window. Needs no
    // application object, so it can come before anything opens the display or the portal.
    Outcome claim();
    // The first copy, once the application object exists: a later start's request calls
    // onRaise. Returns false (problem() says why) when the socket cannot be opened.
    bool listen(const std::function<void()>& onRaise);
    qint64 runningPid() const { return runningPid_; }
    QString problem() const { return problem_; }

    // The display name as the lock knows it: ":0", ":0.0" and "unix:0" name one display.
    static QString displayKey(const QString& display);

private:
    void serveRaise();

    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> onRaise_;
    qint64 runningPid_ = 0;
    QString problem_;
};

}  // namespace hueloupe
