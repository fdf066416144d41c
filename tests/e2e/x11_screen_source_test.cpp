// The X11 screen source against a real X server (Xvfb): the captured picture, the pointer, the
// polled keys, a resized screen, a server that goes away, the capture of parts of the screen
// and the changes the server reports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "front_window.h"
#include "platform/screen_source.h"
#include "xvfb_fixture.h"

// Last: the X11 headers define macros (None, Bool, Status) that other headers would meet.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace hueloupe {
namespace {

using e2e::waitUntil;
using namespace std::chrono_literals;

// Neighbouring pixels differ in every channel, so a shifted row or column, a swapped channel
// or a wrong stride shows as a mismatch.
QRgb pictureColour(int x, int y) {
    return qRgb(x & 255, (3 * y + x / 256) & 255, (7 * x + 13 * y) & 255);
}

QImage testPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, pictureColour(x, y));
        }
    }
    return picture;
}

std::uint32_t toScreenColour(QRgb c) {
    return static_cast<std::uint32_t>(qRed(c)) | (static_cast<std::uint32_t>(qGreen(c)) << 8) |
           (static_cast<std::uint32_t>(qBlue(c)) << 16);
}

// Every pixel of the capture against the top-left of the picture (repeated as the root tiles
// its background).
testing::AssertionResult showsPicture(const ScreenImage& image, const QImage& picture) {
    if (!image.valid()) {
        return testing::AssertionFailure() << "no captured picture";
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t expected =
                toScreenColour(picture.pixel(x % picture.width(), y % picture.height()));
            if (image.colorAt(x, y) != expected) {
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is 0x" << std::hex << image.colorAt(x, y)
                       << ", expected 0x" << expected;
            }
        }
    }
    return testing::AssertionSuccess();
}

// A connection of the test's own to the server, beside the source's: what the server has done
// is known by asking it, not by waiting.
class ServerProbe {
public:
    explicit ServerProbe(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ServerProbe(const ServerProbe&) = delete;
    ServerProbe& operator=(const ServerProbe&) = delete;
    ~ServerProbe() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    bool open() const { return display_ != nullptr; }

    // Returns once the server has carried out every request any client sent before (xdotool
    // and the painting clients exited before this is asked) and written the events they made to
    // the source's socket, so its next read has them. The server writes all clients' output
    // together before it waits again; the second round trip begins only after that.
    void caughtUp() {
        XSync(display_, False);
        XSync(display_, False);
    }

    // A window of one colour, without a frame, shown over the root at the rectangle: the
    // server paints its background when it maps it, before this returns.
    void showWindow(int x, int y, int width, int height, unsigned long pixel) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = pixel;
        const Window window =
            XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapWindow(display_, window);
        caughtUp();
    }

    // How long after a key goes down the server repeats it, and then how often.
    std::chrono::milliseconds repeatDelay() {
        unsigned delay = 660;
        unsigned interval = 40;
        XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &delay, &interval);
        return std::chrono::milliseconds(delay) + 2 * std::chrono::milliseconds(interval);
    }

private:
    Display* display_;
};

class X11Capture : public e2e::XvfbTest {
protected:
    void SetUp() override {
        e2e::XvfbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        unsetenv("HUELOUPE_SCREEN_SOURCE");
        unsetenv("HUELOUPE_NO_SHM");
    }

    // Starts the server and shows the test picture on it.
    testing::AssertionResult startWithPicture(int width, int height) {
        if (auto started = startXvfb(width, height); !started) {
            return started;
        }
        picture_ = testPicture(width, height);
        const std::string path = tempPath("picture.png");
        if (!picture_.save(QString::fromStdString(path), "PNG")) {
            return testing::AssertionFailure() << "cannot write " << path;
        }
        return paintRoot(path);
    }

