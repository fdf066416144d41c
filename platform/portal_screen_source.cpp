// The portal screen source: the handshake's outcome decides between the composed PipeWire
// picture, a blank picture with a standing explanation, and the X11 fallback.
#include "platform/portal_screen_source.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <deque>
#include <utility>

#include "platform/global_shortcuts.h"
#include "platform/pipewire_capture.h"
#include "platform/portal_registry.h"
#include "platform/portal_session.h"
#include "platform/restore_token_store.h"
#include "platform/stream_frame.h"

namespace hueloupe {
namespace {

// Offers a screen source whose first capture() starts an asynchronous portal handshake and whose
// later behaviour hangs on mode_. begin() registers the application, then creates the session and
// the shortcuts; the session's handlers move the mode on to Streaming, Stopped or Fallback. While
// streaming, capture() pulls frames into picture_, which image() and pointer() read. In Fallback
// the picture and pointer come from the X11 source, which also serves keys and colour profiles in
// the other modes. One-time messages queue in notices_, while status_ holds the standing
// explanation.
const char* kAskAgain = "restart hueLOUPE to be asked again";
const char* kWaiting =
    "waiting for the screen share: the desktop's share dialog may be behind other windows";

// The handlers given to the sessions capture a bare this pointer, so the sessions must not outlive
// this object; it owns them and ends them in shutDown().
class PortalScreenSource final : public ScreenSource {
public:
    PortalScreenSource(std::unique_ptr<ScreenSource> x11, RestoreTokenStore store,
                       std::chrono::milliseconds answerTimeout)
        : x11_(std::move(x11)), store_(std::move(store)), answerTimeout_(answerTimeout) {}

    ~PortalScreenSource() override { shutDown(); }

    bool capture() override {
        // Fallback is tested after begin(), because begin() can fall back before it returns; the
        // same call then already delivers an X11 picture.
        if (mode_ == Mode::Idle) {
            begin();
        }
        if (mode_ == Mode::Fallback) {
            return x11_->capture();
        }
        frameArrived_ = false;
        if (mode_ == Mode::Streaming && capture_) {
            if (capture_->ended()) {
                // end() destroys capture_, so collect() must stay in the other branch.
                end(capture_->endReason());
            } else {
                frameArrived_ = capture_->collect(picture_);
            }
        }
        // Succeeds even without a frame: image() then gives the previous picture or the blank
        // pixel.
        return true;
    }

    // Frames arrive only when the screen changed, so a stream with no frame waiting shows what
    // the last capture saw. Until the stream runs (and after it ended) every pass is run.
    bool contentChanged(const ScreenRegion& region) override {
        if (mode_ == Mode::Fallback) {
            return x11_->contentChanged(region);
        }
        if (mode_ != Mode::Streaming || !capture_) {
            return true;
        }
        // An ended stream counts as a change, so that the caller runs capture(), which is where
        // the end is noticed and reported.
        return capture_->ended() || capture_->frameWaiting();
    }

    bool captureRegion(const ScreenRegion& region) override {
        if (mode_ == Mode::Fallback) {
            return x11_->captureRegion(region);
        }
        return capture();
    }

    // A stream's frames replace the whole picture: only the X11 fallback can keep its rest.
    bool captureRegionKeepingTheRest(const ScreenRegion& region) override {
        return mode_ == Mode::Fallback && x11_->captureRegionKeepingTheRest(region);
    }

    ScreenImage image() const override {
        if (mode_ == Mode::Fallback) {
            return x11_->image();
        }
        const ScreenImage composed = picture_.image();
        // The one-pixel image points at a member, so its memory stays valid as long as this
        // object, and the reported screen size is 1 x 1 until a picture exists.
        return composed.valid() ? composed : ScreenImage{&blank_, 1, 1, 1};
    }

    int screenWidth() const override {
        return mode_ == Mode::Fallback ? x11_->screenWidth() : image().width;
    }
    int screenHeight() const override {
        return mode_ == Mode::Fallback ? x11_->screenHeight() : image().height;
    }

    bool pointer(int& x, int& y) override {
        if (mode_ == Mode::Fallback) {
            return x11_->pointer(x, y);
        }
        // Without a valid picture there is no layout to place a cursor report in, so no position
        // is given.
        if (mode_ != Mode::Streaming || !capture_ || !picture_.image().valid()) {
            return false;
        }
        const auto position = picture_.pointer(capture_->cursors());
        if (!position) {
            return false;
        }
        x = position->first;
        y = position->second;
        return true;
    }

    void pointerMayHaveMoved() override { x11_->pointerMayHaveMoved(); }

