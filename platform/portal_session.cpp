// The ScreenCast portal handshake with QtDBus.
#include "platform/portal_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <utility>

#include "platform/screen_source.h"  // waylandSession

namespace hueloupe {
namespace {

// Runs the portal handshake as a chain of asynchronous steps on the session bus: the portal's
// properties, then three requests, then the PipeWire descriptor. Each request parks its
// continuation in next_, and onResponse takes it out and calls it with the results, so the order
// of steps lives in the continuations and one request is outstanding at a time. The version and
// cursor modes read first decide which options and which parent window later steps send. The chain
// ends once, in the started or the failed handler, and finished_ guards that end.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

constexpr uint kSourceMonitor = 1;
constexpr uint kCursorHidden = 1;
constexpr uint kCursorMetadata = 4;
constexpr uint kPersistUntilRevoked = 2;

// Leaves a and b untouched when the value is missing or is not a raw D-Bus argument, so the
// caller's defaults survive an absent property.
bool readPair(const QVariant& value, int& a, int& b) {
    if (!value.canConvert<QDBusArgument>()) {
        return false;
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginStructure();
    argument >> a >> b;
    argument.endStructure();
    return true;
}

// The portal answers a method call with a Request object whose path it derives from our
// unique name and the handle token; listening there before the call avoids a race.
QString requestPathFor(const QString& token) {
    QString sender = QDBusConnection::sessionBus().baseService();
    // Drops the leading colon of the unique name and replaces its dots: ":1.42" with token
    // "hueloupe1" gives ".../request/1_42/hueloupe1". A path that differs from the portal's in one
    // character would never deliver the Response.
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

}  // namespace

bool shareDialogTakesX11Parent(bool waylandSession, uint screenCastVersion) {
    return !waylandSession || screenCastVersion >= 5;
}

// Walks the array in wire order, since a QDBusArgument is a forward-only reader: each structure
// must be entered, read as node and then properties, and left before the next. Anything that is
// not a D-Bus argument gives an empty list, which openRemote treats as no monitor shared.
std::vector<CastStream> parseCastStreams(const QVariant& streams) {
    std::vector<CastStream> result;
    if (!streams.canConvert<QDBusArgument>()) {
        return result;
    }
    const QDBusArgument argument = streams.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        CastStream stream;
        QVariantMap properties;
        argument.beginStructure();
        argument >> stream.node >> properties;
        argument.endStructure();
        // The result is ignored on purpose of the defaults: a stream without a position or size is
        // still kept, with the placement CastStream starts with.
        readPair(properties.value(QStringLiteral("position")), stream.placement.x,
                 stream.placement.y);
        readPair(properties.value(QStringLiteral("size")), stream.placement.width,
                 stream.placement.height);
        result.push_back(stream);
    }
    argument.endArray();
    return result;
}

PortalSession::PortalSession(Handlers handlers, std::chrono::milliseconds answerTimeout)
    : handlers_(std::move(handlers)) {
    answerTimer_.setSingleShot(true);
    answerTimer_.setInterval(answerTimeout);
    // Running out of time only reports; it neither cancels the request nor sets finished_, so a
    // later Response still continues the chain.
    connect(&answerTimer_, &QTimer::timeout, this, [this] {
        if (!finished_ && handlers_.unanswered) {
            handlers_.unanswered();
        }
    });
}

PortalSession::~PortalSession() {
    // The handle is empty until CreateSession has been answered, so there is nothing to close
    // before that. send() does not wait for a reply, which keeps destruction from blocking.
    if (!sessionHandle_.isEmpty()) {
        QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
            kService, sessionHandle_, kSession, QStringLiteral("Close")));
    }
}

void PortalSession::start(const QString& restoreToken) {
    restoreToken_ = restoreToken;
    // Without a bus the failed handler runs before start() returns, so the caller must be ready
    // for it by then.
    if (!QDBusConnection::sessionBus().isConnected()) {
        fail(Failure::NoService, QStringLiteral("no D-Bus session bus"));
        return;
    }
    readProperties();
}

