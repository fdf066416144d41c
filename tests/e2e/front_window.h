// Another application's window in an end-to-end test: an X client of its own that takes the
// keyboard focus, tells which letters were typed into it, where it is stacked, and can grab a
// key chord as another program may.
#pragma once

#include <string>

#include "xvfb_fixture.h"

// Last: the X11 headers define macros (None, Bool, Status) that other headers would meet.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace hueloupe::e2e {

// Where the window is put, in root window pixels.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 100;
    int height = 80;
};

class FrontWindow {
public:
    explicit FrontWindow(const std::string& display, WindowPlace at = {})
        : display_(XOpenDisplay(display.c_str())) {
        if (display_ == nullptr) {
            return;
        }
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), at.x, at.y,
                                      static_cast<unsigned>(at.width),
                                      static_cast<unsigned>(at.height), 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask);
        XMapWindow(display_, window_);
        XSync(display_, False);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    FrontWindow(const FrontWindow&) = delete;
    FrontWindow& operator=(const FrontWindow&) = delete;
    ~FrontWindow() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }

    bool open() const { return display_ != nullptr; }
    unsigned long window() const { return window_; }

    // The letters typed into the window so far (the modifiers of a chord do reach it: only the
    // chord's letter is grabbed).
    std::string typed() {
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            const KeySym key = event.type == KeyPress ? XLookupKeysym(&event.xkey, 0) : 0;
            if (key >= XK_a && key <= XK_z) {
                typed_ += static_cast<char>('a' + (key - XK_a));
            }
        }
        return typed_;
    }

    // Whether `other` (a top-level window) is stacked above this one.
    bool below(unsigned long other) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) ==
            0) {
            return false;
        }
        // Bottom to top.
        int mine = -1;
        int theirs = -1;
        for (unsigned int i = 0; i < count; ++i) {
            if (children[i] == window_) {
                mine = static_cast<int>(i);
            } else if (children[i] == other) {
                theirs = static_cast<int>(i);
            }
        }
        XFree(children);
        return mine >= 0 && theirs > mine;
    }

    // Grabs Ctrl+Alt+<key> on the root window as another program may.
    void grabChord(KeySym key) {
        XGrabKey(display_, XKeysymToKeycode(display_, key), ControlMask | Mod1Mask,
                 DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
        XSync(display_, False);
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
    std::string typed_;
};

}  // namespace hueloupe::e2e
