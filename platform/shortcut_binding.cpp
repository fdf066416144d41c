// Reading the desktop's answer to binding the pick shortcuts.
#include "platform/shortcut_binding.h"

#include <cctype>
#include <utility>

namespace hueloupe {
namespace {

// Turns the desktop's reply about the pick shortcuts into a record of what is bound, and that
// record into one line of text. decideShortcutBinding goes by the listed ids; the response code
// only rules out a cancelled dialog and picks the wording when no list came. shortcutNotice then
// reads the two flags and offers Q or W with window focus for what is unbound. The record keeps
// triggers as the desktop wrote them, and readableTrigger rewrites them only while the notice is
// built.
constexpr unsigned kCancelled = 1;
const char* kFocusKeys = "while a hueLOUPE window has the keyboard focus";

// The trigger as the user should read it; a shortcut bound without a described trigger is
// named by its description, which the desktop's settings list.
std::string triggerName(const std::string& trigger, const char* description) {
    return trigger.empty() ? std::string("the shortcut \"") + description + "\""
                           : readableTrigger(trigger);
}

}  // namespace

std::string readableTrigger(const std::string& description) {
    static constexpr std::pair<const char*, const char*> kModifiers[] = {
        {"<Control>", "Ctrl+"}, {"<Primary>", "Ctrl+"}, {"<Ctrl>", "Ctrl+"},
        {"<Alt>", "Alt+"},      {"<Shift>", "Shift+"},  {"<Super>", "Super+"},
    };
    std::string rest = description;
    const std::string press = "Press ";
    if (rest.rfind(press, 0) == 0) {
        rest.erase(0, press.size());
    }
    if (rest.empty() || rest.front() != '<') {
        return description;  // not in the <Modifier>key form: shown as the desktop says it
    }
    // Rewriting is all or nothing: "<Primary><Shift>F5" collects "Ctrl+Shift+" here, leaves "F5"
    // and gives "Ctrl+Shift+F5".
    std::string out;
    while (!rest.empty() && rest.front() == '<') {
        bool known = false;
        for (const auto& [name, shown] : kModifiers) {
            if (rest.rfind(name, 0) == 0) {
                out += shown;
                rest.erase(0, std::string(name).size());
                known = true;
                break;
            }
        }
        if (!known) {
            // Dropping an unknown modifier would name the wrong keys, so the whole text goes back
            // untouched, "Press " included.
            return description;
        }
    }
    // Modifiers without a key, or more text after the key, as in "<Alt>q or <Alt>w", cannot be
    // shown as one chord.
    if (rest.empty() || rest.find_first_of("<> ") != std::string::npos) {
        return description;
    }
    // Only a one-character key is raised, so "q" becomes "Q" while "space" keeps its spelling.
    if (rest.size() == 1) {
        rest[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    }
    return out + rest;
}

ShortcutBinding decideShortcutBinding(unsigned response,
                                      const std::optional<std::vector<ListedShortcut>>& shortcuts) {
    ShortcutBinding binding;
    if (response == kCancelled) {
        binding.reason = "the desktop's shortcut dialog was cancelled";
        return binding;
    }
    if (!shortcuts) {
        binding.reason = response == 0 ? "the desktop's answer listed no shortcuts"
                                       : "the desktop refused the shortcuts";
        return binding;
    }
    // The response code plays no part here, so a list sent with a non-zero code still binds.
    // Unknown ids are skipped, and a repeated id keeps its last trigger.
    for (const ListedShortcut& shortcut : *shortcuts) {
        if (shortcut.id == kPlaceShortcutId) {
            binding.placeBound = true;
            binding.placeTrigger = shortcut.trigger;
        } else if (shortcut.id == kClearShortcutId) {
            binding.clearBound = true;
            binding.clearTrigger = shortcut.trigger;
        }
    }
    // An empty list ends here too; with even one shortcut bound the reason stays empty.
    if (!binding.bound()) {
        binding.reason = "the desktop bound none of them";
    }
    return binding;
}

std::string shortcutNotice(const ShortcutBinding& binding) {
    const std::string place = triggerName(binding.placeTrigger, kPlaceShortcutDescription);
    const std::string clear = triggerName(binding.clearTrigger, kClearShortcutDescription);
    if (binding.placeBound && binding.clearBound) {
        return "Wayland session: " + place + " places a point and " + clear +
               " clears the points from any application";
    }
    if (binding.placeBound) {
        return "Wayland session: " + place +
               " places a point from any application; W clears the points " + kFocusKeys;
    }
    if (binding.clearBound) {
        return "Wayland session: " + clear +
               " clears the points from any application; Q places a point " + kFocusKeys;
    }
    return "Wayland session: no global shortcut is bound (" + binding.reason + "): bind \"" +
           kPlaceShortcutDescription + "\" and \"" + kClearShortcutDescription +
           "\" in the desktop's keyboard settings, or press Q and W " + kFocusKeys;
}

}  // namespace hueloupe