void PortalSession::readProperties() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("GetAll"));
    call << kScreenCast;
    // The watcher is a child of this object and the callback has it as context, so a reply that
    // arrives after destruction calls nothing. The same holds for the other watchers here.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *w;
        // An error reply and a portal without this property both count as NoService, which keeps
        // "nothing here to talk to" apart from a refusal by a working portal.
        if (reply.isError() || !reply.value().contains(QStringLiteral("AvailableCursorModes"))) {
            fail(Failure::NoService, reply.isError() ? reply.error().message()
                                                     : QStringLiteral("no ScreenCast portal"));
            return;
        }
        const QVariantMap properties = reply.value();
        // A missing version reads as 0, which later leaves out the persistence options and, in a
        // Wayland session, the dialog's parent.
        version_ = properties.value(QStringLiteral("version")).toUInt();
        cursorModes_ = properties.value(QStringLiteral("AvailableCursorModes")).toUInt();
        // The modes are a bit mask: 7 & 4 is 4, so metadata is offered; 3 & 4 is 0, so it is not,
        // and the share goes on with a hidden pointer.
        cursorMetadata_ = (cursorModes_ & kCursorMetadata) != 0;
        if (!cursorMetadata_ && handlers_.notice) {
            handlers_.notice(QStringLiteral(
                "this desktop does not share the pointer position: the pointer readout cannot "
                "follow the pointer; placed points are measured"));
        }
        createSession();
    });
}

// Sends one portal method whose last argument is the options map, and keeps next for its Response.
// requestPath_ and next_ hold a single request, so the next call may be made only after the
// previous Response has been handled, as the continuations do.
void PortalSession::request(const QString& method, const QVariantList& leadingArguments,
                            QVariantMap options, Next next) {
    // The counter gives every request its own token and so its own path; a Response can't be
    // mistaken for that of an earlier step.
    const QString token = QStringLiteral("hueloupe%1").arg(++tokenCounter_);
    options.insert(QStringLiteral("handle_token"), token);
    requestPath_ = requestPathFor(token);
    next_ = std::move(next);
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                SLOT(onResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kScreenCast, method);
    QVariantList arguments = leadingArguments;
    arguments << options;
    call.setArguments(arguments);
    // Starting a running timer restarts it, so every request gets the full interval.
    answerTimer_.start();
    // The call itself is answered at once with the request's path; the Response may take as
    // long as the user looks at the dialog, so only the timer above speaks of waiting.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 30000), this);
    // Only an error matters here: the returned path is not read, because the subscription above
    // already uses the derived one. Success is reported by the Response signal.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (w->isError()) {
                    fail(Failure::Refused,
                         QStringLiteral("%1: %2").arg(method, w->error().message()));
                }
            });
}

void PortalSession::onResponse(uint response, const QVariantMap& results) {
    // The path belongs to one request, so its subscription ends with its answer, before next() can
    // overwrite requestPath_ with the following one.
    QDBusConnection::sessionBus().disconnect(kService, requestPath_, kRequest,
                                             QStringLiteral("Response"), this,
                                             SLOT(onResponse(uint, QVariantMap)));
    answerTimer_.stop();
    // An answer can still arrive after the session has failed; it must not restart the chain.
    if (finished_) {
        return;
    }
    if (response == 1) {
        fail(Failure::Cancelled, QStringLiteral("the screen share was cancelled"));
        return;
    }
    // Code 1 was the user's cancel, 0 is success; any other value is treated as a refusal.
    if (response != 0) {
        fail(Failure::Refused, QStringLiteral("the desktop refused the screen share"));
        return;
    }
    // The continuation is moved out before it runs because it usually calls request(), which
    // assigns next_. Called in place, it would be replaced while still executing.
    Next next = std::move(next_);
    next_ = nullptr;
    if (next) {
        next(results);
    }
}

void PortalSession::createSession() {
    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"), QStringLiteral("hueloupe"));
    request(QStringLiteral("CreateSession"), {}, options, [this](const QVariantMap& results) {
        // A string in the documented reply; some portals send an object path.
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        sessionHandle_ = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                             ? handle.value<QDBusObjectPath>().path()
                             : handle.toString();
        if (sessionHandle_.isEmpty()) {
            fail(Failure::Refused, QStringLiteral("the portal gave no session"));
            return;
        }
        // The session path is known only now, so this is the earliest point at which its Closed
        // signal can be subscribed to.
        QDBusConnection::sessionBus().connect(kService, sessionHandle_, kSession,
                                              QStringLiteral("Closed"), this, SLOT(onClosed()));
        selectSources();
    });
}