    std::unique_ptr<ScreenSource> open(
        bool forceNoShm = false,
        int pointerRecheckCalls = ScreenSourceOptions{}.pointerRecheckCalls) {
        ScreenSourceOptions options;
        options.display = display();
        options.forceNoShm = forceNoShm;
        options.pointerRecheckCalls = pointerRecheckCalls;
        std::string error;
        auto source = createScreenSource(options, error);
        EXPECT_NE(source, nullptr) << error;
        return source;
    }

    QImage picture_;
};

TEST_F(X11Capture, SharedMemoryCaptureIsTheScreenPixelForPixel) {
    ASSERT_TRUE(startWithPicture(320, 240));
    auto source = open();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->name(), "x11-shm");
    EXPECT_EQ(source->screenWidth(), 320);
    EXPECT_EQ(source->screenHeight(), 240);

    ASSERT_TRUE(source->capture());
    const ScreenImage image = source->image();
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 240);
    EXPECT_TRUE(showsPicture(image, picture_));
}

TEST_F(X11Capture, SharedMemoryAndGetImageGiveIdenticalBuffers) {
    ASSERT_TRUE(startWithPicture(333, 201));  // odd sizes: no row padding hides a stride error
    auto shared = open();
    auto copied = open(/*forceNoShm=*/true);
    setenv("HUELOUPE_NO_SHM", "1", 1);
    auto copiedByEnvironment = open();
    unsetenv("HUELOUPE_NO_SHM");
    ASSERT_TRUE(shared && copied && copiedByEnvironment);
    EXPECT_EQ(shared->name(), "x11-shm");
    EXPECT_EQ(copied->name(), "x11");
    EXPECT_EQ(copiedByEnvironment->name(), "x11");

    ASSERT_TRUE(shared->capture());
    for (ScreenSource* other : {copied.get(), copiedByEnvironment.get()}) {
        ASSERT_TRUE(other->capture());
        const ScreenImage a = shared->image();
        const ScreenImage b = other->image();
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                ASSERT_EQ(a.pixels[y * a.stride + x] & 0xFFFFFFu,
                          b.pixels[y * b.stride + x] & 0xFFFFFFu)
                    << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(showsPicture(copied->image(), picture_));
}

TEST_F(X11Capture, PointerFollowsTheRealPointerAndReadsThePixelUnderIt) {
    ASSERT_TRUE(startWithPicture(320, 240));
    auto source = open();
    ASSERT_NE(source, nullptr);
    const std::pair<int, int> positions[] = {{123, 45}, {0, 0}, {319, 239}, {256, 17}, {5, 238}};
    for (const auto& [px, py] : positions) {
        SCOPED_TRACE(testing::Message() << "pointer at " << px << "," << py);
        ASSERT_TRUE(movePointer(px, py));
        int x = -1;
        int y = -1;
        EXPECT_TRUE(waitUntil([&] { return source->pointer(x, y) && x == px && y == py; }, 5s))
            << "pointer read as " << x << "," << y;
        ASSERT_TRUE(source->capture());
        EXPECT_EQ(source->image().colorAt(x, y), toScreenColour(pictureColour(px, py)));
    }
}

// Another client's window that takes the pointer's motion events for itself: a pointer warped
// over it (as xdotool does) sends no event the source can select, so only the source's own
// periodic look at the pointer can see it.
class ForeignWindow {
public:
    explicit ForeignWindow(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        if (display_ == nullptr) {
            return;
        }
        window_ =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
        XSelectInput(display_, window_, PointerMotionMask | KeyPressMask);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;
    ~ForeignWindow() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    bool open() const { return display_ != nullptr; }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

TEST_F(X11Capture, PointerWarpedOverAnotherClientsWindowIsSeen) {
    ASSERT_TRUE(startXvfb(320, 240));
    const ForeignWindow window(display());
    ASSERT_TRUE(window.open());
    auto source = open();
    ASSERT_NE(source, nullptr);
    int x = -1;
    int y = -1;
    ASSERT_TRUE(movePointer(300, 200));
    ASSERT_TRUE(waitUntil([&] { return source->pointer(x, y) && x == 300 && y == 200; }, 5s));
    for (const auto& [px, py] : {std::pair{50, 40}, std::pair{150, 90}, std::pair{10, 10}}) {
        SCOPED_TRACE(testing::Message() << "pointer at " << px << "," << py);
        ASSERT_TRUE(movePointer(px, py));
        EXPECT_TRUE(waitUntil([&] { return source->pointer(x, y) && x == px && y == py; }, 5s))
            << "pointer read as " << x << "," << y;
    }
}

// In the program the source lives beside an event loop, and the pointer and the keys are taken
// from what the server reports between the ticks. The periodic look at the pointer is put off
// here, so only the reported events can carry the moves.
TEST_F(X11Capture, PointerAndKeysFollowTheReportedEventsBesideAnEventLoop) {
    ASSERT_TRUE(startXvfb(320, 240));
    int argc = 1;
    char name[] = "x11_screen_source_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto source = open(false, 1'000'000);
    ASSERT_NE(source, nullptr);
    int x = -1;
    int y = -1;
    const auto tick = [&] {
        QCoreApplication::processEvents();
        return source->pointer(x, y);
    };
    // Every event of the last move read first, so none is still on its way.
    ServerProbe probe(display());
    ASSERT_TRUE(probe.open());
    const auto settle = [&] {
        probe.caughtUp();
        tick();
    };
    for (const auto& [px, py] : {std::pair{123, 45}, std::pair{0, 0}, std::pair{319, 239}}) {
        SCOPED_TRACE(testing::Message() << "pointer at " << px << "," << py);
        settle();
        ASSERT_TRUE(movePointer(px, py));
        EXPECT_TRUE(waitUntil([&] { return tick() && x == px && y == py; }, 5s))
            << "pointer read as " << x << "," << y;
    }
    for (const auto& [keyName, key] :
         {std::pair{"q", PolledKey::Q}, std::pair{"w", PolledKey::W}}) {
        SCOPED_TRACE(keyName);
        settle();
        ASSERT_TRUE(keyDown(keyName));
        EXPECT_TRUE(
            waitUntil([&] { return tick() && source->keyState(key) == KeyState::Down; }, 5s));
        settle();
        ASSERT_TRUE(keyUp(keyName));
        EXPECT_TRUE(waitUntil([&] { return tick() && source->keyState(key) == KeyState::Up; }, 5s));
    }
}

TEST_F(X11Capture, FixedPointerOptionIgnoresTheRealPointer) {
    ASSERT_TRUE(startXvfb(200, 100));
    ASSERT_TRUE(movePointer(150, 80));
    ScreenSourceOptions options;
    options.display = display();
    options.fixedPointer = true;
    options.pointerX = 12;
    options.pointerY = 34;
    std::string error;
    auto source = createScreenSource(options, error);
    ASSERT_NE(source, nullptr) << error;
    int x = -1;
    int y = -1;
    ASSERT_TRUE(source->pointer(x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
}

TEST_F(X11Capture, PolledKeysFollowTheKeyboard) {
    ASSERT_TRUE(startXvfb(200, 100));
    auto source = open();
    ASSERT_NE(source, nullptr);
    struct Case {
        const char* keyName;
        PolledKey key;
        PolledKey other;
    };
    for (const Case& c :
         {Case{"q", PolledKey::Q, PolledKey::W}, Case{"w", PolledKey::W, PolledKey::Q}}) {
        SCOPED_TRACE(c.keyName);
        EXPECT_EQ(source->keyState(c.key), KeyState::Up);
        ASSERT_TRUE(keyDown(c.keyName));
        EXPECT_TRUE(waitUntil([&] { return source->keyState(c.key) == KeyState::Down; }, 5s));
        EXPECT_EQ(source->keyState(c.other), KeyState::Up);
        ASSERT_TRUE(keyUp(c.keyName));
        EXPECT_TRUE(waitUntil([&] { return source->keyState(c.key) == KeyState::Up; }, 5s));
    }
}

// Ctrl+Alt+Q and Ctrl+Alt+W act as the pick keys and never reach the application in front;
// with the plain keys off, the plain Q and W do nothing (and that application has them).
TEST_F(X11Capture, PickChordsActAsTheKeysAndStayFromTheWindowInFront) {
    ASSERT_TRUE(startXvfb(320, 240));
    e2e::FrontWindow front(display());
    ASSERT_TRUE(front.open());
    ScreenSourceOptions options;
    options.display = display();
    options.plainKeys = false;
    std::string error;
    auto source = createScreenSource(options, error);
    ASSERT_NE(source, nullptr) << error;
    ServerProbe probe(display());
    ASSERT_TRUE(probe.open());
    int x = 0;
    int y = 0;
    // A tick as the program makes it: the pointer (which reads what the server sent), then a key.
    const auto poll = [&](PolledKey key) {
        source->pointer(x, y);
        return source->keyState(key);
    };
    EXPECT_TRUE(source->takeNotice().empty());
    for (const auto& [chord, key] :
         {std::pair{"ctrl+alt+q", PolledKey::Q}, std::pair{"ctrl+alt+w", PolledKey::W}}) {
        SCOPED_TRACE(chord);
        // Pressed and released between two ticks: still seen down once.
        ASSERT_TRUE(xdotool("key", chord).ok());
        EXPECT_TRUE(waitUntil([&] { return poll(key) == KeyState::Down; }, 5s));
        EXPECT_EQ(poll(key), KeyState::Up);
        // Held: down on every tick until it goes up.
        ASSERT_TRUE(xdotool("keydown", chord).ok());
        EXPECT_TRUE(waitUntil([&] { return poll(key) == KeyState::Down; }, 5s));
        // Held past the server's auto-repeat delay (a time the server keeps: its repeats go to
        // the grabbing source alone, so no other client can see them come).
        std::this_thread::sleep_for(probe.repeatDelay());
        EXPECT_EQ(poll(key), KeyState::Down);
        ASSERT_TRUE(xdotool("keyup", chord).ok());
        EXPECT_TRUE(waitUntil([&] { return poll(key) == KeyState::Up; }, 5s));
    }
    EXPECT_EQ(front.typed(), "") << "a chord reached the window in front";

    ASSERT_TRUE(xdotool("key", "q").ok());
    ASSERT_TRUE(xdotool("key", "w").ok());
    probe.caughtUp();
    for (int tick = 0; tick < 5; ++tick) {
        EXPECT_EQ(poll(PolledKey::Q), KeyState::Up);
        EXPECT_EQ(poll(PolledKey::W), KeyState::Up);
    }
    EXPECT_EQ(front.typed(), "qw");
}

// The question the windows ask when a key release arrives: is that key still down (a repeat
// XWayland sends as a release) or really up?
TEST_F(X11Capture, KeyHeldTellsWhetherTheKeyIsPhysicallyDown) {
    ASSERT_TRUE(startXvfb(200, 100));
    Display* probe = XOpenDisplay(display().c_str());
    ASSERT_NE(probe, nullptr);
    const auto q = static_cast<std::uint32_t>(XKeysymToKeycode(probe, XK_q));
    const auto w = static_cast<std::uint32_t>(XKeysymToKeycode(probe, XK_w));
    XCloseDisplay(probe);
    auto source = open();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->keyHeld(q));
    ASSERT_TRUE(keyDown("q"));
    EXPECT_TRUE(waitUntil([&] { return source->keyHeld(q); }, 5s));
    EXPECT_FALSE(source->keyHeld(w));
    EXPECT_FALSE(source->keyHeld(0));
    ASSERT_TRUE(keyUp("q"));
    EXPECT_TRUE(waitUntil([&] { return !source->keyHeld(q); }, 5s));
}

TEST_F(X11Capture, AChordAnotherProgramHoldsIsSaidOnceAndTheOtherStillWorks) {
    ASSERT_TRUE(startXvfb(320, 240));
    e2e::FrontWindow other(display());
    ASSERT_TRUE(other.open());
    other.grabChord(XK_q);
    auto source = open();
    ASSERT_NE(source, nullptr);
    const std::string notice = source->takeNotice();
    EXPECT_NE(notice.find("Ctrl+Alt+Q is taken by another program"), std::string::npos) << notice;
    EXPECT_TRUE(source->takeNotice().empty());
    int x = 0;
    int y = 0;
    ASSERT_TRUE(xdotool("key", "ctrl+alt+w").ok());
    EXPECT_TRUE(waitUntil(
        [&] {
            source->pointer(x, y);
            return source->keyState(PolledKey::W) == KeyState::Down;
        },
        5s));
}

TEST_F(X11Capture, ResizedScreenIsCapturedAtItsNewSize) {
    ASSERT_TRUE(startWithPicture(640, 480));
    for (const bool forceNoShm : {false, true}) {
        SCOPED_TRACE(forceNoShm ? "XGetImage" : "XShm");
        auto source = open(forceNoShm);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->capture());

        ASSERT_TRUE(run({"xrandr", "--output", "screen", "--off", "--fb", "320x200"}).ok());
        ASSERT_TRUE(source->capture());
        EXPECT_EQ(source->screenWidth(), 320);
        EXPECT_EQ(source->screenHeight(), 200);
        EXPECT_EQ(source->image().width, 320);
        EXPECT_EQ(source->image().height, 200);
        EXPECT_TRUE(showsPicture(source->image(), picture_));

        ASSERT_TRUE(run({"xrandr", "--fb", "640x480"}).ok());
        ASSERT_TRUE(source->capture());
        EXPECT_EQ(source->screenWidth(), 640);
        EXPECT_EQ(source->image().height, 480);
        EXPECT_TRUE(showsPicture(source->image(), picture_));
        EXPECT_EQ(source->name(), forceNoShm ? "x11" : "x11-shm");
    }
}

TEST_F(X11Capture, LostServerFailsCapturesQuietlyAndReconnectsWhenItReturns) {
    ASSERT_TRUE(startWithPicture(160, 120));
    auto shared = open();
    auto copied = open(/*forceNoShm=*/true);
    ASSERT_TRUE(shared && copied);
    ASSERT_TRUE(shared->capture());
    ASSERT_TRUE(copied->capture());

    xvfb().stop();
    // The first call after the loss may be a query or a capture; either must only fail.
    int x = 0;
    int y = 0;
    EXPECT_FALSE(shared->pointer(x, y));
    EXPECT_FALSE(copied->capture());
    for (ScreenSource* source : {shared.get(), copied.get()}) {
        SCOPED_TRACE(source->name());
        EXPECT_FALSE(source->capture());
        EXPECT_FALSE(source->capture()) << "the retry";
        EXPECT_FALSE(source->pointer(x, y));
        EXPECT_EQ(source->keyState(PolledKey::Q), KeyState::Up);
    }

    ASSERT_EQ(xvfb().restart(), "");
    ASSERT_TRUE(paintRootSolid("#204060"));
    for (ScreenSource* source : {shared.get(), copied.get()}) {
        SCOPED_TRACE(source->name());
        ASSERT_TRUE(source->capture());
        EXPECT_EQ(source->image().colorAt(80, 60), 0x604020u);
        EXPECT_EQ(source->screenWidth(), 160);
    }
    EXPECT_EQ(shared->name(), "x11-shm");
}

// Every pixel of the rectangles against the picture; what lies outside them is not looked at.
testing::AssertionResult showsPictureIn(const ScreenImage& image, const QImage& picture,
                                        const ScreenRegion& region) {
    for (const ScreenRect& r : region) {
        for (int y = r.y; y < r.bottom(); ++y) {
            for (int x = r.x; x < r.right(); ++x) {
                const std::uint32_t expected = toScreenColour(picture.pixel(x, y));
                if (image.colorAt(x, y) != expected) {
                    return testing::AssertionFailure()
                           << "pixel " << x << "," << y << " is 0x" << std::hex
                           << image.colorAt(x, y) << ", expected 0x" << expected;
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(X11Capture, CapturedPartsHoldTheScreenAtTheirPlaces) {
    ASSERT_TRUE(startWithPicture(333, 201));
    const ScreenRegion cases[] = {
        {{0, 0, 1, 1}, {332, 200, 1, 1}},                        // single corner pixels
        {{10, 20, 17, 9}, {100, 150, 33, 51}, {300, 0, 33, 7}},  // odd sizes, at the edges
        {{5, 5, 3, 190}, {200, 100, 133, 1}},                    // a column and a row
        {{0, 0, 333, 150}},                                      // most of the screen: all of it
    };
    for (const bool forceNoShm : {false, true}) {
        SCOPED_TRACE(forceNoShm ? "XGetImage" : "XShm");
        auto source = open(forceNoShm);
        ASSERT_NE(source, nullptr);
        for (const ScreenRegion& region : cases) {
            ASSERT_TRUE(source->captureRegion(region));
            const ScreenImage image = source->image();
            EXPECT_EQ(image.width, 333);
            EXPECT_EQ(image.height, 201);
            EXPECT_TRUE(showsPictureIn(image, picture_, region));
        }
        // A rectangle reaching past the screen is captured where it lies on it.
        ASSERT_TRUE(source->captureRegion({{320, 190, 40, 40}}));
        EXPECT_TRUE(showsPictureIn(source->image(), picture_, {{320, 190, 13, 11}}));
    }
}

// The repeats of a pass after the tool's own repaint read its windows as they were captured: a
// capture that keeps the rest copies its region and leaves every other pixel of the picture.
TEST_F(X11Capture, ACaptureKeepingTheRestLeavesThePixelsOutsideItsRegion) {
    ASSERT_TRUE(startWithPicture(320, 240));
    ServerProbe probe(display());
    ASSERT_TRUE(probe.open());
    for (const bool forceNoShm : {false, true}) {
        SCOPED_TRACE(forceNoShm ? "XGetImage" : "XShm");
        const int top = forceNoShm ? 140 : 20;  // the windows of the first run stay
        const ScreenRegion near{{20, top, 30, 30}};
        const ScreenRegion far{{200, top, 30, 30}};
        auto source = open(forceNoShm);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->captureRegion({near[0], far[0]}));
        probe.showWindow(30, top + 10, 12, 12, 0x00FF00);
        probe.showWindow(210, top + 10, 12, 12, 0xFF0000);
        EXPECT_TRUE(source->contentChanged(near));
        ASSERT_TRUE(source->captureRegionKeepingTheRest(near));
        EXPECT_EQ(source->image().colorAt(35, top + 15), 0x00FF00u) << "the region is captured";
        EXPECT_TRUE(showsPictureIn(source->image(), picture_, far)) << "the rest is kept";
        ASSERT_TRUE(source->captureRegion(far));
        EXPECT_EQ(source->image().colorAt(215, top + 15), 0x0000FFu) << "and captured when asked";
        // After a whole capture read in place there is no earlier picture to keep.
        ASSERT_TRUE(source->capture());
        if (!forceNoShm) {
            EXPECT_FALSE(source->captureRegionKeepingTheRest(near));
        }
    }
}

TEST_F(X11Capture, ReportsChangesOnlyWhereTheyTouchTheRegion) {
    ASSERT_TRUE(startWithPicture(320, 240));
    auto source = open();
    ASSERT_NE(source, nullptr);
    const ScreenRegion nearPart{{40, 40, 30, 30}};
    const ScreenRegion farPart{{250, 180, 20, 20}};
    EXPECT_TRUE(source->contentChanged(nearPart)) << "nothing is known before a capture";
    ServerProbe probe(display());
    ASSERT_TRUE(probe.open());
    ASSERT_TRUE(source->captureRegion(nearPart));
    probe.caughtUp();
    EXPECT_FALSE(source->contentChanged(nearPart)) << "a still screen";

    // Another client's small window appears over the near part: seen there, and asking
    // about the far part (which it does not touch) says no.
    probe.showWindow(50, 50, 12, 12, 0x00FF00);
    EXPECT_TRUE(source->contentChanged(nearPart));
    EXPECT_FALSE(source->contentChanged(farPart));

    // Captured: the change is in the picture and no longer pending.
    ASSERT_TRUE(source->captureRegion(nearPart));
    EXPECT_EQ(source->image().colorAt(55, 55), 0x00FF00u);
    probe.caughtUp();
    EXPECT_FALSE(source->contentChanged(nearPart));

    // The whole root repainted: every part changed.
    ASSERT_TRUE(paintRootSolid("#204060"));
    EXPECT_TRUE(waitUntil([&] { return source->contentChanged(farPart); }, 5s));
}

// Parts captured earlier are read again where nothing changed since: over a seeded run of
// rectangles painted by another client and regions read, every pixel of each region is what a
// whole-screen capture (by a second connection, without shared memory) shows at that moment.
TEST_F(X11Capture, RegionsReadFromKeptCapturesMatchTheScreen) {
    constexpr int kW = 300;
    constexpr int kH = 200;
    ASSERT_TRUE(startWithPicture(kW, kH));
    auto source = open();
    auto reference = open(/*forceNoShm=*/true);
    ASSERT_TRUE(source && reference);
    Display* painter = XOpenDisplay(display().c_str());
    ASSERT_NE(painter, nullptr);
    const Window root = DefaultRootWindow(painter);
    GC gc = XCreateGC(painter, root, 0, nullptr);
    std::mt19937 rng(4242);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
    int paints = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        if (pick(0, 2) == 0) {
            // Near the pointer's usual haunts half of the time, anywhere otherwise.
            XSetForeground(painter, gc, static_cast<unsigned long>(pick(0, 0xFFFFFF)));
            XFillRectangle(painter, root, gc, pick(-10, kW - 1), pick(-10, kH - 1),
                           static_cast<unsigned>(pick(1, 60)), static_cast<unsigned>(pick(1, 40)));
            XSync(painter, False);
            ++paints;
        }
        // The reference's round trip comes after the server sent the painting's DAMAGE out.
        ASSERT_TRUE(reference->capture());
        ScreenRegion region;
        const int cx = pick(0, kW - 1);
        const int cy = pick(0, kH - 1);
        region.push_back({cx - 2, cy - 2, 5, 5});
        if (pick(0, 1) == 0) {
            region.push_back({cx - pick(5, 30), cy - pick(5, 30), pick(10, 60), pick(10, 60)});
        }
        if (pick(0, 2) == 0) {
            // A large one, as the pieces of a long line are.
            region.push_back(
                {pick(-20, kW - 40), pick(-20, kH - 40), pick(90, 200), pick(70, 120)});
        }
        ASSERT_TRUE(source->captureRegion(region));
        const ScreenImage shown = source->image();
        const ScreenImage truth = reference->image();
        for (const ScreenRect& r : region) {
            const ScreenRect on = clippedToScreen(r, kW, kH);
            for (int y = on.y; y < on.bottom(); ++y) {
                for (int x = on.x; x < on.right(); ++x) {
                    ASSERT_EQ(shown.colorAt(x, y), truth.colorAt(x, y))
                        << "pixel " << x << "," << y;
                }
            }
        }
    }
    EXPECT_GT(paints, 20);
    XFreeGC(painter, gc);
    XCloseDisplay(painter);
}

}  // namespace
}  // namespace hueloupe
