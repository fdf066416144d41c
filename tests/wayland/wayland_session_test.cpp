// The Wayland test session itself: its components come up, the desktop portal answers on its
// bus, the share dialog can be answered with injected input, and PipeWire carries the stream.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "e2e/screen_cast_portal_client.h"
#include "e2e/wayland_session.h"

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kCursorMetadata = 4;

// Each test runs once per Desktop parameter, which the constructor hands to WaylandTest, and
// starts its own session before it touches session().
class WaylandSessionE2E : public WaylandTest, public ::testing::WithParamInterface<Desktop> {
protected:
    WaylandSessionE2E() : WaylandTest(GetParam()) {}

    // The PipeWire node of that id, as the session's PipeWire daemon lists it (with the
    // session's own pw-dump: this machine's older one writes no valid JSON for a newer daemon).
    std::optional<QJsonObject> pipeWireNode(unsigned id) {
        const CommandResult dump =
            runCommand(session().inSession({"pw-dump"}), session().environment(), 20s);
        // Output that is not a JSON array parses to an empty one, so a failed dump ends in
        // nullopt.
        const QJsonArray objects =
            QJsonDocument::fromJson(QByteArray::fromStdString(dump.output)).array();
        for (const QJsonValue& v : objects) {
            const QJsonObject o = v.toObject();
            // An object without a numeric id reads as -1, and an object of another type is passed
            // over even when its id matches.
            if (o.value("id").toInt(-1) == static_cast<int>(id) &&
                o.value("type").toString() == "PipeWire:Interface:Node") {
                return o;
            }
        }
        return std::nullopt;
    }

    // Shares through the portal; the dialog is answered by `answer` once, when given.
    PortalGrant share(ScreenCastPortalClient& portal, const std::string& token,
                      const std::function<::testing::AssertionResult(ShareDialog&)>& answer) {
        ShareDialog dialog(session(), input());
        bool answered = false;
        return portal.share(
            token,
            [&] {
                if (answer && !answered) {
                    // Set before the answer runs, so a callback that comes again, even during the
                    // answer, sends no second input.
                    answered = true;
                    // EXPECT only records a failed answer; the share still runs to its end and its
                    // grant goes back to the test.
                    EXPECT_TRUE(answer(dialog));
                }
            },
            60s);
    }
};

TEST_P(WaylandSessionE2E, ComesUpWithXWaylandAndThePortalOfferingCursorMetadata) {
    ASSERT_TRUE(startSession());
    EXPECT_FALSE(session().x11Display().empty());
    EXPECT_EQ(session().connector(), "Meta-0");
    ScreenCastPortalClient portal;
    ASSERT_EQ(portal.connect(session().busAddress()), "");
    const std::optional<unsigned> modes = portal.availableCursorModes();
    ASSERT_TRUE(modes.has_value()) << session().logTails();
    // The modes are a bit mask: 7 & 4 is 4 and passes, 3 & 4 is 0 and fails.
    EXPECT_NE(*modes & kCursorMetadata, 0u) << "cursor modes " << *modes;
}

TEST_P(WaylandSessionE2E, ApprovedDialogGivesTheMonitorsStreamAndATokenThatRestoresWithoutIt) {
    ASSERT_TRUE(startSession());
    // Outlives the block below, whose end destroys the first client before the second one
    // connects.
    std::string token;
    {
        ScreenCastPortalClient portal;
        ASSERT_EQ(portal.connect(session().busAddress()), "");
        const PortalGrant grant =
            share(portal, "", [](ShareDialog& dialog) { return dialog.approve(); });
        ASSERT_TRUE(grant.granted()) << grant.answer.error << session().logTails();
        // Has to stop the test here, as front() on an empty list is undefined.
        ASSERT_EQ(grant.streams.size(), 1u);
        const PortalStream& stream = grant.streams.front();
        EXPECT_EQ(stream.x, 0);
        EXPECT_EQ(stream.y, 0);
        EXPECT_EQ(stream.width, 1920);
        EXPECT_EQ(stream.height, 1080);
        EXPECT_FALSE(grant.restoreToken.empty());
        token = grant.restoreToken;

        std::string error;
        const int remote = portal.openPipeWireRemote(&error);
        EXPECT_GE(remote, 0) << error;
        // The descriptor is the caller's to close; a negative one means failure and must not reach
        // close().
        if (remote >= 0) {
            close(remote);
        }
        const std::optional<QJsonObject> node = pipeWireNode(stream.nodeId);
        ASSERT_TRUE(node.has_value()) << "PipeWire lists no node " << stream.nodeId;
        // A missing key gives an empty object or value on the way down, so the comparison fails
        // without a crash.
        EXPECT_EQ(node->value("info").toObject().value("props").toObject().value("media.class"),
                  "Stream/Output/Video");
    }
    // A new client with the token: no dialog is answered, yet the share is granted.
    ScreenCastPortalClient again;
    ASSERT_EQ(again.connect(session().busAddress()), "");
    // An empty function makes the callback do nothing, so no input is injected and only the token
    // can bring the grant.
    const PortalGrant restored = share(again, token, {});
    ASSERT_TRUE(restored.granted()) << restored.answer.error;
    EXPECT_EQ(restored.streams.size(), 1u);
    EXPECT_FALSE(restored.restoreToken.empty());
}

TEST_P(WaylandSessionE2E, CancelledDialogAnswersThatTheUserCancelled) {
    ASSERT_TRUE(startSession());
    ScreenCastPortalClient portal;
    ASSERT_EQ(portal.connect(session().busAddress()), "");
    const PortalGrant grant =
        share(portal, "", [](ShareDialog& dialog) { return dialog.cancel(); });
    ASSERT_TRUE(grant.answer.response.has_value()) << grant.answer.error;
    EXPECT_EQ(*grant.answer.response, 1u);
    EXPECT_TRUE(grant.streams.empty());
}

TEST_P(WaylandSessionE2E, StopsEveryProcessItStarted) {
    ASSERT_TRUE(startSession());
    ScreenCastPortalClient portal;
    ASSERT_EQ(portal.connect(session().busAddress()), "");
    // An answer to this query shows that the portal is up before its processes are looked for.
    ASSERT_TRUE(portal.availableCursorModes().has_value());
    const std::string runtime = session().runtimeDir();
    const char* compositor = desktop() == Desktop::Gnome48 ? "gnome-shell" : "mutter";
    for (const char* name : {compositor, "Xwayland", "pipewire", "xdg-desktop-portal-gnome"}) {
        EXPECT_FALSE(session().processes(name).empty()) << name << " is not running";
    }
    session().stop();
    const std::string mark = "XDG_RUNTIME_DIR=" + runtime;
    // Environment entries end in NUL: -z splits on it and -x wants the whole entry, so /run/a does
    // not match /run/ab. -l prints the files of processes left over, -s hides unreadable ones, and
    // || true covers grep's exit status 1 when nothing matches.
    const CommandResult left =
        runCommand({"sh", "-c", "grep -l -s -z -x '" + mark + "' /proc/[0-9]*/environ || true"},
                   environmentWith({}));
    EXPECT_EQ(left.output, "");
}

INSTANTIATE_TEST_SUITE_P(Gnome43, WaylandSessionE2E, ::testing::Values(Desktop::Gnome43));
INSTANTIATE_TEST_SUITE_P(Gnome48, WaylandSessionE2E, ::testing::Values(Desktop::Gnome48));

}  // namespace
}  // namespace hueloupe::e2e
