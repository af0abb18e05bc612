/*
 * Reads which modifiers are down at a key-down from the key state Windows keeps for the message
 * queue, and names keys for status messages. OnKeyDown passes a modifier to HeldModifiers before
 * calling here, as telling AltGr's left Control from a real one depends on it. Arming a button
 * first corrects the queue's state.
 */
#include <windows.h>

#include "keys/frame_key_capture_platform.h"
#include "keys/frame_key_capture_state.h"
#include "keys/platform_keys.h"
#include "model/key_tables.h"

namespace {
// GetKeyState answers for the message being handled, not for the keyboard now.
bool Down(int virtualKey) { return (::GetKeyState(virtualKey) & 0x8000) != 0; }
}  // namespace

rvx51::Byte ModifiersAtKeyDown(const wxKeyEvent&) {
  const bool altGr = Down(VK_RMENU);
  const bool control = Down(VK_RCONTROL) || (Down(VK_LCONTROL) && !HeldModifiers.LeftControlIsAltGrs(altGr));
  return rvx51::ModifierBits(control, Down(VK_SHIFT), Down(VK_LMENU) || altGr || Down(rvx51::kWineAltGrKey));
}

void ForgetModifiersReleasedElsewhere() {
  BYTE state[256];
  if (!::GetKeyboardState(state)) return;
  bool changed = false;
  for (const int key : {VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU, VK_LMENU,
                        VK_RMENU, rvx51::kWineAltGrKey}) {
    // Clears only keys the queue holds as down but that are up now; 0x81 becomes 0x01, keeping the
    // toggle bit.
    if ((state[key] & 0x80) != 0 && (::GetAsyncKeyState(key) & 0x8000) == 0) {
      state[key] &= 0x7F;
      changed = true;
    }
  }
  if (changed) ::SetKeyboardState(state);
}

wxString KeyNameOfEvent(const wxKeyEvent& event) {
  wchar_t name[64] = {};
  if (::GetKeyNameTextW(static_cast<LONG>(event.GetRawKeyFlags()), name, 64) > 0) return wxString(name);
  return wxString::Format("key code %u", static_cast<unsigned>(event.GetRawKeyCode()));
}