void PortalSession::selectSources() {
    QVariantMap options;
    // fromValue keeps the value a uint, which goes over D-Bus as type u, the type the portal
    // expects for these options.
    options.insert(QStringLiteral("types"), QVariant::fromValue(kSourceMonitor));
    options.insert(QStringLiteral("multiple"), true);
    // Metadata keeps the pointer's image out of the measured picture; without it the pointer
    // is hidden, never drawn into the frames.
    const uint cursorMode = cursorMetadata_ ? kCursorMetadata : kCursorHidden;
    // A mode is sent only if the portal lists it. With cursorModes_ 2, neither metadata (4) nor
    // hidden (1) is there, so the option is left out and the portal's own default applies.
    if ((cursorModes_ & cursorMode) != 0) {
        options.insert(QStringLiteral("cursor_mode"), QVariant::fromValue(cursorMode));
    }
    // These two options exist from interface version 4 on; older portals are asked without them
    // and no earlier permission is restored.
    if (version_ >= 4) {
        options.insert(QStringLiteral("persist_mode"), QVariant::fromValue(kPersistUntilRevoked));
        if (!restoreToken_.isEmpty()) {
            options.insert(QStringLiteral("restore_token"), restoreToken_);
        }
    }
    request(QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(sessionHandle_))},
            options, [this](const QVariantMap&) { startCast(); });
}

void PortalSession::startCast() {
    // With the tool's window as parent, the desktop stacks the dialog above it instead of
    // wherever it likes (mutter may put it under a focused window that covers it), where the
    // desktop can take that parent.
    const QString parent =
        handlers_.parentWindow && shareDialogTakesX11Parent(waylandSession(), version_)
            ? handlers_.parentWindow()
            : QString();
    request(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(sessionHandle_)), parent},
            {}, [this](const QVariantMap& results) { openRemote(results); });
}

void PortalSession::openRemote(const QVariantMap& startResults) {
    std::vector<CastStream> streams =
        parseCastStreams(startResults.value(QStringLiteral("streams")));
    if (streams.empty()) {
        fail(Failure::Refused, QStringLiteral("the desktop shared no monitor"));
        return;
    }
    // This is the token for the next run, not the one passed to start(); it is handed over only
    // once the descriptor has been opened too.
    const QString token = startResults.value(QStringLiteral("restore_token")).toString();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kScreenCast,
                                                       QStringLiteral("OpenPipeWireRemote"));
    call << QVariant::fromValue(QDBusObjectPath(sessionHandle_)) << QVariantMap();
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, streams = std::move(streams), token](QDBusPendingCallWatcher* w) mutable {
                w->deleteLater();
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
                // The reply object closes its own descriptor when it goes away, so the receiver
                // gets a duplicate. The duplicate is numbered 3 or higher, clear of the standard
                // streams, and is not inherited by programs started later.
                const int fd = reply.isError() || !reply.value().isValid()
                                   ? -1
                                   : ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 3);
                if (fd < 0) {
                    fail(Failure::Refused, QStringLiteral("cannot open the PipeWire remote: %1")
                                               .arg(reply.error().message()));
                    return;
                }
                // Set before the handler runs, so that a late error can no longer reach failed
                // after started.
                finished_ = true;
                answerTimer_.stop();
                if (handlers_.started) {
                    // Ownership of the descriptor passes to the handler here; with no handler it
                    // is closed below instead of leaking.
                    handlers_.started(fd, std::move(streams), token);
                } else {
                    ::close(fd);
                }
            });
}

// finished_ is not checked, because it is already true while a share is running, which is when
// this signal matters.
void PortalSession::onClosed() {
    if (handlers_.closed) {
        handlers_.closed();
    }
}

// The first outcome wins: later failures are dropped, so failed is called at most once.
void PortalSession::fail(Failure failure, const QString& why) {
    if (finished_) {
        return;
    }
    finished_ = true;
    answerTimer_.stop();
    if (handlers_.failed) {
        handlers_.failed(failure, why);
    }
}

}  // namespace hueloupe
