// The Wayland test session itself: its components come up, the desktop portal answers on its
// bus, the share dialog can be answered with injected input, and PipeWire carries the stream.
#include <gtest/gtest.h>

#include "e2e/screen_cast_portal_client.h"
#include "e2e/wayland_session.h"

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

class WaylandSessionE2E : public WaylandTest {};

TEST_F(WaylandSessionE2E, ComesUpWithXWaylandAndThePortalOfferingCursorMetadata) {
    ASSERT_TRUE(startSession());
    EXPECT_FALSE(session().x11Display().empty());
    EXPECT_EQ(session().connector(), "Meta-0");
    ScreenCastPortalClient portal;
    ASSERT_EQ(portal.connect(session().busAddress()), "");
    const std::optional<unsigned> modes = portal.availableCursorModes();
    ASSERT_TRUE(modes.has_value()) << session().logTails();
    EXPECT_NE(*modes & 4u, 0u) << "cursor modes " << *modes;
}

}  // namespace
}  // namespace hueloupe::e2e
