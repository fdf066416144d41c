// colord's display profiles against a fake colord on a private system bus: each monitor reads
// through its display's default profile, the desktop's own property wins, profile files that
// cannot be used leave sRGB with the reason, changes and a colord that starts late are
// followed, and without colord nothing changes.
#include "platform/colord_profiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/colour/color_space.h"
#include "core/colour/display_profile.h"
#include "platform/fake_colord.h"
#include "platform/fake_desktop_portal.h"

namespace hueloupe {
namespace {

using testing_colord::FakeColord;
using testing_colord::FakeDevice;

// The tests read real profiles from this folder, so they need its files installed.
const std::string kProfiles = "/usr/share/color/icc/colord/";

// A file that cannot be opened gives an empty vector, the same as a monitor without a profile.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives the profile's description, or the reason it failed to load. Expected summaries are built
// from this, so they do not depend on the exact wording inside the installed files.
std::string describedAs(const std::string& file) {
    std::string why;
    const auto profile = DisplayProfile::fromFile(kProfiles + file, why);
    return profile ? profile->description() : why;
}

// Two RandR monitors side by side, as the X11 source publishes them: M0 on the output
// "screen", M1 on none; bytes for the first monitor's property when given.
class TwoMonitors final : public ScreenSource {
public:
    // An empty vector means the first monitor publishes no property of its own, which leaves room
    // for colord's profile.
    explicit TwoMonitors(std::vector<std::uint8_t> firstProperty = {})
        : firstProperty_(std::move(firstProperty)) {}
    // Captures, pointer and keys are stubs, as these tests use only the profiles and their
    // revision.
    bool capture() override { return false; }
    ScreenImage image() const override { return {}; }
    int screenWidth() const override { return 2000; }
    int screenHeight() const override { return 800; }
    bool pointer(int&, int&) override { return false; }
    KeyState keyState(PolledKey) override { return KeyState::Up; }
    std::string name() const override { return "x11"; }
    // The revision stays at 1, so any change a test sees through the wrapper comes from the colord
    // side and not from this source.
    std::uint64_t displayProfileRevision() override { return 1; }
    std::vector<PublishedProfile> displayProfiles() override {
        // The first monitor covers x from 0 to 999 and the second from 1000 to 1999. That is why
        // the tests read at x = 200 for one and x = 1200 for the other.
        PublishedProfile first{0, 0, 1000, 800, firstProperty_, "_ICC_PROFILE"};
        first.names = {"M0", "screen"};
        PublishedProfile second{1000, 0, 1000, 800, {}, "_ICC_PROFILE_1"};
        second.names = {"M1"};
        return {first, second};
    }

private:
    std::vector<std::uint8_t> firstProperty_;
};

// Holds what all tests in the program share: one private bus and one Qt application, made before
// the first test. A failure to start the bus is kept in problem, and each fixture test reports it
// in its own SetUp().
class ColordTestEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        // Started before the Qt application exists, under the name of the variable in which D-Bus
        // clients look for the system bus.
        problem = bus.start("DBUS_SYSTEM_BUS_ADDRESS");
        // QCoreApplication keeps references to argc and argv, so both must live as long as it
        // does; locals of this function would not.
        static int argc = 1;
        static char name[] = "colord_profiles_test";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The application is destroyed here, while main() is still running, and before the bus, which
    // goes with this object.
    void TearDown() override { app.reset(); }

    testing_portal::PrivateSessionBus bus;
    std::string problem;
    std::unique_ptr<QCoreApplication> app;
};

// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// the object and deletes it; this pointer only gives the tests access.
auto* const environment = static_cast<ColordTestEnvironment*>(
    testing::AddGlobalTestEnvironment(new ColordTestEnvironment));

class ColordProfilesTest : public testing::Test {
protected:
    void SetUp() override {
        if (!environment->problem.empty()) {
            GTEST_FAIL() << environment->problem;
        }
        ASSERT_TRUE(files_.isValid());
    }

    void TearDown() override {
        // The source goes before the fake, so it is no longer there to react to the fake leaving
        // the bus.
        source_.reset();
        colord_.reset();
        // The fake's name released, and every answer delivered before the next test.
        settle(100);
    }

    // Puts a fake colord with these devices on the private bus. A failed assertion leaves only
    // this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test as well.
    void serve(std::vector<FakeDevice> devices) {
        colord_ = std::make_unique<FakeColord>(std::move(devices));
        const std::string problem = colord_->serve(environment->bus.address());
        ASSERT_TRUE(problem.empty()) << problem;
    }

