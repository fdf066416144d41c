// A stand-in for colord on a private system bus: the display devices it is given, each with
// its XRANDR_name metadata and a default profile file, answered the way colord answers
// GetDevicesByKind and the devices' and profiles' properties.
//
// It serves on a connection of its own to the bus at `address` (a dbus-daemon of the test's:
// see PrivateSessionBus in fake_desktop_portal.h), so the code under test reaches it through
// QDBusConnection::systemBus() as it reaches a real colord.
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hueloupe::testing_colord {

struct FakeDevice {
    QString id;           // the object path's last part
    QString outputName;   // XRANDR_name; empty: no such metadata
    QString profileFile;  // empty: the device has no profile
};

class FakeColord final : public QDBusVirtualObject {
public:
    explicit FakeColord(std::vector<FakeDevice> devices) : devices_(std::move(devices)) {
        qDBusRegisterMetaType<QMap<QString, QString>>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    }

    // Takes colord's name on its own connection to the bus. Empty when it did.
    std::string serve(const QString& address) {
        connection_.emplace(QDBusConnection::connectToBus(address, QStringLiteral("fake-colord")));
        if (!connection_->isConnected()) {
            return "cannot connect to the private bus";
        }
        if (!connection_->registerVirtualObject(kRoot, this, QDBusConnection::SubPath)) {
            return "cannot register colord's objects";
        }
        if (!connection_->registerService(kService)) {
            return "cannot own org.freedesktop.ColorManager";
        }
        return {};
    }

    ~FakeColord() override {
        if (connection_) {
            connection_->unregisterService(kService);
            connection_->unregisterObject(kRoot, QDBusConnection::UnregisterTree);
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-colord"));
        }
    }

    // A device's profile changed (colord says DeviceChanged of it).
    void changeProfile(std::size_t device, const QString& file) {
        devices_[device].profileFile = file;
        QDBusMessage signal =
            QDBusMessage::createSignal(kRoot, kService, QStringLiteral("DeviceChanged"));
        signal << QVariant::fromValue(QDBusObjectPath(devicePath(devices_[device])));
        connection_->send(signal);
    }

    int calls() const { return calls_; }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        ++calls_;
        const QString member = message.member();
        const QString path = message.path();
        const QVariantList arguments = message.arguments();
        if (message.interface() == kService && member == QLatin1String("GetDevicesByKind") &&
            path == kRoot) {
            QList<QDBusObjectPath> paths;
            if (arguments.value(0).toString() == QLatin1String("display")) {
                for (const FakeDevice& d : devices_) {
                    paths.push_back(QDBusObjectPath(devicePath(d)));
                }
            }
            connection.send(message.createReply(QVariant::fromValue(paths)));
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            for (const FakeDevice& d : devices_) {
                if (path == devicePath(d) && member == QLatin1String("GetAll")) {
                    connection.send(message.createReply(QVariant::fromValue(deviceProperties(d))));
                    return true;
                }
                if (path == profilePath(d) && member == QLatin1String("Get") &&
                    arguments.value(1).toString() == QLatin1String("Filename")) {
                    connection.send(
                        message.createReply(QVariant::fromValue(QDBusVariant(d.profileFile))));
                    return true;
                }
            }
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
        return true;
    }

private:
    static inline const QString kService = QStringLiteral("org.freedesktop.ColorManager");
    static inline const QString kRoot = QStringLiteral("/org/freedesktop/ColorManager");

    static QString devicePath(const FakeDevice& d) {
        return kRoot + QStringLiteral("/devices/") + d.id;
    }
    static QString profilePath(const FakeDevice& d) {
        return kRoot + QStringLiteral("/profiles/") + d.id;
    }

    static QVariantMap deviceProperties(const FakeDevice& d) {
        QVariantMap properties;
        properties.insert(QStringLiteral("Kind"), QStringLiteral("display"));
        QMap<QString, QString> metadata;
        if (!d.outputName.isEmpty()) {
            metadata.insert(QStringLiteral("XRANDR_name"), d.outputName);
        }
        properties.insert(QStringLiteral("Metadata"), QVariant::fromValue(metadata));
        QList<QDBusObjectPath> profiles;
        if (!d.profileFile.isEmpty()) {
            profiles.push_back(QDBusObjectPath(profilePath(d)));
        }
        properties.insert(QStringLiteral("Profiles"), QVariant::fromValue(profiles));
        return properties;
    }

    std::vector<FakeDevice> devices_;
    std::optional<QDBusConnection> connection_;
    int calls_ = 0;
};

}  // namespace hueloupe::testing_colord
