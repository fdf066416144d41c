// What the desktop's answer to binding the pick shortcuts means: which of the two are bound and
// to what, or why none is. Desktops answer unevenly: GNOME 48 reports success with response 2
// and the bound shortcuts in the results, KDE Plasma answers 0 with an empty list when the user
// is left to bind them in System Settings. Only shortcuts the answer lists count as bound, so
// the window never names a key that does nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hueloupe {

inline constexpr const char* kPlaceShortcutId = "place-point";
inline constexpr const char* kClearShortcutId = "clear-points";
inline constexpr const char* kPlaceShortcutDescription = "Place a measuring point";
inline constexpr const char* kClearShortcutDescription = "Clear the measuring points";

// One shortcut as the desktop lists it: its id and how the desktop describes its trigger
// ("trigger_description"; may be empty).
struct ListedShortcut {
    std::string id;
    std::string trigger;
};

struct ShortcutBinding {
    bool placeBound = false;
    bool clearBound = false;
    std::string placeTrigger;  // as the desktop describes it; empty when it did not say
    std::string clearTrigger;
    std::string reason;  // why neither is bound

    bool bound() const { return placeBound || clearBound; }
};

// The portal's response code (0 success, 1 cancelled, 2 other) and the "shortcuts" of its
// results (nullopt: absent or not a list of shortcuts).
ShortcutBinding decideShortcutBinding(unsigned response,
                                      const std::optional<std::vector<ListedShortcut>>& shortcuts);

// The one-line notice the window shows for a binding.
std::string shortcutNotice(const ShortcutBinding& binding);

// A trigger as the desktop describes it, in the form users read: GNOME's "Press <Control><Alt>q"
// becomes "Ctrl+Alt+Q"; a description in another form ("Ctrl+Alt+Q" from KDE) stays as it is.
std::string readableTrigger(const std::string& description);

}  // namespace hueloupe
