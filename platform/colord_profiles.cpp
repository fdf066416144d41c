// colord's display devices over QtDBus, and the screen source that adds their profiles.
#include "platform/colord_profiles.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/colour/display_profile.h"

namespace hueloupe {

// Finds ICC profiles through colord for monitors that arrive without one. ColordProfileSource
// wraps another screen source, forwards its calls and adds to displayProfiles() what
// ColordDisplays has learned. The client behind ColordDisplays queries colord in asynchronous
// rounds, so answers need a running Qt event loop, and it raises a revision number whenever the
// published list differs. It is created by the first revision() call made while a Qt application
// exists; until then displays() is empty. matchColordDisplays() pairs monitors with displays by
// output name, and addColordProfiles() loads the matched profile files.
std::vector<int> matchColordDisplays(const std::vector<PublishedProfile>& monitors,
                                     const std::vector<ColordDisplay>& displays) {
    // One entry per monitor, holding an index into displays or -1 for no match. Monitors {DP-1,
    // HDMI-1} against a single display named HDMI-1 give {-1, 0}.
    std::vector<int> match(monitors.size(), -1);
    bool named = false;
    for (std::size_t m = 0; m < monitors.size(); ++m) {
        const std::vector<std::string>& names = monitors[m].names;
        // The search ends at the first display that matches. Displays are not marked as taken, so
        // two monitors sharing a name get the same one.
        for (std::size_t d = 0; d < displays.size() && match[m] < 0; ++d) {
            const std::string& output = displays[d].outputName;
            if (!output.empty() && std::find(names.begin(), names.end(), output) != names.end()) {
                match[m] = static_cast<int>(d);
                named = true;
            }
        }
    }
    // One monitor and one display: that display, whatever the names (an XWayland that names
    // its outputs XWAYLAND0, a colord device without output metadata).
    if (!named && monitors.size() == 1 && displays.size() == 1) {
        match[0] = 0;
    }
    return match;
}

// Works in place. A monitor that already has ICC data, has no match, or whose display has no
// profile file stays untouched.
void addColordProfiles(std::vector<PublishedProfile>& monitors,
                       const std::vector<ColordDisplay>& displays) {
    const std::vector<int> match = matchColordDisplays(monitors, displays);
    for (std::size_t m = 0; m < monitors.size(); ++m) {
        PublishedProfile& p = monitors[m];
        if (!p.icc.empty() || match[m] < 0) {
            continue;  // the desktop's own property comes first
        }
        const std::string& file = displays[static_cast<std::size_t>(match[m])].profileFile;
        if (file.empty()) {
            continue;
        }
        // Set before the file is read, so a failed read is reported as colord's too, with the
        // reason in problem.
        p.origin = "colord";
        std::string why;
        if (DisplayProfile::readFile(file, p.icc, why)) {
            p.file = file;
        } else {
            p.problem = why;
        }
    }
}

namespace {

const QString kService = QStringLiteral("org.freedesktop.ColorManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/ColorManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Answers come in milliseconds; the calls never block, so this only bounds a hung colord.
constexpr int kCallTimeoutMs = 5000;
// The manager's signals after which the displays are asked again.
constexpr const char* kChangeSignals[] = {"Changed", "DeviceAdded", "DeviceRemoved",
                                          "DeviceChanged", "ProfileChanged"};

QDBusConnection systemBus() {
    return QDBusConnection::systemBus();
}

// Unpacks a D-Bus container (array or map). The signature is compared first because streaming an
// argument into a type of another shape does not work. On false, out keeps its value; callers that
// ignore the result rely on this and go on with an empty container. Plain values such as strings
// do not arrive as QDBusArgument and are refused here.
template <typename T>
bool readArgument(const QVariant& value, const char* signature, T& out) {
    if (!value.canConvert<QDBusArgument>()) {
        return false;
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String(signature)) {
        return false;
    }
    argument >> out;
    return true;
}

}  // namespace

// Asks GetDevicesByKind("display"), then each device's Metadata and Profiles, then the first
// profile's Filename; the displays change when every answer of one round is in. A change
// signal of colord, or colord appearing on the bus, starts a new round; answers of an older
// round are dropped.
class ColordDisplays::Client final : public QObject {
    Q_OBJECT

public:
    Client() {
        if (!systemBus().isConnected()) {
            return;  // no system bus: nothing to ask, nothing to say
        }
        QDBusConnection bus = systemBus();
        for (const char* signal : kChangeSignals) {
            // QDBusConnection::connect takes the slot as a string, hence the Q_OBJECT and the
            // declared slot. onChanged() has no parameters, so it fits these signals whatever
            // arguments they carry.
            bus.connect(kService, kManagerPath, kService, QString::fromLatin1(signal), this,
                        SLOT(onChanged()));
        }
        serviceWatch_ = new QDBusServiceWatcher(
            kService, bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
            this);
        connect(serviceWatch_, &QDBusServiceWatcher::serviceRegistered, this, &Client::onChanged);
        connect(serviceWatch_, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            // Makes answers still under way stale, so they cannot refill the list emptied on the
            // next line.
            ++round_;
            publish({});
        });
        // Bursts of change signals (a device added with its profiles) make one round.
        soon_.setSingleShot(true);
        // Each signal restarts the wait: signals at 0, 20 and 40 ms lead to one round at about 90
        // ms.
        soon_.setInterval(50);
        connect(&soon_, &QTimer::timeout, this, &Client::askDevices);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &Client::shutDown);
        // Comes after the subscriptions, so a change that happens during this first round is
        // noticed and starts another.
        askDevices();
    }

