// A stand-in for the desktop portal on a private session bus, for tests of the portal screen
// source: it answers the host Registry, the ScreenCast handshake and the GlobalShortcuts calls
// the way a configured desktop would, and records what it was asked.
//
// The bus is a dbus-daemon of the test's own; the portal lives in the test process on a second
// connection, so the code under test reaches it through QDBusConnection::sessionBus() as it
// reaches a real one. Call PrivateSessionBus::start() before anything touches the session bus.
#pragma once

#include <sys/prctl.h>

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hueloupe::testing_portal {

// One shortcut as the portal lists it: (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

inline QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace hueloupe::testing_portal

Q_DECLARE_METATYPE(hueloupe::testing_portal::PortalShortcut)

namespace hueloupe::testing_portal {

// A dbus-daemon for this test process; DBUS_SESSION_BUS_ADDRESS (or the variable named, e.g.
// DBUS_SYSTEM_BUS_ADDRESS for a stand-in of the system bus) points at it.
class PrivateSessionBus {
public:
    // Returns an empty string when the bus runs, else why not.
    std::string start(const char* addressVariable = "DBUS_SESSION_BUS_ADDRESS") {
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                              QStringLiteral("--address=unix:tmpdir=/tmp"),
                              QStringLiteral("--print-address=1")});
        // The bus ends with the test process, even one that crashed.
        daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon_.start();
        if (!daemon_.waitForStarted(10000)) {
            return "dbus-daemon did not start: " + daemon_.errorString().toStdString();
        }
        // The address is printed once the bus listens.
        while (!daemon_.canReadLine()) {
            if (!daemon_.waitForReadyRead(10000)) {
                return "dbus-daemon printed no address";
            }
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        qputenv(addressVariable, address_.toUtf8());
        return {};
    }

    ~PrivateSessionBus() {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// How the fake desktop answers.
struct PortalBehaviour {
    bool registry = true;          // offers org.freedesktop.host.portal.Registry
    bool registryRefuses = false;  // ... and answers Register with an error
    bool globalShortcuts = true;   // offers org.freedesktop.portal.GlobalShortcuts
    uint screenCastVersion = 5;
    uint bindResponse = 0;
    // The "shortcuts" of the BindShortcuts results: a list, or another value (a malformed
    // answer), or nothing.
    std::optional<QList<PortalShortcut>> boundShortcuts;
    QVariant malformedShortcuts;
    // ListShortcuts' list; without one, ListShortcuts answers like BindShortcuts.
    std::optional<QList<PortalShortcut>> listedShortcuts;
    // Start: answered with this response (no stream is ever started), or never answered.
    bool answerStart = true;
    uint startResponse = 1;
};

// A call the fake received: interface.method and its arguments.
struct PortalCall {
    QString method;
    QVariantList arguments;
};

class FakeDesktopPortal final : public QDBusVirtualObject {
public:
    explicit FakeDesktopPortal(PortalBehaviour behaviour) : behaviour_(std::move(behaviour)) {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
    }

    // Takes the portal's name on its own connection to the private bus. Empty when it did.
    std::string serve(const QString& address) {
        connection_.emplace(
            QDBusConnection::connectToBus(address, QStringLiteral("fake-desktop-portal")));
        if (!connection_->isConnected()) {
            return "cannot connect to the private bus";
        }
        if (!connection_->registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                this)) {
            return "cannot register the portal object";
        }
        if (!connection_->registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
            return "cannot own org.freedesktop.portal.Desktop";
        }
        return {};
    }

    ~FakeDesktopPortal() override {
        if (connection_) {
            connection_->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
            connection_->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-desktop-portal"));
        }
    }

    const std::vector<PortalCall>& calls() const { return calls_; }

    // The user changed the shortcuts in the desktop's settings: ShortcutsChanged to the client
    // of the shortcut session. False before that session exists.
    bool changeShortcuts(const QList<PortalShortcut>& shortcuts) {
        if (shortcutSession_.isEmpty() || !connection_) {
            return false;
        }
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            shortcutClient_, QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
            QStringLiteral("ShortcutsChanged"));
        signal << QVariant::fromValue(QDBusObjectPath(shortcutSession_))
               << QVariant::fromValue(shortcuts);
        return connection_->send(signal);
    }

    // The arguments of the first call of interface.method, if it came.
    std::optional<QVariantList> argumentsOf(const QString& method) const {
        for (const PortalCall& call : calls_) {
            if (call.method == method) {
                return call.arguments;
            }
        }
        return std::nullopt;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString method = message.interface() + QLatin1Char('.') + message.member();
        calls_.push_back({method, message.arguments()});
        const QVariantList arguments = message.arguments();
        if (method == QLatin1String("org.freedesktop.DBus.Properties.GetAll")) {
            return properties(message, connection, arguments.value(0).toString(), true);
        }
        if (method == QLatin1String("org.freedesktop.DBus.Properties.Get")) {
            return properties(message, connection, arguments.value(0).toString(), false);
        }
        if (method == QLatin1String("org.freedesktop.host.portal.Registry.Register") &&
            behaviour_.registry) {
            connection.send(behaviour_.registryRefuses
                                ? message.createErrorReply(
                                      QStringLiteral("org.freedesktop.portal.Error.Failed"),
                                      QStringLiteral("Could not register app ID"))
                                : message.createReply());
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.ScreenCast")) {
            return screenCast(message, connection);
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.GlobalShortcuts") &&
            behaviour_.globalShortcuts) {
            return globalShortcuts(message, connection);
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, method));
        return true;
    }

private:
    bool properties(const QDBusMessage& message, const QDBusConnection& connection,
                    const QString& interface, bool all) {
        QVariantMap values;
        if (interface == QLatin1String("org.freedesktop.portal.ScreenCast")) {
            values.insert(QStringLiteral("version"),
                          QVariant::fromValue(behaviour_.screenCastVersion));
            values.insert(QStringLiteral("AvailableCursorModes"), QVariant::fromValue(uint(7)));
        } else if (interface == QLatin1String("org.freedesktop.portal.GlobalShortcuts") &&
                   behaviour_.globalShortcuts) {
            values.insert(QStringLiteral("version"), QVariant::fromValue(uint(1)));
        } else {
            connection.send(message.createErrorReply(QDBusError::UnknownInterface, interface));
            return true;
        }
        if (all) {
            connection.send(message.createReply(QVariant::fromValue(values)));
        } else {
            const QString name = message.arguments().value(1).toString();
            connection.send(
                message.createReply(QVariant::fromValue(QDBusVariant(values.value(name)))));
        }
        return true;
    }

    // The options, the last argument of every request-style call.
    static QVariantMap optionsOf(const QDBusMessage& message) {
        const QVariant last = message.arguments().value(message.arguments().size() - 1);
        return last.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(last) : last.toMap();
    }

    // Answers a request-style call: the request's path now, its Response after it.
    void answer(const QDBusMessage& message, const QDBusConnection& connection,
                std::optional<std::pair<uint, QVariantMap>> response) {
        const QVariantMap options = optionsOf(message);
        QString sender = message.service();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        if (!response) {
            return;
        }
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            message.service(), path, QStringLiteral("org.freedesktop.portal.Request"),
            QStringLiteral("Response"));
        signal << response->first << response->second;
        connection.send(signal);
    }

    QVariantMap sessionResults(const QDBusMessage& message) {
        const QVariantMap options = optionsOf(message);
        QVariantMap results;
        results.insert(QStringLiteral("session_handle"),
                       QStringLiteral("/org/freedesktop/portal/desktop/session/x/%1")
                           .arg(options.value(QStringLiteral("session_handle_token")).toString()));
        return results;
    }

    bool screenCast(const QDBusMessage& message, const QDBusConnection& connection) {
        const QString member = message.member();
        if (member == QLatin1String("CreateSession")) {
            answer(message, connection, std::pair{0u, sessionResults(message)});
        } else if (member == QLatin1String("SelectSources")) {
            answer(message, connection, std::pair{0u, QVariantMap()});
        } else if (member == QLatin1String("Start")) {
            answer(message, connection,
                   behaviour_.answerStart
                       ? std::optional(std::pair{behaviour_.startResponse, QVariantMap()})
                       : std::nullopt);
        } else {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
        }
        return true;
    }

    static QVariantMap shortcutResults(const std::optional<QList<PortalShortcut>>& shortcuts,
                                       const QVariant& malformed) {
        QVariantMap results;
        if (shortcuts) {
            results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(*shortcuts));
        } else if (malformed.isValid()) {
            results.insert(QStringLiteral("shortcuts"), malformed);
        }
        return results;
    }

    bool globalShortcuts(const QDBusMessage& message, const QDBusConnection& connection) {
        const QString member = message.member();
        if (member == QLatin1String("CreateSession")) {
            const QVariantMap results = sessionResults(message);
            shortcutSession_ = results.value(QStringLiteral("session_handle")).toString();
            shortcutClient_ = message.service();
            answer(message, connection, std::pair{0u, results});
        } else if (member == QLatin1String("BindShortcuts")) {
            answer(
                message, connection,
                std::pair{behaviour_.bindResponse, shortcutResults(behaviour_.boundShortcuts,
                                                                   behaviour_.malformedShortcuts)});
        } else if (member == QLatin1String("ListShortcuts")) {
            answer(message, connection,
                   behaviour_.listedShortcuts
                       ? std::pair{0u, shortcutResults(behaviour_.listedShortcuts, {})}
                       : std::pair{behaviour_.bindResponse,
                                   shortcutResults(behaviour_.boundShortcuts,
                                                   behaviour_.malformedShortcuts)});
        } else {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
        }
        return true;
    }

    PortalBehaviour behaviour_;
    std::optional<QDBusConnection> connection_;
    std::vector<PortalCall> calls_;
    QString shortcutSession_;
    QString shortcutClient_;
};

// A shortcut as a desktop lists it after binding.
inline PortalShortcut boundShortcut(const char* id, const char* trigger) {
    QVariantMap properties;
    properties.insert(QStringLiteral("description"), QStringLiteral("from the desktop"));
    properties.insert(QStringLiteral("trigger_description"), QString::fromUtf8(trigger));
    return {QString::fromUtf8(id), properties};
}

}  // namespace hueloupe::testing_portal
