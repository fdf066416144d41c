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
// The activation signals carry these ids back, so the slots compare against the same strings that
// bind() registered.
const QString kPlaceId = QString::fromLatin1(kPlaceShortcutId);
const QString kClearId = QString::fromLatin1(kClearShortcutId);
const QString kPlaceTrigger = QStringLiteral("CTRL+ALT+q");
const QString kClearTrigger = QStringLiteral("CTRL+ALT+w");

}  // namespace

// One shortcut as BindShortcuts takes it: (sa{sv}).
struct ShortcutEntry {
    QString id;
    QVariantMap properties;
};

// The order of the fields is the wire format: id, then properties, inside one structure gives
// (sa{sv}). The extraction operator below must read them in the same order.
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

// Lets a QVariant hold the entry. It stands outside the namespace because the macro specialises a
// template of Qt's global namespace.
Q_DECLARE_METATYPE(hueloupe::ShortcutEntry)

namespace hueloupe {

// Takes the value as it came off the bus, still an unread QDBusArgument. The signature is compared
// before anything is extracted, because the extraction itself does not report a mismatch. An empty
// list is a valid answer and differs from nullopt.
std::optional<std::vector<ListedShortcut>> parseListedShortcuts(const QVariant& shortcuts) {
    if (!shortcuts.canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    const QDBusArgument argument = shortcuts.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) {
        return std::nullopt;
    }
    QList<ShortcutEntry> entries;
    argument >> entries;
    std::vector<ListedShortcut> listed;
    for (const ShortcutEntry& entry : entries) {
        // An entry without a trigger_description is still listed, with an empty trigger text.
        listed.push_back(
            {entry.id.toStdString(), entry.properties.value(QStringLiteral("trigger_description"))
                                         .toString()
                                         .toStdString()});
    }
    return listed;
}

GlobalShortcuts::GlobalShortcuts(Handlers handlers) : handlers_(std::move(handlers)) {
    // QtDBus can marshal the list in bind() only after both the entry and the list of entries are
    // registered.
    qDBusRegisterMetaType<ShortcutEntry>();
    qDBusRegisterMetaType<QList<ShortcutEntry>>();
}

// Closes the portal session, if one was opened. The message is sent without waiting for a reply,
// so destruction does not block.
GlobalShortcuts::~GlobalShortcuts() {
    if (!sessionHandle_.isEmpty()) {
        QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
            kService, sessionHandle_, QStringLiteral("org.freedesktop.portal.Session"),
            QStringLiteral("Close")));
    }
}

// Begins the chain of asynchronous steps: probe the portal, create a session, bind, list. Reading
// the version property is the probe; only whether the read succeeds matters, not the number. An
// error or ten seconds without an answer ends in giveUp().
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
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The signals are subscribed to before a session exists, so none is missed once it does.
        // The slots compare the session path themselves.
        bus.connect(kService, kObject, kInterface, QStringLiteral("Activated"), this,
                    SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        bus.connect(kService, kObject, kInterface, QStringLiteral("Deactivated"), this,
                    SLOT(onDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        bus.connect(kService, kObject, kInterface, QStringLiteral("ShortcutsChanged"), this,
                    SLOT(onShortcutsChanged(QDBusMessage)));
        step_ = Step::CreateSession;
        call(QStringLiteral("CreateSession"), {}, QStringLiteral("hueloupe_keys1"));
    });
}

// Calls a method whose answer comes as a Request's Response; the options (last argument) get
// the handle token.
void GlobalShortcuts::call(const QString& method, QVariantList arguments, const QString& token) {
    // The portal derives the request's path from the caller's bus name and the token. A name of
    // ":1.42" loses its colon and becomes "1_42", so the token hueloupe_keys1 gives
    // ".../request/1_42/hueloupe_keys1".
    QString sender = QDBusConnection::sessionBus().baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    requestPath_ =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    // The subscription comes before the call, because the Response may be sent before the method's
    // own reply has been handled.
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
    // A successful reply only says that the request was accepted; its result arrives in
    // onResponse(). Only a failed call is handled here.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (!w->isError()) {
            return;
        }
        // A desktop that binds but cannot list: the bind's answer stands.
        if (step_ == Step::List && bindAnswer_) {
            decide(*bindAnswer_);
        } else {
            giveUp();
        }
    });
}

