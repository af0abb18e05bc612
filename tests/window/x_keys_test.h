#pragma once

// A frame driven by real key events from the X server (XTest, real keycodes) under a chosen
// keyboard layout.
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "keys/frame_key_capture_state.h"
#include "window_harness.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "x_keyboard.h"

inline std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// The display's keyboard layout, as setxkbmap names it ("gb", "fr").
inline std::string KeyboardLayout() {
  const std::string query = RunCommand("setxkbmap -query");
  const auto at = query.find("layout:");
  if (at == std::string::npos) return {};
  const auto begin = query.find_first_not_of(' ', at + 7);
  return query.substr(begin, query.find('\n', begin) - begin);
}

inline bool SetKeyboardLayout(const std::string& layout) {
  const bool set = std::system(("setxkbmap " + layout).c_str()) == 0;
  Flush();
  return set;
}

// One layout for the whole run; the display's own layout after.
class LayoutForTheRun : public ::testing::Environment {
 public:
  explicit LayoutForTheRun(std::string layout) : layout_(std::move(layout)) {}
  void SetUp() override {
    previous_ = KeyboardLayout();
    ASSERT_TRUE(SetKeyboardLayout(layout_)) << "setxkbmap (x11-xkb-utils) is needed";
  }
  void TearDown() override {
    if (!previous_.empty()) SetKeyboardLayout(previous_);
  }

 private:
  std::string layout_;
  std::string previous_;
};

// Real keys for a frame fixture (Base): the X server sends them to the window under the pointer.
template <class Base>
class WithXKeys : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(keyboard.Open());
    this->frame->Raise();
    // Without a window manager the key focus follows the pointer: keep it over the frame.
    wxUIActionSimulator().MouseMove(this->frame->GetScreenRect().GetLeftTop() + wxPoint(600, 300));
    Flush();
  }

  void TearDown() override {
    for (unsigned key : kModifierKeys) keyboard.Up(key);
    Flush();
    Base::TearDown();
  }

  // Presses a key and waits until the window has seen it (the last key's virtual key code).
  void Down(unsigned key, rvx51::Byte virtualKey) {
    keyRawCode = 0;
    keyboard.Down(key);
    ASSERT_TRUE(WaitUntil([&] { return keyRawCode == virtualKey; })) << "X keycode " << key;
  }
  void Up(unsigned key) {
    keyboard.Up(key);
    Flush();
  }
  void Press(unsigned key, rvx51::Byte virtualKey) {
    Down(key, virtualKey);
    Up(key);
  }

  // Presses a key the window may have no virtual key code for, and waits until it saw the press.
  void PressKey(unsigned key) {
    const unsigned seen = KeyDownsSeen;
    keyboard.Down(key);
    ASSERT_TRUE(WaitUntil([&] { return KeyDownsSeen != seen; })) << "X keycode " << key;
    Up(key);
  }

  // A key pressed while a modifier key is held.
  void PressWith(unsigned modifierKey, rvx51::Byte modifierVirtualKey, unsigned key, rvx51::Byte virtualKey) {
    Down(modifierKey, modifierVirtualKey);
    Press(key, virtualKey);
    Up(modifierKey);
  }

  // The Test inputs toggle, clicked with the real mouse; the pointer goes back over the pages after.
  void ClickTestInputs() {
    HID_TestFrm* window = this->frame;
    const bool was = window->TestingInputs;
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->TestInputsButton->GetScreenRect().GetPosition() + wxPoint(55, 12));
    Flush();
    mouse.MouseClick();
    ASSERT_TRUE(WaitUntil([&] { return window->TestingInputs != was; })) << "the toggle did not turn";
    mouse.MouseMove(window->GetScreenRect().GetLeftTop() + wxPoint(600, 300));
    Flush();
  }

  static constexpr unsigned kModifierKeys[] = {XKeyboard::Code(KEY_LEFTCTRL),   XKeyboard::Code(KEY_LEFTSHIFT),
                                               XKeyboard::Code(KEY_LEFTALT),    XKeyboard::Code(KEY_RIGHTCTRL),
                                               XKeyboard::Code(KEY_RIGHTSHIFT), XKeyboard::Code(KEY_RIGHTALT)};

  XKeyboard keyboard;
};

using XKeysTest = WithXKeys<FrameTest>;
