/*
 * Lets one copy run per user and display, using a lock file to decide who is first and a local
 * socket to reach that copy. claim comes first: the winner keeps the lock and may then call
 * listen, while a later copy sends a raise request and learns that another is running. If the
 * folder or lock cannot be used, the outcome is Unguarded and problem_ holds the reason.
 */
#include "ui/single_instance.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>

namespace hueloupe {

namespace {

// Applies to connecting and to writing separately, so a silent first copy can hold up claim for
// about twice this time.
constexpr int kAnswerWaitMs = 2000;
// claim writes these bytes and serveRaise looks for them, so both sides must agree across running
// copies.
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

QString lockFolder(const QString& folder) {
    if (!folder.isEmpty()) {
        return folder;
    }
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime;
    }
    // The user id keeps the folders of different users apart in the shared temporary directory.
    return QDir::tempPath() + QStringLiteral("/hueloupe-%1").arg(getuid());
}

// Private to the user: another user's copy is not ours to raise, nor theirs to block.
bool makePrivateFolder(const QString& path, QString* problem) {
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path)) {
        *problem = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    // Also applied to a folder that already existed, including one named by the caller.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

}  // namespace

QString SingleInstance::displayKey(const QString& display) {
    QString key = display.trimmed();
    if (key.startsWith(QLatin1String("unix:"))) {
        // Only "unix" is dropped and the colon stays, so "unix:0" and ":0" give the same key.
        key = key.mid(4);
    }
    // ":0.1" is screen 1 of display ":0": one display, one copy.
    static const QRegularExpression screenSuffix(QStringLiteral("\\.[0-9]+$"));
    const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // The suffix is cut only after the last colon, which leaves dots in a host name alone:
        // "my.host:10.2" becomes "my.host:10" and finally "my.host_10". A name without a colon,
        // such as "wayland-0", stays whole.
        const QString tail = key.mid(colon);
        key = key.left(colon) + QString(tail).remove(screenSuffix);
    }
    if (key.isEmpty()) {
        key = QStringLiteral("default");
    }
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return key.replace(unsafe, QStringLiteral("_"));
}

SingleInstance::SingleInstance(const QString& display, const QString& folder) {
    const QString dir = lockFolder(folder);
    const QString base = dir + QStringLiteral("/hueloupe-display") + displayKey(display);
    lockPath_ = base + QStringLiteral(".lock");
    socketPath_ = base + QStringLiteral(".socket");
    if (!makePrivateFolder(dir, &problem_)) {
        // An empty lock path is the mark by which claim returns Unguarded.
        lockPath_.clear();
    }
}

SingleInstance::~SingleInstance() {
    // The server goes first because closing it removes its socket file. With the lock already
    // released, a new copy could have put its own socket at that path.
    server_.reset();
    if (lock_) {
        lock_->unlock();
    }
}

SingleInstance::Outcome SingleInstance::claim() {
    if (lockPath_.isEmpty()) {
        return Outcome::Unguarded;
    }
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Never stale while its process lives, however long it has run; a lock left by a copy that
    // died is taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        return Outcome::First;
    }
    QString host;
    QString app;
    // Both tests are needed: the lock must have failed because someone holds it, and the holder
    // must be readable. Other failures, such as a missing permission, do not prove that a copy is
    // running.
    const bool held = lock_->error() == QLockFile::LockFailedError &&
                      lock_->getLockInfo(&runningPid_, &host, &app);
    // listen takes a non-null lock_ as proof of ownership, so a lost claim must not leave one
    // behind.
    lock_.reset();
    if (!held) {
        problem_ = QStringLiteral("cannot lock %1").arg(lockPath_);
        return Outcome::Unguarded;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (socket.waitForConnected(kAnswerWaitMs)) {
        socket.write(kRaiseRequest);
        socket.waitForBytesWritten(kAnswerWaitMs);
        socket.disconnectFromServer();
    }
    // Returned even when the socket did not answer, since the lock alone decides; the request to
    // raise is then simply not delivered.
    return Outcome::AlreadyRunning;
}

bool SingleInstance::listen(const std::function<void()>& onRaise) {
    // Only the lock's owner may go on, as removeServer below would otherwise take away the socket
    // of a running copy.
    if (!lock_) {
        return false;
    }
    onRaise_ = onRaise;
    // The socket of a copy that died is in the way of a new one.
    QLocalServer::removeServer(socketPath_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        problem_ =
            QStringLiteral("cannot listen on %1: %2").arg(socketPath_, server_->errorString());
        // The lock stays held after this failure: the copy still counts as first but cannot be
        // asked to raise itself.
        server_.reset();
        return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::serveRaise);
    return true;
}

void SingleInstance::serveRaise() {
    // Several connections may be waiting, so the queue is emptied on each signal.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The request may be here already or still on its way.
        const auto read = [this, socket] {
            if (socket->readAll().contains(kRaiseRequest) && onRaise_) {
                onRaise_();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // Bytes that came before the connect above may bring no further readyRead, so they are
        // read at once. If nothing has arrived, this call finds no request and the signal handles
        // it later.
        read();
    }
}

}  // namespace hueloupe
