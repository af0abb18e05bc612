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
