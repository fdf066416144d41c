// The host Registry call over QtDBus.
#include "platform/portal_registry.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>
#include <utility>

namespace hueloupe {

// Sends one asynchronous Register call on the session bus and hands the outcome to a callback.
// Without an id or a bus connection the callback runs at once, before this function returns;
// otherwise it runs from the event loop.
void registerWithPortal(QObject* context, const QString& appId,
                        std::function<void(QString problem)> then) {
    if (appId.isEmpty() || !QDBusConnection::sessionBus().isConnected()) {
        then(QString());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.host.portal.Registry"), QStringLiteral("Register"));
    call << appId << QVariantMap();
    // The context is both parent and receiver, so destroying it drops the watcher and then() is no
    // longer called. An unanswered call ends as an error after 10000 ms.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 10000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [then = std::move(then)](QDBusPendingCallWatcher* w) {
                         // Deletion is deferred because the watcher is still emitting and is read
                         // below.
                         w->deleteLater();
                         // Older portals have no Registry: nothing to report.
                         const bool problem = w->isError() &&
                                              w->error().type() != QDBusError::UnknownInterface &&
                                              w->error().type() != QDBusError::UnknownMethod;
                         then(problem ? w->error().message() : QString());
                     });
}

}  // namespace hueloupe
