// A minimal client of the desktop's ScreenCast portal, as a screen recorder uses it: it shares
// the monitors and receives the streams and the restore token. The Wayland tests use it to
// check the session and the share-dialog answers apart from the program under test.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hueloupe::e2e {

struct PortalStream {
    unsigned nodeId = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What a portal request answered.
struct PortalAnswer {
    std::optional<unsigned> response;  // 0 granted, 1 cancelled by the user, 2 ended otherwise
    QVariantMap results;
    std::string error;  // a D-Bus error, or the time ran out
};

struct PortalGrant {
    PortalAnswer answer;
    std::vector<PortalStream> streams;
    std::string restoreToken;
    bool granted() const { return answer.response == 0u; }
};

// Collects the Response signals of portal requests (QtDBus delivers signals to slots only).
class PortalResponses : public QObject {
    Q_OBJECT
public:
    std::vector<std::pair<QString, PortalAnswer>> received;
public slots:
    void onResponse(const QDBusMessage& message);
};

// Collects D-Bus signals delivered to it (any connection, any signal connected to onSignal).
class DBusSignalLog : public QObject {
    Q_OBJECT
public:
    std::vector<QDBusMessage> received;
public slots:
    void onSignal(const QDBusMessage& message) { received.push_back(message); }
};

class ScreenCastPortalClient {
public:
    ScreenCastPortalClient() = default;
    ScreenCastPortalClient(const ScreenCastPortalClient&) = delete;
    ScreenCastPortalClient& operator=(const ScreenCastPortalClient&) = delete;
    ~ScreenCastPortalClient();

    std::string connect(const std::string& busAddress);
    std::optional<unsigned> availableCursorModes();

    // CreateSession, SelectSources (monitors, several, cursor as metadata, persist mode 2,
    // the restore token when not empty) and Start. `whileWaiting` runs between event-loop
    // turns while Start waits for its answer (to answer the share dialog).
    PortalGrant share(const std::string& restoreToken, const std::function<void()>& whileWaiting,
                      std::chrono::milliseconds timeout);
    // OpenPipeWireRemote of the shared session: a descriptor of the PipeWire connection that
    // sees the session's streams (-1 on failure). The caller closes it.
    int openPipeWireRemote(std::string* error);
    void closeSession();

private:
    PortalAnswer request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                         const std::function<void()>& whileWaiting,
                         std::chrono::milliseconds timeout);

    std::unique_ptr<QDBusConnection> bus_;
    QString connectionName_;
    QString sessionHandle_;
    PortalResponses responses_;
    int tokenCounter_ = 0;
};

}  // namespace hueloupe::e2e