    void open(std::vector<std::uint8_t> firstProperty = {}) {
        source_ = withColordProfiles(std::make_unique<TwoMonitors>(std::move(firstProperty)));
        // Taken as the baseline that changed() compares with, so it must be read before the events
        // that bring colord's answer are processed.
        revision_ = source_->displayProfileRevision();
    }

    // Runs the Qt event loop for the given time. D-Bus answers arrive through that loop, so a
    // plain sleep would let nothing in.
    static void settle(int ms) {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // Waits until the source says its profiles changed, then adopts them.
    testing::AssertionResult changed(const char* what) {
        const QDeadlineTimer deadline(10000);
        // Each round handles events for up to 10 ms and asks again, so the wait ends soon after
        // the change and fails only after 10 seconds.
        while (source_->displayProfileRevision() == revision_) {
            if (deadline.hasExpired()) {
                return testing::AssertionFailure() << "no change: " << what;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // The new revision becomes the baseline, so the next call waits for a further change. The
        // profiles are then fetched into published_ and adopted into values_, which readAt() uses.
        revision_ = source_->displayProfileRevision();
        published_ = source_->displayProfiles();
        adoptProfiles(values_, published_);
        return testing::AssertionSuccess();
    }

    std::string tempFile(const char* name, const std::string& content) {
        const std::string path = files_.filePath(QString::fromLatin1(name)).toStdString();
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // file before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // L*, a*, b* of 200, 100, 50 as the pass reads it at (x, y).
    std::vector<double> readAt(int x, int y) const {
        ColourReading cs;
        cs.reset();
        cs.red = 200;
        cs.green = 100;
        cs.blue = 50;
        // The position decides only which monitor's profile is used; the colour is the same
        // everywhere. Two readings can thus differ only through their profiles.
        convertPixel(cs, ColourModel::Lch, values_.profileAt(x, y));
        return {cs.labL, cs.labA, cs.labB};
    }

    // The same colour converted through a profile loaded straight from the file, without colord.
    // It takes the same path through convertPixel() as readAt(), so the tests can compare the
    // numbers exactly.
    static std::vector<double> throughFile(const std::string& file) {
        std::string why;
        const auto profile = DisplayProfile::fromFile(file, why);
        ColourReading cs;
        cs.reset();
        cs.red = 200;
        cs.green = 100;
        cs.blue = 50;
        convertPixel(cs, ColourModel::Lch, profile.get());
        return {cs.labL, cs.labA, cs.labB};
    }

    QTemporaryDir files_;
    std::unique_ptr<FakeColord> colord_;
    std::unique_ptr<ScreenSource> source_;
    std::uint64_t revision_ = 0;
    std::vector<PublishedProfile> published_;
    DisplayValues values_{ValueSource::Display, {}};
};

// Tests the matching function by itself, so it needs neither the bus nor the fixture.
TEST(ColordMatching, DisplaysMeetMonitorsByOutputNameOrAsTheOnlyPair) {
    const auto monitor = [](std::vector<std::string> names) {
        PublishedProfile p;
        p.names = std::move(names);
        return p;
    };
    const auto display = [](const char* output) { return ColordDisplay{"/d", output, "/p.icc"}; };
    struct Case {
        const char* name;
        std::vector<PublishedProfile> monitors;
        std::vector<ColordDisplay> displays;
        // One entry for each monitor: the index of its display in displays, or -1 when none
        // matches.
        std::vector<int> expected;
    };
    // In the first case M0 is also called "screen", which is display 1, and M1 is display 0,
    // giving {1, 0}. XWAYLAND0 and eDP-1 share no name but are one monitor and one display, so
    // they pair as {0}. With two displays for one monitor that shortcut no longer applies, and the
    // result is {-1}.
    const Case cases[] = {
        {"by output name, in any order",
         {monitor({"M0", "screen"}), monitor({"M1"})},
         {display("M1"), display("screen")},
         {1, 0}},
        {"one named, one not",
         {monitor({"DP-1"}), monitor({"HDMI-1"})},
         {display("HDMI-1")},
         {-1, 0}},
        {"names that match nothing",
         {monitor({"DP-1"}), monitor({"DP-2"})},
         {display("eDP-1"), display("HDMI-1")},
         {-1, -1}},
        {"the only pair, whatever the names", {monitor({"XWAYLAND0"})}, {display("eDP-1")}, {0}},
        {"the only pair, a device without output name", {monitor({})}, {display("")}, {0}},
        {"one monitor, two displays, no name matching",
         {monitor({"DP-1"})},
         {display("DP-2"), display("DP-3")},
         {-1}},
        {"no displays", {monitor({"DP-1"})}, {}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchColordDisplays(c.monitors, c.displays), c.expected);
    }
}

TEST_F(ColordProfilesTest, EachMonitorReadsThroughItsDisplaysDefaultProfile) {
    // The devices are listed in the opposite order to the monitors, so pairing them by position
    // would give each monitor the wrong profile. The first monitor is found through its second
    // name, "screen".
    ASSERT_NO_FATAL_FAILURE(serve(
        {{"xrandr_M1", "M1", QString::fromStdString(kProfiles + "ProPhotoRGB.icc")},
         {"xrandr_screen", "screen", QString::fromStdString(kProfiles + "AdobeRGB1998.icc")}}));
    open();
    ASSERT_TRUE(changed("colord's answer"));
    ASSERT_EQ(published_.size(), 2u);
    EXPECT_EQ(published_[0].icc, fileBytes(kProfiles + "AdobeRGB1998.icc"));
    EXPECT_EQ(published_[1].icc, fileBytes(kProfiles + "ProPhotoRGB.icc"));
    // The summary counts monitors from 1, so published_[0] appears as monitor 1.
    EXPECT_EQ(profileSummary(values_),
              "display values: monitor 1 " + describedAs("AdobeRGB1998.icc") +
                  " from colord; monitor 2 " + describedAs("ProPhotoRGB.icc") + " from colord");
    EXPECT_EQ(readAt(200, 200), throughFile(kProfiles + "AdobeRGB1998.icc"));
    EXPECT_EQ(readAt(1200, 200), throughFile(kProfiles + "ProPhotoRGB.icc"));
    // Shows that the two profiles give different readings, without which the two comparisons above
    // could not tell them apart.
    EXPECT_NE(readAt(200, 200), readAt(1200, 200));
}

TEST_F(ColordProfilesTest, TheDesktopsOwnPropertyWinsOverColord) {
    // Both displays have a profile in colord, and the property uses a third file, so the bytes
    // show which source each monitor's profile came from.
    ASSERT_NO_FATAL_FAILURE(
        serve({{"xrandr_M0", "M0", QString::fromStdString(kProfiles + "AdobeRGB1998.icc")},
               {"xrandr_M1", "M1", QString::fromStdString(kProfiles + "ProPhotoRGB.icc")}}));
    open(fileBytes(kProfiles + "WideGamutRGB.icc"));
    ASSERT_TRUE(changed("colord's answer"));
    ASSERT_EQ(published_.size(), 2u);
    EXPECT_EQ(published_[0].icc, fileBytes(kProfiles + "WideGamutRGB.icc"));
    // The origin must stay with the property as well, since the summary names it. The second
    // monitor publishes no property and so takes colord's profile.
    EXPECT_EQ(published_[0].origin, "_ICC_PROFILE");
    EXPECT_EQ(published_[1].icc, fileBytes(kProfiles + "ProPhotoRGB.icc"));
    EXPECT_EQ(profileSummary(values_), "display values: monitor 1 " +
                                           describedAs("WideGamutRGB.icc") +
                                           " from _ICC_PROFILE; monitor 2 " +
                                           describedAs("ProPhotoRGB.icc") + " from colord");
    EXPECT_EQ(readAt(200, 200), throughFile(kProfiles + "WideGamutRGB.icc"));
}

TEST_F(ColordProfilesTest, AProfileFileThatCannotBeUsedLeavesSrgbAndSaysWhy) {
    const std::string garbage = tempFile("garbage.icc", std::string(3000, 'A'));
    const std::string pipe = files_.filePath(QStringLiteral("pipe.icc")).toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string file;
        std::string reason;
    };
    // The reasons come in two forms. A file that could not be read gives "colord:" and the error,
    // while one that was read but rejected gives "colord", its path and the fault, here with the
    // 3000 bytes written above.
    const Case cases[] = {
        {"missing", "/nonexistent/monitor.icc",
         "sRGB (colord: cannot read /nonexistent/monitor.icc: No such file or directory)"},
        {"garbage", garbage, "sRGB (colord " + garbage + ": not an ICC profile (3000 bytes))"},
        // A pipe nobody writes to: refused at once, never waited on.
        {"a pipe", pipe, "sRGB (colord: " + pipe + " is not a regular file)"},
        {"a folder", files_.path().toStdString(),
         "sRGB (colord: " + files_.path().toStdString() + " is not a regular file)"},
    };
    // The expected reading for a monitor left at sRGB, worked out from the same 200, 100, 50
    // without any display profile.
    ColourReading signal;
    signal.reset();
    signal.red = 200;
    signal.green = 100;
    signal.blue = 50;
    signal.rgbToLch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second monitor has a good profile in every case, which shows that one bad file does
        // not affect the other monitor.
        ASSERT_NO_FATAL_FAILURE(
            serve({{"xrandr_M0", "M0", QString::fromStdString(c.file)},
                   {"xrandr_M1", "M1", QString::fromStdString(kProfiles + "AdobeRGB1998.icc")}}));
        // The cases share one fixture object, so the values adopted in the previous round are
        // cleared first.
        values_ = {ValueSource::Display, {}};
        open();
        ASSERT_TRUE(changed("colord's answer"));
        ASSERT_EQ(values_.monitors.size(), 2u);
        EXPECT_EQ(values_.monitors[0].description, c.reason);
        EXPECT_EQ(values_.monitors[0].profile, nullptr);
        EXPECT_NE(values_.monitors[1].profile, nullptr);
        EXPECT_EQ(readAt(200, 200), (std::vector<double>{signal.labL, signal.labA, signal.labB}));
        // The same steps as TearDown(), so that each case begins with no colord on the bus and no
        // answer still on its way.
        source_.reset();
        colord_.reset();
        settle(100);
    }
}

TEST_F(ColordProfilesTest, AChangedProfileAndALateColordAreFollowed) {
    // No colord yet: the profiles are the source's own.
    open();
    // Gives an unwanted change 300 ms to show itself; the revision must still be the one read in
    // open().
    settle(300);
    EXPECT_EQ(source_->displayProfileRevision(), revision_);
    // colord comes onto the bus only after the source was opened. Its second display has no
    // default profile, so that monitor publishes no bytes and reads as sRGB.
    ASSERT_NO_FATAL_FAILURE(
        serve({{"xrandr_M0", "M0", QString::fromStdString(kProfiles + "AdobeRGB1998.icc")},
               {"xrandr_M1", "M1", {}}}));
    ASSERT_TRUE(changed("colord appearing on the bus"));
    EXPECT_EQ(published_[0].icc, fileBytes(kProfiles + "AdobeRGB1998.icc"));
    EXPECT_TRUE(published_[1].icc.empty());
    EXPECT_EQ(values_.monitors[1].description, "sRGB (no profile)");

    // The index counts the devices as given to serve(), so 1 is the display on M1, which had no
    // profile until now.
    colord_->changeProfile(1, QString::fromStdString(kProfiles + "WideGamutRGB.icc"));
    ASSERT_TRUE(changed("the second display's new profile"));
    EXPECT_EQ(published_[1].icc, fileBytes(kProfiles + "WideGamutRGB.icc"));
    EXPECT_EQ(readAt(1200, 200), throughFile(kProfiles + "WideGamutRGB.icc"));

    // colord leaves the bus: its profiles go with it.
    colord_.reset();
    ASSERT_TRUE(changed("colord leaving"));
    EXPECT_TRUE(published_[0].icc.empty());
    // Both monitors are back to the same conversion, so the colour reads alike on either side.
    EXPECT_EQ(readAt(200, 200), readAt(1200, 200));
}

TEST_F(ColordProfilesTest, WithoutColordTheSourcesProfilesStandAlone) {
    open(fileBytes(kProfiles + "AdobeRGB1998.icc"));
    // Kept from before the wait, to compare with what the source publishes after it.
    const std::vector<PublishedProfile> before = source_->displayProfiles();
    // Half a second in which nothing may happen: the revision must not move when colord is absent.
    settle(500);
    EXPECT_EQ(source_->displayProfileRevision(), revision_);
    const std::vector<PublishedProfile> after = source_->displayProfiles();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].icc, before[0].icc);
    EXPECT_EQ(after[0].origin, "_ICC_PROFILE");
    EXPECT_TRUE(after[1].icc.empty());
    // A missing colord is not an error, so the monitor without a profile must carry no problem
    // text.
    EXPECT_TRUE(after[1].problem.empty());
}

}  // namespace
}  // namespace hueloupe
