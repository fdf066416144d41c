// Tells the desktop portal which application a program outside a sandbox is
// (org.freedesktop.host.portal.Registry), before any other portal call on the connection:
// xdg-desktop-portal-gnome 48 refuses global shortcuts to a host program without an
// application id. The id is the installed desktop entry's. Portals without the interface, or
// that refuse, are used as before.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace hueloupe {

// Registers appId (nothing is sent when it is empty) and calls then() once the portal answered,
// whatever it answered: with the portal's error, or empty when it registered the id or has no
// Registry. `context` owns the pending call.
void registerWithPortal(QObject* context, const QString& appId,
                        std::function<void(QString problem)> then);

}  // namespace hueloupe
