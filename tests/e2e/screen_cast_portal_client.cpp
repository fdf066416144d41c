// A minimal ScreenCast portal client for the Wayland tests.
#include "screen_cast_portal_client.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <thread>

#include "wayland_session.h"

namespace hueloupe::e2e {
namespace {

// Walks through the ScreenCast portal's conversation over D-Bus and hands back the granted streams
// and a PipeWire descriptor. connect() comes first, since the other calls use its bus connection;
// share() then creates a session, selects sources and starts it, and openPipeWireRemote() works on
// that session. Each of the three steps goes through request(), which makes the call and then
// waits for the Response signal that onResponse() has put into a shared list. The session handle
// is kept until closeSession(), which the destructor also calls.
const char* const kPortalService = "org.freedesktop.portal.Desktop";
const char* const kPortalPath = "/org/freedesktop/portal/desktop";
const char* const kScreenCast = "org.freedesktop.portal.ScreenCast";
const char* const kRequest = "org.freedesktop.portal.Request";

// These are unsigned because the portal's options are D-Bus type u; a plain int would be sent as
// type i.
constexpr unsigned kSourceMonitor = 1;
constexpr unsigned kCursorMetadata = 4;
constexpr unsigned kPersistUntilRevoked = 2;

// The streams of a Start answer: a(ua{sv}) with "position" (ii) and "size" (ii).
std::vector<PortalStream> streamsOf(const QVariant& value) {
    std::vector<PortalStream> streams;
    // Const on purpose: on a const QDBusArgument the begin and end calls read, while on a
    // non-const one beginStructure() would start writing. Reading is sequential, so the calls
    // below must follow the signature exactly.
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        PortalStream stream;
        QVariantMap properties;
        argument.beginStructure();
        argument >> stream.nodeId;
        argument.beginMap();
        while (!argument.atEnd()) {
            QString key;
            QDBusVariant v;
            argument.beginMapEntry();
            argument >> key >> v;
            argument.endMapEntry();
            properties.insert(key, v.variant());
        }
        argument.endMap();
        argument.endStructure();
        // Both properties are optional; a missing one leaves the stream's fields at their
        // defaults.
        const auto pair = [](const QVariant& v, int* a, int* b) {
            if (!v.isValid()) {
                return;
            }
            const QDBusArgument p = v.value<QDBusArgument>();
            p.beginStructure();
            p >> *a >> *b;
            p.endStructure();
        };
        pair(properties.value("position"), &stream.x, &stream.y);
        pair(properties.value("size"), &stream.width, &stream.height);
        streams.push_back(stream);
    }
    argument.endArray();
    return streams;
}

}  // namespace

// The signal's path is the request it answers, and request() finds its answer by it. A message
// with fewer than two arguments is still listed, with a default answer, so the waiting request
// ends.
void PortalResponses::onResponse(const QDBusMessage& message) {
    PortalAnswer answer;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() >= 2) {
        answer.response = arguments.at(0).toUInt();
        answer.results = qdbus_cast<QVariantMap>(arguments.at(1));
    }
    received.emplace_back(message.path(), answer);
}

ScreenCastPortalClient::~ScreenCastPortalClient() {
    // Closing the session needs the bus, so it comes before the connection is dropped.
    closeSession();
    if (bus_) {
        bus_.reset();
        // Qt keeps a named connection open until it is disconnected by name; releasing our own
        // handle alone would not close it.
        QDBusConnection::disconnectFromBus(connectionName_);
    }
}

std::string ScreenCastPortalClient::connect(const std::string& busAddress) {
    ensureQtApplication();
    static int counter = 0;
    // connectToBus() returns the existing connection when a name is already in use, so each
    // connect() takes a new one, such as "hueloupe-portal-client-1" and then
    // "hueloupe-portal-client-2".
    connectionName_ = QString("hueloupe-portal-client-%1").arg(++counter);
    bus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_));
    if (!bus_->isConnected()) {
        return "cannot connect to " + busAddress + ": " + bus_->lastError().message().toStdString();
    }
    // Every Response of this connection's requests, whatever the request path.
    if (!bus_->connect(kPortalService, QString(), kRequest, "Response", &responses_,
                       SLOT(onResponse(QDBusMessage)))) {
        return "cannot subscribe to the portal's Response signals";
    }
    return {};
}

