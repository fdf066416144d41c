// The pick keys of a Wayland session through org.freedesktop.portal.GlobalShortcuts, where the
// desktop offers it (KDE Plasma 5.27+, GNOME 48+): "place a measuring point" and "clear the
// points" are registered with preferred triggers that take no plain letter from other
// applications; the desktop may let the user change them. Their activations act like Q and W.
#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "platform/shortcut_keys.h"

namespace hueloupe {

class GlobalShortcuts : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        // Bound: what the desktop says the triggers are ("Ctrl+Alt+Q"), or the preferred ones.
        std::function<void(QString placeTrigger, QString clearTrigger)> bound;
        // Not offered, or refused: the keys work only while a window of the tool has focus.
        std::function<void()> unavailable;
    };

    explicit GlobalShortcuts(Handlers handlers);
    ~GlobalShortcuts() override;

    void start();
    ShortcutKeys& keys() { return keys_; }

private slots:
    void onResponse(uint response, const QVariantMap& results);
    void onActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                     const QVariantMap& options);
    void onDeactivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                       const QVariantMap& options);

private:
    void call(const QString& method, QVariantList arguments, const QString& token);
    void bind();
    void giveUp();

    Handlers handlers_;
    ShortcutKeys keys_;
    QString sessionHandle_;
    QString requestPath_;
    bool binding_ = false;
    bool done_ = false;
};

}  // namespace hueloupe
