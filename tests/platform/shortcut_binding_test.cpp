// The desktop's answer to binding the pick shortcuts, as desktops really give it: which
// shortcuts count as bound, and what the window then says.
#include "platform/shortcut_binding.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace hueloupe {
namespace {

// A test name from a case's description.
std::string caseName(const char* what) {
    // GoogleTest takes only letters, digits and underscores in a parameter's name, so "one of the
    // two" becomes "one_of_the_two". Names must also be unique within a suite: two descriptions
    // that differ only in punctuation would collide.
    std::string name;
    for (const char* p = what; *p != '\0'; ++p) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

using Listed = std::optional<std::vector<ListedShortcut>>;

// The two ids that count as ours, with different triggers so that a mix-up of place and clear
// shows.
const Listed kBoth =
    std::vector<ListedShortcut>{{"place-point", "Ctrl+Alt+Q"}, {"clear-points", "Shift+Super+W"}};

// One desktop answer and the binding expected from it. In shortcuts, nullopt means the answer
// carried no list at all, while an empty vector is a list with nothing in it; both end up unbound.
struct BindingCase {
    const char* what;
    unsigned response;
    Listed shortcuts;
    bool placeBound;
    bool clearBound;
    std::string placeTrigger;
    std::string clearTrigger;
};

// Adds nothing of its own: it names the suite and fixes the type GetParam() returns.
class ShortcutBindingAnswers : public testing::TestWithParam<BindingCase> {};

TEST_P(ShortcutBindingAnswers, OnlyListedShortcutsCountAsBound) {
    const BindingCase& c = GetParam();
    const ShortcutBinding binding = decideShortcutBinding(c.response, c.shortcuts);
    EXPECT_EQ(binding.placeBound, c.placeBound);
    EXPECT_EQ(binding.clearBound, c.clearBound);
    EXPECT_EQ(binding.placeTrigger, c.placeTrigger);
    EXPECT_EQ(binding.clearTrigger, c.clearTrigger);
    // One bound shortcut is enough for bound(), as in the row that lists only "clear-points".
    EXPECT_EQ(binding.bound(), c.placeBound || c.clearBound);
    EXPECT_EQ(binding.reason.empty(), binding.bound()) << "a reason exactly when none is bound";
}

// Responses 0 and 2 let the list decide, while 1 discards it even when both shortcuts are in it.
// Within a list only the id matters: "screenshot" binds nothing, and "place-point" with an empty
// trigger is still bound.
INSTANTIATE_TEST_SUITE_P(
    Desktops, ShortcutBindingAnswers,
    testing::Values(
        // KDE Plasma: success, but it leaves the binding to System Settings.
        BindingCase{"success with an empty list", 0, std::vector<ListedShortcut>{}, false, false,
                    "", ""},
        // GNOME 48 answers 2 on success, with the shortcuts as bound.
        BindingCase{"response 2 with results", 2, kBoth, true, true, "Ctrl+Alt+Q", "Shift+Super+W"},
        BindingCase{"success with results", 0, kBoth, true, true, "Ctrl+Alt+Q", "Shift+Super+W"},
        BindingCase{"cancelled, whatever the results", 1, kBoth, false, false, "", ""},
        BindingCase{"success without a shortcut list", 0, std::nullopt, false, false, "", ""},
        BindingCase{"response 2 without results", 2, std::nullopt, false, false, "", ""},
        BindingCase{"only shortcuts of other ids", 0,
                    std::vector<ListedShortcut>{{"screenshot", "Print"}}, false, false, "", ""},
        BindingCase{"one of the two", 0,
                    std::vector<ListedShortcut>{{"clear-points", "Ctrl+Alt+W"}}, false, true, "",
                    "Ctrl+Alt+W"},
        BindingCase{"bound without a described trigger", 0,
                    std::vector<ListedShortcut>{{"place-point", ""}, {"clear-points", ""}}, true,
                    true, "", ""}),
    [](const auto& param) { return caseName(param.param.what); });

// The same inputs as BindingCase, but with the complete sentence the user reads as the expected
// result.
struct NoticeCase {
    const char* what;
    unsigned response;
    Listed shortcuts;
    std::string notice;
};

class ShortcutBindingNotice : public testing::TestWithParam<NoticeCase> {};

TEST_P(ShortcutBindingNotice, NamesTheBoundTriggersAndNothingElse) {
    const NoticeCase& c = GetParam();
    // The notice is built from a real decision and not from a binding filled in by hand, so the
    // reason in its brackets is the one decideShortcutBinding gives.
    EXPECT_EQ(shortcutNotice(decideShortcutBinding(c.response, c.shortcuts)), c.notice);
}

// The notice has three shapes. With nothing bound it gives the reason and both ways out; with one
// bound it names that trigger and the window key, Q or W, for the other; with both bound it names
// both. A bound shortcut without a trigger appears under its quoted description instead.
INSTANTIATE_TEST_SUITE_P(
    Desktops, ShortcutBindingNotice,
    testing::Values(
        NoticeCase{"both", 2, kBoth,
                   "Wayland session: Ctrl+Alt+Q places a point and Shift+Super+W clears the "
                   "points from any application"},
        NoticeCase{"empty list", 0, std::vector<ListedShortcut>{},
                   "Wayland session: no global shortcut is bound (the desktop bound none of "
                   "them): bind \"Place a measuring point\" and \"Clear the measuring points\" "
                   "in the desktop's keyboard settings, or press Q and W while a hueLOUPE window "
                   "has the keyboard focus"},
        NoticeCase{"cancelled", 1, kBoth,
                   "Wayland session: no global shortcut is bound (the desktop's shortcut dialog "
                   "was cancelled): bind \"Place a measuring point\" and \"Clear the measuring "
                   "points\" in the desktop's keyboard settings, or press Q and W while a "
                   "hueLOUPE window has the keyboard focus"},
        NoticeCase{"only place", 0, std::vector<ListedShortcut>{{"place-point", "Ctrl+Alt+Q"}},
                   "Wayland session: Ctrl+Alt+Q places a point from any application; W clears "
                   "the points while a hueLOUPE window has the keyboard focus"},
        NoticeCase{"only clear", 0, std::vector<ListedShortcut>{{"clear-points", "Ctrl+Alt+W"}},
                   "Wayland session: Ctrl+Alt+W clears the points from any application; Q "
                   "places a point while a hueLOUPE window has the keyboard focus"},
        NoticeCase{"no trigger described", 0,
                   std::vector<ListedShortcut>{{"place-point", ""}, {"clear-points", "Ctrl+W"}},
                   "Wayland session: the shortcut \"Place a measuring point\" places a point and "
                   "Ctrl+W clears the points from any application"}),
    [](const auto& param) { return caseName(param.param.what); });

TEST(ShortcutTrigger, DesktopDescriptionsReadAsUsersWriteThem) {
    struct Case {
        const char* described;
        const char* readable;
    };
    // "Press " is dropped, Control and Primary both become Ctrl, and a single letter is raised to
    // upper case while "space" and "F5" stay as they are. It is all or nothing: an unknown
    // modifier, a missing key or a second alternative returns the text whole, with "Press " still
    // in front.
    const Case cases[] = {
        {"Press <Control><Alt>q", "Ctrl+Alt+Q"},  // GNOME 48
        {"Press <Control><Alt>w", "Ctrl+Alt+W"},
        {"<Primary><Shift>F5", "Ctrl+Shift+F5"},
        {"Press <Super>space", "Super+space"},
        {"Ctrl+Alt+Q", "Ctrl+Alt+Q"},  // KDE's own form stays
        {"", ""},
        {"Press <Hyper>q", "Press <Hyper>q"},  // an unknown modifier: as the desktop says it
        {"Press <Control>", "Press <Control>"},
        {"Press <Control><Alt>q or <Control>x", "Press <Control><Alt>q or <Control>x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readableTrigger(c.described), c.readable) << c.described;
    }
    // The whole way from GNOME's answer to the notice: response 2 is accepted and the raw "Press
    // <Control><Alt>q" must reach the user as "Ctrl+Alt+Q".
    ShortcutBinding gnome = decideShortcutBinding(
        2, std::vector<ListedShortcut>{{"place-point", "Press <Control><Alt>q"},
                                       {"clear-points", "Press <Control><Alt>w"}});
    EXPECT_EQ(shortcutNotice(gnome),
              "Wayland session: Ctrl+Alt+Q places a point and Ctrl+Alt+W clears the points from "
              "any application");
}

}  // namespace
}  // namespace hueloupe