    // The X11 poll sees the keys while a window of the tool has focus; global shortcuts, where
    // the desktop offers them, from anywhere.
    KeyState keyState(PolledKey key) override {
        // shortcuts_ is null until the registration has been answered, and again after shutDown().
        // Both sources are polled on each call, even when the shortcut's state wins.
        const KeyState shortcut = shortcuts_ ? shortcuts_->keys().poll(key) : KeyState::Up;
        const KeyState x11 = x11_->keyState(key);
        return keyIsDown(shortcut) ? shortcut : x11;
    }

    std::string name() const override {
        return mode_ == Mode::Fallback ? x11_->name() : std::string("portal");
    }

    bool keyHeld(std::uint32_t nativeKeyCode) override { return x11_->keyHeld(nativeKeyCode); }

    // XWayland's root window carries the profiles a desktop publishes for X11 programs.
    std::uint64_t displayProfileRevision() override { return x11_->displayProfileRevision(); }
    std::vector<PublishedProfile> displayProfiles() override { return x11_->displayProfiles(); }

    std::string takeNotice() override {
        // This object's own messages go first; those of the X11 source wait until the queue is
        // empty.
        if (notices_.empty()) {
            return x11_->takeNotice();
        }
        std::string text = std::move(notices_.front());
        notices_.pop_front();
        return text;
    }

    std::string status() const override { return status_; }

    // Window 255 becomes "x11:ff", and 0 becomes an empty string, meaning no parent. The handlers
    // read the stored value when they are asked, so a later change still reaches requests not yet
    // made.
    void setParentWindow(std::uint64_t x11Window) override {
        // The portal's form of an X11 parent: "x11:" and the window id in hex.
        parentWindow_ = x11Window == 0 ? QString() : QStringLiteral("x11:%1").arg(x11Window, 0, 16);
    }

    // Whether the last capture() took a new frame (the screen changed since the one before).
    bool frameArrived() const { return frameArrived_; }

private:
    // No transition leads back to Idle, so begin() runs at most once per object and a stopped
    // share is not asked for again.
    enum class Mode { Idle, Asking, Streaming, Stopped, Fallback };

    void begin() {
        // Portal replies are delivered by the Qt event loop; without an application object they
        // would not arrive and the mode would stay Asking.
        if (QCoreApplication::instance() == nullptr) {
            fallBack("no application event loop for the portal");
            return;
        }
        // Set before the registration call, whose callback may run at once and move the mode on; a
        // later assignment would overwrite that outcome.
        mode_ = Mode::Asking;
        status_ = kWaiting;
        // The source outlives the application object; the D-Bus sessions and the PipeWire
        // thread end while the event loop and the bus connection still exist.
        quitWatch_ = std::make_unique<QObject>();
        // With quitWatch_ as receiver, the connection goes when that object is destroyed, so a
        // later quit signal cannot reach a dead this pointer. It owns the pending registration for
        // the same reason.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         quitWatch_.get(), [this] { shutDown(); });
        // The application id first: the portal ties it to the connection at its first call.
        registerWithPortal(
            quitWatch_.get(), QGuiApplication::desktopFileName(), [this](const QString& problem) {
                // shutDown() leaves quitWatch_ alive, so the reply can still arrive afterwards;
                // starting sessions then would undo the shutdown.
                if (closing_) {
                    return;  // the program ended before the portal answered
                }
                // A failed registration is only reported; the session and shortcuts are still
                // tried.
                if (!problem.isEmpty()) {
                    notices_.push_back("the desktop portal did not register hueLOUPE: " +
                                       problem.toStdString());
                }
                startSession();
                startShortcuts();
            });
    }

    void startSession() {
        PortalSession::Handlers handlers;
        handlers.started = [this](int fd, const std::vector<CastStream>& streams,
                                  const QString& token) {
            started(fd, streams, token.toStdString());
        };
        handlers.failed = [this](PortalSession::Failure failure, const QString& why) {
            failed(failure, why.toStdString());
        };
        handlers.closed = [this] {
            // Only a running share can stop here, so a close in another mode does not replace the
            // status already shown. end() drops capture_ but not session_, whose callback is
            // running.
            if (mode_ == Mode::Streaming) {
                end("the screen share stopped");
            }
        };
        handlers.notice = [this](const QString& text) { notices_.push_back(text.toStdString()); };
        handlers.unanswered = [this] {
            // A reminder that comes after the answer is ignored, as it would overwrite the status
            // of the decided mode.
            if (mode_ == Mode::Asking) {
                status_ = std::string(
                              "the desktop has not answered the screen share: its share dialog "
                              "may be hidden behind other windows (bring it to the front and "
                              "share), or ") +
                          kAskAgain;
                notices_.push_back(status_);
            }
        };
        handlers.parentWindow = [this] { return parentWindow_; };
        session_ = std::make_unique<PortalSession>(std::move(handlers), answerTimeout_);
        session_->start(QString::fromStdString(store_.load()));
    }

