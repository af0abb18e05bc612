#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

// Real key events from the X server through XTest, by X hardware keycode.
class XKeyboard {
 public:
  XKeyboard() : display_(XOpenDisplay(nullptr)) {}
  ~XKeyboard() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  bool Open() const { return display_ != nullptr; }
  void Down(unsigned keycode) { Send(keycode, True); }
  void Up(unsigned keycode) { Send(keycode, False); }
  // The keysym at a keycode with no shift level, to tell which layout is loaded.
  KeySym Keysym(unsigned keycode) const { return XkbKeycodeToKeysym(display_, keycode, 0, 0); }

  // X keycode of a Linux evdev key code.
  static constexpr unsigned Code(unsigned evdev) { return evdev + 8; }

 private:
  void Send(unsigned keycode, Bool press) {
    XTestFakeKeyEvent(display_, keycode, press, CurrentTime);
    XSync(display_, False);
  }
  Display* display_;
};

// A plain window of another X client, for the keyboard to go to and come back from as it does
// when a person switches windows.
class XOtherWindow {
 public:
  XOtherWindow() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0,
                                  WhitePixel(display_, DefaultScreen(display_)));
    XStoreName(display_, window_, "another window");
    XSelectInput(display_, window_, StructureNotifyMask);
    XMapWindow(display_, window_);
    XEvent event;
    do XNextEvent(display_, &event);
    while (event.type != MapNotify);
  }
  ~XOtherWindow() {
    if (display_ == nullptr) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  XOtherWindow(const XOtherWindow&) = delete;
  XOtherWindow& operator=(const XOtherWindow&) = delete;

  bool Open() const { return display_ != nullptr; }
  // The keyboard to this window, or back to another one.
  void TakeFocus() { Focus(window_); }
  void Focus(Window window) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
  }
  // Asks the window manager to give this window the keyboard, as a taskbar does.
  void Activate() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager or taskbar: the manager obeys at once
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
  }

 private:
  Display* display_;
  Window window_ = 0;
};
