// Choosing the screen source: image or X11, the environment override, and the messages given
// when no source can be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/screen_source.h"

namespace hueloupe {
namespace {

// A display number nothing listens on.
std::string deadDisplay() {
    // A socket or a lock file is enough to rule a number out. With neither present for 700 the
    // answer is ":700"; with a stale lock for 700 the search moves on to 701.
    for (int n = 700; n < 800; ++n) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
            return ":" + std::to_string(n);
        }
    }
    return ":799";
}

// Gives each test a 40x30 PNG in a directory of its own and starts it with no source forced
// through the environment.
class ScreenSourceFactory : public testing::Test {
protected:
    void SetUp() override {
        // A value inherited from the shell would decide the source for tests that mean to choose
        // it through the options.
        unsetenv("HUELOUPE_SCREEN_SOURCE");
        char name[] = "/tmp/hueloupe-factory-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        picture_ = dir_ + "/screen.png";
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        // One pixel differs from the fill, so reading the wrong position gives the fill colour and
        // fails. PNG is lossless, so the exact values survive the round trip through the file.
        image.setPixel(5, 6, qRgb(250, 128, 3));
        ASSERT_TRUE(image.save(QString::fromStdString(picture_), "PNG"));
    }
    void TearDown() override {
        // EnvironmentOverridesTheChoice leaves its last value set, and later tests in the same
        // process would inherit it.
        unsetenv("HUELOUPE_SCREEN_SOURCE");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string dir_;
    std::string picture_;
};

TEST_F(ScreenSourceFactory, ImagePathGivesTheImageWithCentredPointer) {
    ScreenSourceOptions options;
    options.imagePath = picture_;
    options.display = deadDisplay();  // never consulted
    std::string error;
    auto source = createScreenSource(options, error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_EQ(source->name(), "image");
    EXPECT_EQ(source->screenWidth(), 40);
    EXPECT_EQ(source->screenHeight(), 30);
    ASSERT_TRUE(source->capture());
    // Red sits in the lowest byte: 250 is 0xFA, 128 is 0x80 and 3 is 0x03, which gives 0x000380FA.
    // QImage's own qRgb order would give 0xFA8003 instead.
    EXPECT_EQ(source->image().colorAt(5, 6), 0x000380FAu);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(source->pointer(x, y));
    // Without a fixed pointer the image source reports the middle of the picture: 40 / 2 = 20 and
    // 30 / 2 = 15.
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 15);
}

TEST_F(ScreenSourceFactory, FixedPointerAppliesToTheImage) {
    ScreenSourceOptions options;
    options.imagePath = picture_;
    // The flag makes pointerX and pointerY count. The position (5, 6) differs from the centre (20,
    // 15), so a source that ignored the flag would fail here.
    options.fixedPointer = true;
    options.pointerX = 5;
    options.pointerY = 6;
    std::string error;
    auto source = createScreenSource(options, error);
    ASSERT_NE(source, nullptr) << error;
    int x = 0;
    int y = 0;
    ASSERT_TRUE(source->pointer(x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

TEST_F(ScreenSourceFactory, MissingImageIsAnError) {
    ScreenSourceOptions options;
    options.imagePath = dir_ + "/missing.png";
    std::string error;
    // The path is inside the fixture's fresh directory, so the file cannot exist. The message has
    // to name it.
    EXPECT_EQ(createScreenSource(options, error), nullptr);
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

TEST_F(ScreenSourceFactory, NoDisplayGivesAOneLineMessage) {
    const std::string dead = deadDisplay();
    struct Case {
        std::string displayVariable;  // empty: DISPLAY unset
        std::string optionDisplay;
        std::string expected;
    };
    // The rows go through the order of choice: no display named anywhere, then DISPLAY alone, then
    // the option against DISPLAY. In the last row the message must name the dead display and not
    // ":0".
    const Case cases[] = {
        {"", "", "cannot open X display: DISPLAY is not set"},
        {dead, "", "cannot open X display '" + dead + "'"},
        {":0", dead, "cannot open X display '" + dead + "'"},  // the option wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.displayVariable.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", c.displayVariable.c_str(), 1);
        }
        ScreenSourceOptions options;
        options.display = c.optionDisplay;
        std::string error;
        EXPECT_EQ(createScreenSource(options, error), nullptr);
        // The whole text is compared, so an added line or a trailing newline fails too.
        EXPECT_EQ(error, c.expected);
    }
}

TEST_F(ScreenSourceFactory, EnvironmentOverridesTheChoice) {
    const std::string dead = deadDisplay();
    struct Case {
        const char* forced;
        bool withImage;
        const char* expectedName;   // null: no source
        std::string expectedError;  // part of the message
    };
    // The variable beats the image path: "x11" with an image given still goes to the X display and
    // fails there. "image" does not supply a file by itself, and an unknown name is quoted back in
    // the message.
    const Case cases[] = {
        {"image", true, "image", ""},
        {"image", false, nullptr, "needs an image file"},
        {"x11", true, nullptr, "cannot open X display '" + dead + "'"},
        // The portal source lives beside the X11 one (the windows and keys stay on X11).
        {"portal", true, nullptr, "cannot open X display '" + dead + "'"},
        {"vnc", true, nullptr, "'vnc'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forced);
        setenv("HUELOUPE_SCREEN_SOURCE", c.forced, 1);
        ScreenSourceOptions options;
        // A display that cannot be opened makes the "x11" and "portal" rows fail in the same way
        // on a desktop and on a machine without one.
        options.display = dead;
        if (c.withImage) {
            options.imagePath = picture_;
        }
        std::string error;
        auto source = createScreenSource(options, error);
        if (c.expectedName != nullptr) {
            ASSERT_NE(source, nullptr) << error;
            EXPECT_EQ(source->name(), c.expectedName);
        } else {
            EXPECT_EQ(source, nullptr);
            // Only a part is looked for, so the rest of the wording may change without touching
            // the table.
            EXPECT_NE(error.find(c.expectedError), std::string::npos) << error;
        }
    }
}

TEST_F(ScreenSourceFactory, PortalKindNeedsTheXDisplayToo) {
    ScreenSourceOptions options;
    options.display = deadDisplay();
    // Here the option asks for the portal, with no environment override, and the X display is
    // still opened first.
    options.kind = ScreenSourceKind::Portal;
    std::string error;
    EXPECT_EQ(createScreenSource(options, error), nullptr);
    EXPECT_NE(error.find("cannot open X display"), std::string::npos) << error;
}

// Uses no fixture, so it saves and restores the two session variables itself.
TEST(WaylandSession, IsToldByTheSessionTypeOrTheWaylandDisplay) {
    const char* savedType = std::getenv("XDG_SESSION_TYPE");
    const char* savedDisplay = std::getenv("WAYLAND_DISPLAY");
    // Copied at once, because setenv and unsetenv below may invalidate the pointers getenv
    // returned.
    const std::string type = savedType != nullptr ? savedType : "";
    const std::string display = savedDisplay != nullptr ? savedDisplay : "";
    struct Case {
        const char* sessionType;     // null: unset
        const char* waylandDisplay;  // null: unset
        bool wayland;
    };
    // Either sign is enough: "wayland-0" makes it a Wayland session even when the type says "x11".
    // An empty WAYLAND_DISPLAY counts as none, as the "tty" row shows.
    const Case cases[] = {
        {nullptr, nullptr, false},    {"x11", nullptr, false},    {"wayland", nullptr, true},
        {nullptr, "wayland-0", true}, {"x11", "wayland-0", true}, {"tty", "", false},
    };
    for (const Case& c : cases) {
        // Both variables are set or unset for every row, so nothing carries over from the row
        // before.
        for (const auto& [name, value] : {std::pair{"XDG_SESSION_TYPE", c.sessionType},
                                          std::pair{"WAYLAND_DISPLAY", c.waylandDisplay}}) {
            if (value == nullptr) {
                unsetenv(name);
            } else {
                setenv(name, value, 1);
            }
        }
        EXPECT_EQ(waylandSession(), c.wayland) << (c.sessionType ? c.sessionType : "-") << " / "
                                               << (c.waylandDisplay ? c.waylandDisplay : "-");
    }
    for (const auto& [name, value] :
         {std::pair{"XDG_SESSION_TYPE", &type}, std::pair{"WAYLAND_DISPLAY", &display}}) {
        // An empty saved value is put back as unset.
        if (value->empty()) {
            unsetenv(name);
        } else {
            setenv(name, value->c_str(), 1);
        }
    }
}

}  // namespace
}  // namespace hueloupe