    std::uint64_t revision() const { return revision_; }
    const std::vector<ColordDisplay>& displays() const { return displays_; }

private slots:
    // The check keeps a late signal from restarting the timer once shutDown() has stopped it.
    void onChanged() {
        if (!closing_) {
            soon_.start();
        }
    }

private:
    void askDevices() {
        // The callbacks keep this number by value and compare it with round_ when they run, which
        // tells them whether a newer round has begun.
        const std::uint64_t round = ++round_;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kService,
                                                           QStringLiteral("GetDevicesByKind"));
        call << QStringLiteral("display");
        whenAnswered(call, [this, round](const QDBusMessage& reply) {
            if (round != round_) {
                return;
            }
            QList<QDBusObjectPath> devices;
            if (reply.type() != QDBusMessage::ReplyMessage ||
                !readArgument(reply.arguments().value(0), "ao", devices)) {
                publish({});  // no colord (the usual case): no displays, and no word of it
                return;
            }
            // Sized before any device is asked. Each answer writes to its own index, so the list
            // keeps colord's device order however the answers arrive, and publish() does not take
            // a different arrival order for a change.
            collected_.assign(static_cast<std::size_t>(devices.size()), {});
            waiting_ = devices.size();
            // With no devices deviceDone() never runs, so the empty list has to be published here.
            if (waiting_ == 0) {
                publish({});
            }
            for (qsizetype i = 0; i < devices.size(); ++i) {
                askDevice(round, static_cast<std::size_t>(i), devices[i].path());
            }
        });
    }

    // Every current answer must lead to exactly one deviceDone(), directly or through
    // askProfileFile(); otherwise the round would never publish. A device that fails to answer
    // still counts, with its name and profile file left empty.
    void askDevice(std::uint64_t round, std::size_t index, const QString& path) {
        collected_[index].device = path.toStdString();
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("GetAll"));
        call << QStringLiteral("org.freedesktop.ColorManager.Device");
        whenAnswered(call, [this, round, index](const QDBusMessage& reply) {
            if (round != round_) {
                return;
            }
            QVariantMap properties;
            if (reply.type() == QDBusMessage::ReplyMessage) {
                readArgument(reply.arguments().value(0), "a{sv}", properties);
            }
            QMap<QString, QString> metadata;
            readArgument(properties.value(QStringLiteral("Metadata")), "a{ss}", metadata);
            // A missing key gives an empty name, which matchColordDisplays() never matches by
            // name.
            collected_[index].outputName =
                metadata.value(QStringLiteral("XRANDR_name")).toStdString();
            QList<QDBusObjectPath> profiles;
            readArgument(properties.value(QStringLiteral("Profiles")), "ao", profiles);
            if (profiles.isEmpty()) {
                deviceDone(round);
                return;
            }
            // The first profile is the device's default.
            askProfileFile(round, index, profiles.first().path());
        });
    }

    void askProfileFile(std::uint64_t round, std::size_t index, const QString& path) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Get"));
        call << QStringLiteral("org.freedesktop.ColorManager.Profile")
             << QStringLiteral("Filename");
        whenAnswered(call, [this, round, index](const QDBusMessage& reply) {
            if (round != round_) {
                return;
            }
            // Properties.Get wraps its result in a variant, which is unwrapped here. An error
            // reply becomes an invalid QVariant, fails the string check below and leaves the
            // profile file empty.
            const QVariant value = reply.type() == QDBusMessage::ReplyMessage
                                       ? reply.arguments().value(0).value<QDBusVariant>().variant()
                                       : QVariant();
            if (value.userType() == QMetaType::QString) {
                collected_[index].profileFile = value.toString().toStdString();
            }
            deviceDone(round);
        });
    }

    // The round is tested before the decrement, so a stale call cannot lower the current count.
    // With two devices waiting_ goes 2, 1, 0, and the second answer publishes.
    void deviceDone(std::uint64_t round) {
        if (round == round_ && --waiting_ == 0) {
            publish(collected_);
        }
    }

    // A round that finds the same displays leaves the revision alone, so those who watch it see no
    // change.
    void publish(std::vector<ColordDisplay> displays) {
        if (displays != displays_) {
            displays_ = std::move(displays);
            ++revision_;
        }
    }

    // The callback also runs on an error or timeout, with an error message as the reply, so
    // callers check the type. The watcher is a child of this client, which lets shutDown() find
    // those still pending.
    template <typename Answered>
    void whenAnswered(const QDBusMessage& call, Answered answered) {
        auto* watcher =
            new QDBusPendingCallWatcher(systemBus().asyncCall(call, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [answered = std::move(answered)](QDBusPendingCallWatcher* w) {
                    // The watcher is emitting this very signal, so its deletion waits for the
                    // event loop and reply() can still be read below.
                    w->deleteLater();
                    answered(w->reply());
                });
    }

    // The application ends before the source: nothing of D-Bus is left to outlive it.
    void shutDown() {
        closing_ = true;
        ++round_;
        soon_.stop();
        delete serviceWatch_;
        serviceWatch_ = nullptr;
        for (QDBusPendingCallWatcher* w : findChildren<QDBusPendingCallWatcher*>()) {
            // Deleting a pending watcher drops its callback. findChildren() returned a separate
            // list, so the loop is not disturbed.
            delete w;
        }
        for (const char* signal : kChangeSignals) {
            systemBus().disconnect(kService, kManagerPath, kService, QString::fromLatin1(signal),
                                   this, SLOT(onChanged()));
        }
    }

    QDBusServiceWatcher* serviceWatch_ = nullptr;
    QTimer soon_;
    bool closing_ = false;
    std::uint64_t round_ = 0;
    // Devices of the current round whose answers are not complete yet.
    qsizetype waiting_ = 0;
    // The round in progress; displays_ holds the last published list, so readers never see a
    // half-filled one.
    std::vector<ColordDisplay> collected_;
    std::vector<ColordDisplay> displays_;
    std::uint64_t revision_ = 0;
};