// Moves the chain on by one step; step_ tells which request is answered. The subscription is
// dropped first, while requestPath_ still names this request, since the next call() overwrites it.
void GlobalShortcuts::onResponse(uint response, const QVariantMap& results) {
    QDBusConnection::sessionBus().disconnect(kService, requestPath_, kRequest,
                                             QStringLiteral("Response"), this,
                                             SLOT(onResponse(uint, QVariantMap)));
    switch (step_) {
        case Step::CreateSession: {
            const QVariant handle = results.value(QStringLiteral("session_handle"));
            // The handle is accepted both as an object path and as a plain string.
            sessionHandle_ = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                                 ? handle.value<QDBusObjectPath>().path()
                                 : handle.toString();
            if (response != 0 || sessionHandle_.isEmpty()) {
                giveUp();
                return;
            }
            bind();
            return;
        }
        case Step::Bind:
            // Whatever the code (GNOME 48 answers 2 on success), the listed shortcuts decide.
            bindAnswer_ = decideShortcutBinding(
                response, parseListedShortcuts(results.value(QStringLiteral("shortcuts"))));
            // With nothing bound there is nothing to list, so this answer is reported at once.
            // Otherwise it is kept as the fallback for the List step.
            if (!bindAnswer_->bound()) {
                decide(*bindAnswer_);
                return;
            }
            list();
            return;
        case Step::List: {
            // The triggers as bound now; an answer without a list leaves the bind's.
            const auto listed = parseListedShortcuts(results.value(QStringLiteral("shortcuts")));
            // bindAnswer_ holds a value here, because list() is entered only from the Bind case
            // after it was set.
            decide(response == 0 && listed ? decideShortcutBinding(0, listed) : *bindAnswer_);
            return;
        }
    }
}

// Asks for both shortcuts in one request. The arguments follow the portal's order: session,
// shortcuts, parent window, and the options that call() appends. The triggers are only
// preferences, which is why the answer is examined afterwards.
void GlobalShortcuts::bind() {
    step_ = Step::Bind;
    const QList<ShortcutEntry> entries{
        {kPlaceId,
         {{QStringLiteral("description"), QString::fromLatin1(kPlaceShortcutDescription)},
          {QStringLiteral("preferred_trigger"), kPlaceTrigger}}},
        {kClearId,
         {{QStringLiteral("description"), QString::fromLatin1(kClearShortcutDescription)},
          {QStringLiteral("preferred_trigger"), kClearTrigger}}},
    };
    const QString parent = handlers_.parentWindow ? handlers_.parentWindow() : QString();
    call(QStringLiteral("BindShortcuts"),
         {QVariant::fromValue(QDBusObjectPath(sessionHandle_)), QVariant::fromValue(entries),
          parent},
         QStringLiteral("hueloupe_keys2"));
}

void GlobalShortcuts::list() {
    step_ = Step::List;
    call(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(sessionHandle_))},
         QStringLiteral("hueloupe_keys3"));
}

// Reports a result, possibly more than once: at the end of the chain and again on later changes.
// Setting done_ silences a later giveUp(), and decided_ opens the way for onShortcutsChanged().
void GlobalShortcuts::decide(const ShortcutBinding& binding) {
    done_ = true;
    decided_ = true;
    if (handlers_.decided) {
        handlers_.decided(binding);
    }
}

// The user bound (or changed) the shortcuts in the desktop's settings after the bind.
void GlobalShortcuts::onShortcutsChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // Until the first decision the running chain delivers the list itself, so earlier signals are
    // ignored. Signals with too few arguments or of another session are dropped as well.
    if (!decided_ || arguments.size() < 2 ||
        arguments.at(0).value<QDBusObjectPath>().path() != sessionHandle_) {
        return;
    }
    decide(decideShortcutBinding(0, parseListedShortcuts(arguments.at(1))));
}

// Turns the desktop's shortcut into the key it stands for, so the rest of the tool reads keys_
// without knowing about the portal. Unknown ids change nothing.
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
    // The same pairing of ids and keys as in onActivated(), so a release reaches the key that was
    // pressed.
    if (id == kPlaceId) {
        keys_.deactivated(PolledKey::Q);
    } else if (id == kClearId) {
        keys_.deactivated(PolledKey::W);
    }
}

// Reports unavailability at most once, and not after a decision, so a late failure cannot take
// back shortcuts already reported.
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