    void startShortcuts() {
        GlobalShortcuts::Handlers handlers;
        handlers.decided = [this](const ShortcutBinding& binding) {
            notices_.push_back(shortcutNotice(binding));
        };
        handlers.unavailable = [this] {
            notices_.push_back(
                "Wayland session: Q and W work while a hueLOUPE window has the keyboard focus");
        };
        handlers.parentWindow = [this] { return parentWindow_; };
        shortcuts_ = std::make_unique<GlobalShortcuts>(std::move(handlers));
        shortcuts_->start();
    }

    void started(int fd, const std::vector<CastStream>& streams, const std::string& token) {
        std::string error;
        // The descriptor belongs to the capture from this call on, so it is not closed here, even
        // on failure.
        capture_ = PipeWireCapture::start(fd, streams, error);
        if (!capture_) {
            mode_ = Mode::Stopped;
            status_ = "no screen picture: " + error + "; " + kAskAgain;
            notices_.push_back(status_);
            return;
        }
        mode_ = Mode::Streaming;
        status_.clear();
        // The store is written only when the token differs from the saved one. A failed save costs
        // just the remembered permission: the stream keeps running and the reason goes into a
        // notice.
        if (!token.empty() && token != store_.load() && !store_.save(token, error)) {
            notices_.push_back("the screen-share permission is not remembered: " + error);
        }
    }

    void failed(PortalSession::Failure failure, const std::string& why) {
        switch (failure) {
            // Only a missing service leads to X11. After a cancelled or refused share the mode
            // becomes Stopped, so the picture stays blank and the user's decision is not bypassed.
            case PortalSession::Failure::NoService:
                fallBack(why);
                return;
            case PortalSession::Failure::Cancelled:
                status_ = std::string("screen share cancelled: nothing is measured; ") + kAskAgain;
                break;
            case PortalSession::Failure::Refused:
                status_ = "no screen share (" + why + "): nothing is measured; " + kAskAgain;
                break;
        }
        mode_ = Mode::Stopped;
        notices_.push_back(status_);
    }

    // The share ended: the picture goes, so no reading is taken from a stale screen.
    void end(const std::string& why) {
        // The reason stays usable after this reset because endReason() returns its string by
        // value, and that temporary lives until end() returns.
        capture_.reset();
        picture_.setLayout({});
        frameArrived_ = false;
        mode_ = Mode::Stopped;
        status_ = why + ": nothing is measured; restart hueLOUPE to share again";
        notices_.push_back(status_);
    }

    // Runs at aboutToQuit and again from the destructor; the second run finds empty pointers and
    // does nothing. mode_ is left as it was, possibly Streaming, which is why capture(),
    // contentChanged() and pointer() also test capture_.
    void shutDown() {
        // Set first, so that a registration reply arriving from now on starts nothing.
        closing_ = true;
        capture_.reset();
        session_.reset();
        shortcuts_.reset();
    }

    // The standing status is cleared because X11 now supplies a picture; the limits of that
    // picture are told once, as a notice.
    void fallBack(const std::string& why) {
        mode_ = Mode::Fallback;
        status_.clear();
        notices_.push_back(std::string("no screen-cast portal (") + why + "). " +
                           kXWaylandOnlyNotice);
    }

    // Must not be null: it is used without a check in each mode, for keys and profiles as well as
    // for the fallback.
    std::unique_ptr<ScreenSource> x11_;
    RestoreTokenStore store_;
    std::unique_ptr<PortalSession> session_;
    std::unique_ptr<PipeWireCapture> capture_;
    std::unique_ptr<GlobalShortcuts> shortcuts_;
    std::unique_ptr<QObject> quitWatch_;
    std::chrono::milliseconds answerTimeout_;
    QString parentWindow_;
    ComposedPicture picture_;
    std::uint32_t blank_ = 0;
    Mode mode_ = Mode::Idle;
    bool frameArrived_ = false;
    bool closing_ = false;
    // Filled by handlers and emptied from the front by takeNotice(), one message per call, so
    // messages appear in the order they arose.
    std::deque<std::string> notices_;
    std::string status_;
};

}  // namespace

// Takes ownership of the X11 source, which must exist even if the portal works. An empty token
// directory selects the default one. No portal request is made here; the first capture() does
// that.
std::unique_ptr<ScreenSource> openPortalScreenSource(std::unique_ptr<ScreenSource> x11,
                                                     const std::string& tokenDirectory,
                                                     std::chrono::milliseconds answerTimeout) {
    return std::make_unique<PortalScreenSource>(
        std::move(x11),
        RestoreTokenStore(tokenDirectory.empty() ? defaultTokenDirectory() : tokenDirectory),
        answerTimeout);
}

}  // namespace hueloupe
