// The ScreenCast portal handshake over D-Bus: CreateSession, SelectSources, Start and
// OpenPipeWireRemote, each answered by a Request's Response signal.
//
// It runs on the thread of the application object and never blocks it: the desktop's share
// dialog may stay open for as long as the user likes while the tool keeps sampling.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/pipewire_capture.h"

namespace hueloupe {

class PortalSession : public QObject {
    Q_OBJECT

public:
    enum class Failure { NoService, Cancelled, Refused };

    struct Handlers {
        // The share runs: the PipeWire remote (an fd the receiver owns), the monitors, and the
        // token that restores this permission next time (empty when the portal gave none).
        std::function<void(int fd, std::vector<CastStream> streams, QString restoreToken)> started;
        std::function<void(Failure failure, QString why)> failed;
        // The desktop closed the session (the user stopped sharing).
        std::function<void()> closed;
        // Facts the user should hear about once.
        std::function<void(QString text)> notice;
        // A request has waited answerTimeout without an answer (the share dialog may be hidden
        // behind other windows); the session keeps waiting, and an answer still counts.
        std::function<void()> unanswered;
        // The parent window of the desktop's dialog ("x11:1c00007"; empty: none), asked when
        // the dialog is about to be shown.
        std::function<QString()> parentWindow;
    };

    static constexpr std::chrono::milliseconds kAnswerTimeout{60000};

    explicit PortalSession(Handlers handlers,
                           std::chrono::milliseconds answerTimeout = kAnswerTimeout);
    ~PortalSession() override;

    // Asks for every monitor with the pointer as metadata; a non-empty token restores an
    // earlier permission without the dialog (the portal shows the dialog when it no longer
    // restores).
    void start(const QString& restoreToken);
    // Whether the portal offered the pointer position as stream metadata.
    bool cursorMetadata() const { return cursorMetadata_; }

private slots:
    void onResponse(uint response, const QVariantMap& results);
    void onClosed();

private:
    using Next = std::function<void(const QVariantMap& results)>;
    void readProperties();
    void request(const QString& method, const QVariantList& leadingArguments, QVariantMap options,
                 Next next);
    void createSession();
    void selectSources();
    void startCast();
    void openRemote(const QVariantMap& startResults);
    void fail(Failure failure, const QString& why);

    Handlers handlers_;
    QTimer answerTimer_;
    QString restoreToken_;
    QString sessionHandle_;
    QString requestPath_;
    Next next_;
    bool cursorMetadata_ = false;
    uint cursorModes_ = 0;
    uint version_ = 0;
    int tokenCounter_ = 0;
    bool finished_ = false;
};

// Whether the share dialog may be given the tool's XWayland window as its parent. In an X11
// session it always may. In a Wayland session the desktop's backend must stack its own Wayland
// dialog over an X11 window: xdg-desktop-portal-gnome does since 44, through mutter's X11
// interop protocol, while GNOME 43's backend then draws the dialog through XWayland, where it
// may never show (seen in a headless GNOME 43 session: Start is never answered). ScreenCast
// version 5 (xdg-desktop-portal 1.18, from the GNOME 45 era) is the sign of a recent enough
// desktop; older portals get no parent.
bool shareDialogTakesX11Parent(bool waylandSession, uint screenCastVersion);

// Reads the "streams" entry of a Start response: a(ua{sv}) with "position" and "size".
std::vector<CastStream> parseCastStreams(const QVariant& streams);

}  // namespace hueloupe
