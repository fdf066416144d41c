// Registering the two pick shortcuts with the GlobalShortcuts portal over QtDBus.
#include "platform/global_shortcuts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QList>
#include <utility>

namespace hueloupe {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kPlaceId = QStringLiteral("place-point");
const QString kClearId = QStringLiteral("clear-points");
const QString kPlaceTrigger = QStringLiteral("CTRL+ALT+q");
const QString kClearTrigger = QStringLiteral("CTRL+ALT+w");

}  // namespace

// One shortcut as BindShortcuts takes it: (sa{sv}).
struct ShortcutEntry {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ShortcutEntry& entry) {
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ShortcutEntry& entry) {
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

}  // namespace hueloupe

Q_DECLARE_METATYPE(hueloupe::ShortcutEntry)

namespace hueloupe {

GlobalShortcuts::GlobalShortcuts(Handlers handlers) : handlers_(std::move(handlers)) {
    qDBusRegisterMetaType<ShortcutEntry>();
    qDBusRegisterMetaType<QList<ShortcutEntry>>();
}

GlobalShortcuts::~GlobalShortcuts() {
    if (!sessionHandle_.isEmpty()) {
        QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
            kService, sessionHandle_, QStringLiteral("org.freedesktop.portal.Session"),
            QStringLiteral("Close")));
    }
}

void GlobalShortcuts::start() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError()) {
            giveUp();
            return;
        }
        QDBusConnection::sessionBus().connect(
            kService, kObject, kInterface, QStringLiteral("Activated"), this,
            SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        QDBusConnection::sessionBus().connect(
            kService, kObject, kInterface, QStringLiteral("Deactivated"), this,
            SLOT(onDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        call(QStringLiteral("CreateSession"), {}, QStringLiteral("hueloupe_keys1"));
    });
}

// Calls a method whose answer comes as a Request's Response; the options (last argument) get
// the handle token.
void GlobalShortcuts::call(const QString& method, QVariantList arguments, const QString& token) {
    QString sender = QDBusConnection::sessionBus().baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    requestPath_ =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    QDBusConnection::sessionBus().connect(kService, requestPath_, kRequest,
                                          QStringLiteral("Response"), this,
                                          SLOT(onResponse(uint, QVariantMap)));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    if (method == QLatin1String("CreateSession")) {
        options.insert(QStringLiteral("session_handle_token"), QStringLiteral("hueloupe_keys"));
    }
    arguments << options;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kObject, kInterface, method);
    message.setArguments(arguments);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, 30000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError()) {
            giveUp();
        }
    });
}

void GlobalShortcuts::onResponse(uint response, const QVariantMap& results) {
    QDBusConnection::sessionBus().disconnect(kService, requestPath_, kRequest,
                                             QStringLiteral("Response"), this,
                                             SLOT(onResponse(uint, QVariantMap)));
    if (response != 0) {
        giveUp();
        return;
    }
    if (!binding_) {
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        sessionHandle_ = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                             ? handle.value<QDBusObjectPath>().path()
                             : handle.toString();
        if (sessionHandle_.isEmpty()) {
            giveUp();
            return;
        }
        bind();
        return;
    }
    // The desktop may describe the triggers it bound.
    QString place = QStringLiteral("Ctrl+Alt+Q");
    QString clear = QStringLiteral("Ctrl+Alt+W");
    const QVariant bound = results.value(QStringLiteral("shortcuts"));
    if (bound.canConvert<QDBusArgument>()) {
        QList<ShortcutEntry> entries;
        bound.value<QDBusArgument>() >> entries;
        for (const ShortcutEntry& entry : entries) {
            const QString trigger =
                entry.properties.value(QStringLiteral("trigger_description")).toString();
            if (!trigger.isEmpty() && entry.id == kPlaceId) {
                place = trigger;
            } else if (!trigger.isEmpty() && entry.id == kClearId) {
                clear = trigger;
            }
        }
    }
    done_ = true;
    if (handlers_.bound) {
        handlers_.bound(place, clear);
    }
}

void GlobalShortcuts::bind() {
    binding_ = true;
    const QList<ShortcutEntry> entries{
        {kPlaceId,
         {{QStringLiteral("description"), QStringLiteral("Place a measuring point")},
          {QStringLiteral("preferred_trigger"), kPlaceTrigger}}},
        {kClearId,
         {{QStringLiteral("description"), QStringLiteral("Clear the measuring points")},
          {QStringLiteral("preferred_trigger"), kClearTrigger}}},
    };
    call(QStringLiteral("BindShortcuts"),
         {QVariant::fromValue(QDBusObjectPath(sessionHandle_)), QVariant::fromValue(entries),
          QString()},
         QStringLiteral("hueloupe_keys2"));
}

void GlobalShortcuts::onActivated(const QDBusObjectPath& session, const QString& id,
                                  qulonglong /*timestamp*/, const QVariantMap& /*options*/) {
    if (session.path() != sessionHandle_) {
        return;
    }
    if (id == kPlaceId) {
        keys_.activated(PolledKey::Q);
    } else if (id == kClearId) {
        keys_.activated(PolledKey::W);
    }
}

void GlobalShortcuts::onDeactivated(const QDBusObjectPath& session, const QString& id,
                                    qulonglong /*timestamp*/, const QVariantMap& /*options*/) {
    if (session.path() != sessionHandle_) {
        return;
    }
    if (id == kPlaceId) {
        keys_.deactivated(PolledKey::Q);
    } else if (id == kClearId) {
        keys_.deactivated(PolledKey::W);
    }
}

void GlobalShortcuts::giveUp() {
    if (done_) {
        return;
    }
    done_ = true;
    if (handlers_.unavailable) {
        handlers_.unavailable();
    }
}

}  // namespace hueloupe