std::optional<unsigned> ScreenCastPortalClient::availableCursorModes() {
    QDBusMessage get = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({QString(kScreenCast), QString("AvailableCursorModes")});
    const QDBusMessage reply = bus_->call(get, QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    // Properties.Get wraps the value in a variant, which has to be unwrapped before it can be read
    // as a number.
    return reply.arguments().at(0).value<QDBusVariant>().variant().toUInt();
}

// The method's reply only names a request object; the real outcome follows as a signal. The
// options map goes in as the last argument, so callers pass only what precedes it.
PortalAnswer ScreenCastPortalClient::request(const QString& method, QList<QVariant> arguments,
                                             QVariantMap options,
                                             const std::function<void()>& whileWaiting,
                                             std::chrono::milliseconds timeout) {
    PortalAnswer answer;
    // The token becomes part of the request's object path, so the counter keeps the requests of
    // this client apart.
    const QString token = QString("hueloupe_test_%1").arg(++tokenCounter_);
    options.insert("handle_token", token);
    arguments.append(options);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenCast, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus_->call(call, QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        answer.error = method.toStdString() + ": " + reply.errorMessage().toStdString();
        return answer;
    }
    const QString requestPath = reply.arguments().at(0).value<QDBusObjectPath>().path();
    // The time runs from the reply on, so the up to 30 seconds the call itself may block are not
    // counted.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Response signals reach onResponse() while Qt events are processed, so the list can only
        // grow here.
        processQtEvents(std::chrono::milliseconds(50));
        for (auto it = responses_.received.begin(); it != responses_.received.end(); ++it) {
            // Answers to other requests stay in the list. The match is copied out before the
            // erase, which invalidates the iterator.
            if (it->first == requestPath) {
                answer = it->second;
                responses_.received.erase(it);
                return answer;
            }
        }
        if (whileWaiting) {
            // Runs between polls on this same thread, so a slow callback delays both the next look
            // at the list and the timeout.
            whileWaiting();
        }
    }
    answer.error = method.toStdString() + ": no answer in time";
    return answer;
}

// Stops at the first step whose response is not 0 and returns that step's answer, so the streams
// and the restore token are filled in only when all three succeed.
PortalGrant ScreenCastPortalClient::share(const std::string& restoreToken,
                                          const std::function<void()>& whileWaiting,
                                          std::chrono::milliseconds timeout) {
    PortalGrant grant;
    grant.answer =
        request("CreateSession", {}, {{"session_handle_token", QString("hueloupe_test_session")}},
                {}, std::chrono::seconds(30));
    if (grant.answer.response != 0u) {
        return grant;
    }
    // The portal sends the handle as a plain string, while the later calls need it as an object
    // path. It is stored at once so that the session can be closed even if a later step fails.
    sessionHandle_ = grant.answer.results.value("session_handle").toString();
    QVariantMap select{{"types", kSourceMonitor},
                       {"multiple", true},
                       {"cursor_mode", kCursorMetadata},
                       {"persist_mode", kPersistUntilRevoked}};
    if (!restoreToken.empty()) {
        select.insert("restore_token", QString::fromStdString(restoreToken));
    }
    grant.answer = request("SelectSources", {QVariant::fromValue(QDBusObjectPath(sessionHandle_))},
                           select, {}, std::chrono::seconds(30));
    if (grant.answer.response != 0u) {
        return grant;
    }
    grant.answer =
        request("Start", {QVariant::fromValue(QDBusObjectPath(sessionHandle_)), QString()}, {},
                whileWaiting, timeout);
    if (grant.answer.response == 0u) {
        grant.streams = streamsOf(grant.answer.results.value("streams"));
        grant.restoreToken = grant.answer.results.value("restore_token").toString().toStdString();
    }
    return grant;
}

int ScreenCastPortalClient::openPipeWireRemote(std::string* error) {
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenCast,
                                                       "OpenPipeWireRemote");
    call.setArguments({QVariant::fromValue(QDBusObjectPath(sessionHandle_)), QVariantMap{}});
    const QDBusMessage reply = bus_->call(call, QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *error = "OpenPipeWireRemote: " + reply.errorMessage().toStdString();
        return -1;
    }
    const QDBusUnixFileDescriptor fd = reply.arguments().at(0).value<QDBusUnixFileDescriptor>();
    // The QDBusUnixFileDescriptor closes its descriptor when it goes out of scope, so the caller
    // gets a duplicate, which it owns and has to close.
    return fd.isValid() ? dup(fd.fileDescriptor()) : -1;
}

void ScreenCastPortalClient::closeSession() {
    if (bus_ && !sessionHandle_.isEmpty()) {
        QDBusMessage close = QDBusMessage::createMethodCall(
            kPortalService, sessionHandle_, "org.freedesktop.portal.Session", "Close");
        bus_->call(close, QDBus::Block, 10000);
    }
    // An empty handle marks that no session is open, so a second call, such as the destructor's,
    // sends nothing.
    sessionHandle_.clear();
}

}  // namespace hueloupe::e2e
