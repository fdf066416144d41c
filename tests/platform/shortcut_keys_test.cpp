// Global-shortcut presses as the key poll sees them: held, released, and a press that came
// and went between two polls.
#include "platform/shortcut_keys.h"

#include <gtest/gtest.h>

namespace hueloupe {
namespace {

constexpr KeyState kDown = KeyState::Down;
constexpr KeyState kUp = KeyState::Up;

TEST(ShortcutKeys, HeldShortcutReadsDownUntilReleased) {
    ShortcutKeys keys;
    EXPECT_EQ(keys.poll(PolledKey::Q), kUp);
    keys.activated(PolledKey::Q);
    EXPECT_EQ(keys.poll(PolledKey::Q), kDown);
    EXPECT_EQ(keys.poll(PolledKey::Q), kDown);
    EXPECT_EQ(keys.poll(PolledKey::W), kUp) << "the other key is untouched";
    keys.deactivated(PolledKey::Q);
    EXPECT_EQ(keys.poll(PolledKey::Q), kUp);
}

TEST(ShortcutKeys, PressBetweenTwoPollsIsSeenOnceThenUp) {
    ShortcutKeys keys;
    keys.activated(PolledKey::W);
    keys.deactivated(PolledKey::W);
    EXPECT_EQ(keys.poll(PolledKey::W), kDown);
    EXPECT_EQ(keys.poll(PolledKey::W), kUp);
    EXPECT_EQ(keys.poll(PolledKey::Q), kUp);
}

// A second press soon after the first: the poll must see the key up in between, or the pick
// latch never opens for the second point.
TEST(ShortcutKeys, EveryChangeBetweenPollsIsSeenInTurn) {
    ShortcutKeys keys;
    keys.activated(PolledKey::Q);
    keys.deactivated(PolledKey::Q);
    keys.activated(PolledKey::Q);
    keys.activated(PolledKey::Q);  // a repeat of the held key
    EXPECT_EQ(keys.poll(PolledKey::Q), kDown);
    EXPECT_EQ(keys.poll(PolledKey::Q), kUp);
    EXPECT_EQ(keys.poll(PolledKey::Q), kDown);
    EXPECT_EQ(keys.poll(PolledKey::Q), kDown) << "still held";
    keys.deactivated(PolledKey::Q);
    EXPECT_EQ(keys.poll(PolledKey::Q), kUp);
}

TEST(ShortcutKeys, ReleaseWithoutPressStaysUp) {
    ShortcutKeys keys;
    keys.deactivated(PolledKey::Q);
    EXPECT_EQ(keys.poll(PolledKey::Q), kUp);
}

}  // namespace
}  // namespace hueloupe
