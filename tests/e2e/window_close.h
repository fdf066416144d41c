// Asking a window to close as a window manager's close button does (WM_DELETE_WINDOW).
#pragma once

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <string>

namespace hueloupe::e2e {

// Success means only that the message went out; the window's program may still ignore it or close
// later, so callers must wait for the effect.
inline testing::AssertionResult requestClose(const std::string& display,
                                             const std::string& windowId) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) {
        return testing::AssertionFailure() << "cannot open " << display;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    // Read as decimal: "0x1a" would stop at the x and give 0.
    event.xclient.window = std::stoul(windowId);
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it selected.
    const Status sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
    XSync(x, False);
    XCloseDisplay(x);
    return sent != 0 ? testing::AssertionSuccess()
                     : testing::AssertionFailure() << "XSendEvent failed";
}

}  // namespace hueloupe::e2e