ColordDisplays::ColordDisplays() = default;
// Defined here, where Client is a complete type and can be destroyed.
ColordDisplays::~ColordDisplays() = default;

// Also starts the client, which needs the application object for its aboutToQuit connection.
// Without one it returns 0 and tries again on the next call.
std::uint64_t ColordDisplays::revision() {
    if (!client_ && QCoreApplication::instance() != nullptr) {
        client_ = std::make_unique<Client>();
    }
    return client_ ? client_->revision() : 0;
}

std::vector<ColordDisplay> ColordDisplays::displays() const {
    return client_ ? client_->displays() : std::vector<ColordDisplay>{};
}

namespace {

class ColordProfileSource final : public ScreenSource {
public:
    explicit ColordProfileSource(std::unique_ptr<ScreenSource> source)
        : source_(std::move(source)) {}

    // Both revisions only grow, so their sum changes whenever either does.
    std::uint64_t displayProfileRevision() override {
        // This call is also what sets colord_ going; displayProfiles() alone would not create its
        // client.
        return source_->displayProfileRevision() + colord_.revision();
    }
    std::vector<PublishedProfile> displayProfiles() override {
        std::vector<PublishedProfile> monitors = source_->displayProfiles();
        addColordProfiles(monitors, colord_.displays());
        return monitors;
    }

    bool capture() override { return source_->capture(); }
    bool captureRegion(const ScreenRegion& region) override {
        return source_->captureRegion(region);
    }
    bool captureRegionKeepingTheRest(const ScreenRegion& region) override {
        return source_->captureRegionKeepingTheRest(region);
    }
    bool contentChanged(const ScreenRegion& region) override {
        return source_->contentChanged(region);
    }
    ScreenImage image() const override { return source_->image(); }
    int screenWidth() const override { return source_->screenWidth(); }
    int screenHeight() const override { return source_->screenHeight(); }
    bool pointer(int& x, int& y) override { return source_->pointer(x, y); }
    void pointerMayHaveMoved() override { source_->pointerMayHaveMoved(); }
    KeyState keyState(PolledKey key) override { return source_->keyState(key); }
    bool keyHeld(std::uint32_t nativeKeyCode) override { return source_->keyHeld(nativeKeyCode); }
    void setParentWindow(std::uint64_t x11Window) override { source_->setParentWindow(x11Window); }
    std::string name() const override { return source_->name(); }
    std::string takeNotice() override { return source_->takeNotice(); }
    std::string status() const override { return source_->status(); }

private:
    std::unique_ptr<ScreenSource> source_;
    ColordDisplays colord_;
};

}  // namespace

// A null source is handed back as it is, because the wrapper uses its source without checking it.
std::unique_ptr<ScreenSource> withColordProfiles(std::unique_ptr<ScreenSource> source) {
    if (!source) {
        return source;
    }
    return std::make_unique<ColordProfileSource>(std::move(source));
}

}  // namespace hueloupe

#include "colord_profiles.moc"
