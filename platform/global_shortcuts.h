// The pick keys of a Wayland session through org.freedesktop.portal.GlobalShortcuts, where the
// desktop offers it (KDE Plasma 5.27+, GNOME 48+): "place a measuring point" and "clear the
// points" are registered with preferred triggers that take no plain letter from other
// applications; the desktop may let the user change them. Their activations act like Q and W.
//
// What counts as bound is what the desktop lists (ListShortcuts, else the BindShortcuts
// answer), never what was asked for: see shortcut_binding.h.
#pragma once

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

#include "platform/shortcut_binding.h"
#include "platform/shortcut_keys.h"

namespace hueloupe {

class GlobalShortcuts : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        // The desktop answered: which shortcuts are bound and to what, or why none is. Called
        // again when the desktop reports a change (the user bound them in its settings).
        std::function<void(const ShortcutBinding& binding)> decided;
        // Not offered, or refused: the keys work only while a window of the tool has focus.
        std::function<void()> unavailable;
        // The parent window of the desktop's dialog ("x11:1c00007"; empty: none).
        std::function<QString()> parentWindow;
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
    void onShortcutsChanged(const QDBusMessage& message);

private:
    enum class Step { CreateSession, Bind, List };
    void call(const QString& method, QVariantList arguments, const QString& token);
    void bind();
    void list();
    void decide(const ShortcutBinding& binding);
    void giveUp();

    Handlers handlers_;
    ShortcutKeys keys_;
    QString sessionHandle_;
    QString requestPath_;
    Step step_ = Step::CreateSession;
    std::optional<ShortcutBinding> bindAnswer_;
    bool decided_ = false;
    bool done_ = false;
};

// The "shortcuts" of a portal answer, a(sa{sv}) with each one's "trigger_description"; nullopt
// when absent or of another type.
std::optional<std::vector<ListedShortcut>> parseListedShortcuts(const QVariant& shortcuts);

}  // namespace hueloupe
